#pragma once
// Set-ups for the search window: programs fed from recorded transcripts, a
// browse whose output a test hands over chunk by chunk, and an avahi-browse
// stand-in for running the real quillmere-netinfo where no avahi daemon runs.

#include "FakePlatform.h"
#include "NetSearchFixtures.h"
#include "ProcessProbe.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace SearchFixture {

// Words that run a shell script with one argument (which lands in "$0").
inline QStringList Script(const QString& script, const QString& argument)
{
    return {QStringLiteral("sh"), QStringLiteral("-c"), script, argument};
}

inline bool WriteFile(const QString& path, const QByteArray& bytes, bool executable = false)
{
    QFile f(path + QStringLiteral(".part"));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        return false;
    if (executable)
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    f.close();
    return QFile::rename(path + QStringLiteral(".part"), path);
}

// ifconfig and networksetup print the recorded transcripts; dns-sd prints
// the files 1, 2, 3 ... of a folder, each once it exists, and runs on.
class FedBrowse
{
public:
    explicit FedBrowse(FakePlatform& fake)
    {
        using NetSearchFixtures::DataPath;
        fake.networkTools.words.insert(
            QStringLiteral("ifconfig"),
            Script(QStringLiteral("cat \"$0\""), DataPath(QStringLiteral("ifconfig-macos.txt"))));
        fake.networkTools.words.insert(QStringLiteral("networksetup"),
                                       Script(QStringLiteral("cat \"$0\""),
                                              DataPath(QStringLiteral("networksetup-macos.txt"))));
        fake.networkTools.words.insert(
            QStringLiteral("dns-sd"),
            Script(QStringLiteral("i=1; while :; do if [ -e \"$0/$i\" ]; then cat \"$0/$i\"; "
                                  "i=$((i+1)); else sleep 0.05; fi; done"),
                   mDir.path()));
    }
    // Hands the browse its next chunk of output.
    bool Print(const QString& chunk)
    {
        return WriteFile(mDir.filePath(QString::number(++mCount)), chunk.toUtf8());
    }

private:
    QTemporaryDir mDir;
    int mCount = 0;
};

// An avahi-browse first on PATH that records its own process id and that of
// a child it starts, announces one service and then runs on.
class FakeAvahi
{
public:
    FakeAvahi()
    {
        mOldPath = qgetenv("PATH");
        const QString script =
            QStringLiteral(
                "#!/bin/sh\n"
                "echo $$ >> '%1'\n"
                "sleep 120 &\n"
                "echo $! >> '%1'\n"
                "printf '+;lo;IPv4;Bob\\\\039s\\\\032MacBook\\\\032Pro;_ssh._tcp;local\\n'\n"
                "exec sleep 120\n")
                .arg(PidFile());
        ok = WriteFile(mDir.filePath(QStringLiteral("avahi-browse")), script.toUtf8(), true);
        qputenv("PATH", mDir.path().toUtf8() + ':' + mOldPath);
    }
    ~FakeAvahi() { qputenv("PATH", mOldPath); }

    QString PidFile() const { return mDir.filePath(QStringLiteral("pids")); }
    // The ids recorded so far by every run.
    QList<qint64> Pids() const
    {
        QFile f(PidFile());
        QList<qint64> pids;
        if (f.open(QIODevice::ReadOnly))
            for (const QByteArray& l : f.readAll().split('\n'))
                if (!l.trimmed().isEmpty())
                    pids << l.trimmed().toLongLong();
        return pids;
    }

    bool ok = false;

private:
    QTemporaryDir mDir;
    QByteArray mOldPath;
};

} // namespace SearchFixture
