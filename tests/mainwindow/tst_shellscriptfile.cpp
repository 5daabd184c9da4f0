// Writing the command line into a new script or onto the end of a start-up
// file: the bytes, the permission bits, and file errors that are reported
// without stopping the program.

#include "FakePlatform.h"
#include "core/ShellScriptFile.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <sys/stat.h>

class TestShellScriptFile : public QObject
{
    Q_OBJECT
private slots:
    void newScript_data();
    void newScript();
    void append_data();
    void append();
    void fileErrorsAreReported_data();
    void fileErrorsAreReported();
};

namespace {
// Holds a double space, a trailing blank and a non-ASCII letter, so the bytes on disk must be the
// UTF-8 of the line with every blank kept.
const QString Line = QStringLiteral("/usr/local/bin/sshfs  u@h:'/p' '/Volumes/m é' ");

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    // Answers a marker instead of an empty array when the file can't be opened, so an empty
    // expected content can't match by accident.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

int Mode(const QString& path)
{
    struct stat info;
    // Keeps the low twelve bits: the permission bits plus setuid, setgid and sticky. Answers -1
    // when stat fails, which matches no expected mode.
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

void SetMode(const QString& path, int mode)
{
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode_t(mode)), 0);
}
} // namespace

void TestShellScriptFile::newScript_data()
{
    // Existing modes gain execute for user, group and other, and every other bit is kept. For
    // example 04640 gains 0111 and becomes 04751, while 0751 already has those bits and stays the
    // same.
    QTest::addColumn<int>("before"); // -1: no file yet
    QTest::addColumn<int>("after");

    QTest::newRow("644 becomes 755") << 0644 << 0755;
    QTest::newRow("600 becomes 711") << 0600 << 0711;
    QTest::newRow("set bits stay") << 0751 << 0751;
    QTest::newRow("other bits kept") << 04640 << 04751;
    QTest::newRow("new file under umask 022") << -1 << 0755;
}

void TestShellScriptFile::newScript()
{
    QFETCH(int, before);
    QFETCH(int, after);
    FakePlatform fake;
    const QString path = fake.scratch() + "/NoName.sh";
    if (before >= 0) {
        // Old content far longer than the script, so a file that was not truncated would show
        // leftover bytes after the new line.
        WriteBytes(path, "old content that is longer than the new script\n" + QByteArray(200, 'x'));
        SetMode(path, before);
    }
    // The umask is set to 022 so that a newly created file is expected at 0755. It is restored
    // straight away so other tests keep theirs.
    const mode_t oldMask = ::umask(022);
    const bool ok = ShellScriptFile::WriteNewScript(path, Line);
    ::umask(oldMask);

    QVERIFY(ok);
    // The whole file must be exactly the interpreter line, the command, and one line end, with
    // nothing left from before.
    QCOMPARE(ReadAll(path), "#!/bin/zsh\n" + Line.toUtf8() + "\n");
    QCOMPARE(Mode(path), after);
    QVERIFY(fake.messageBox.shown.isEmpty());
}

void TestShellScriptFile::append_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");

    const QByteArray l = Line.toUtf8();
    // A line end is added only when the file lacks a final one. CR LF counts as an ending, blank
    // last lines stay, and an empty file gets no leading line end.
    QTest::newRow("ends with a line end")
        << QByteArray("export A=1\n") << "export A=1\n" + l + "\n";
    QTest::newRow("no final line end") << QByteArray("export A=1") << "export A=1\n" + l + "\n";
    QTest::newRow("empty file") << QByteArray() << l + "\n";
    QTest::newRow("CR LF ending") << QByteArray("x\r\n") << "x\r\n" + l + "\n";
    QTest::newRow("blank last line") << QByteArray("x\n\n") << "x\n\n" + l + "\n";
}

void TestShellScriptFile::append()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    FakePlatform fake;
    const QString path = fake.scratch() + "/.zshrc";
    WriteBytes(path, before);
    // Appending must keep 0640: unlike a new script, a start-up file gains no execute bit.
    SetMode(path, 0640);

    QVERIFY(ShellScriptFile::AppendLine(path, Line));
    QCOMPARE(ReadAll(path), after);
    QCOMPARE(Mode(path), 0640);
    QVERIFY(fake.messageBox.shown.isEmpty());
}

void TestShellScriptFile::fileErrorsAreReported_data()
{
    QTest::addColumn<bool>("appending");
    QTest::addColumn<QString>("where"); // relative to the scratch folder, or absolute

    // Each failing target, either a missing folder, a folder in the file's place, or a device that
    // refuses writes, is tried for both writing a new script and appending.
    QTest::newRow("script in a missing folder") << false << "missing/NoName.sh";
    QTest::newRow("script onto a folder") << false << "folder";
    QTest::newRow("script onto a full device") << false << "/dev/full";
    QTest::newRow("append to a missing file") << true << ".missingrc";
    QTest::newRow("append to a folder") << true << "folder";
    QTest::newRow("append to a full device") << true << "/dev/full";
}

void TestShellScriptFile::fileErrorsAreReported()
{
    QFETCH(bool, appending);
    QFETCH(QString, where);
    FakePlatform fake;
    QDir(fake.scratch()).mkdir("folder");
    const QString path = where.startsWith('/') ? where : fake.scratch() + "/" + where;
    // Skipped where /dev/full does not exist, because no other target fails on write alone.
    if (where.startsWith("/dev/") && !QFile::exists(where))
        QSKIP("no such device here");

    const bool ok = appending ? ShellScriptFile::AppendLine(path, Line)
                              : ShellScriptFile::WriteNewScript(path, Line);
    QVERIFY(!ok);
    // Each failure is reported to the user exactly once, and the call returns false instead of
    // stopping the program.
    QCOMPARE(fake.messageBox.shown.size(), 1);
    const QString message = fake.messageBox.shown.first();
    QVERIFY2(message.contains(path), qPrintable(message));
    // A message ending in a colon would name the path but give no reason after it.
    QVERIFY2(!message.trimmed().endsWith(':'), qPrintable(message)); // a reason is given
    if (appending && where == ".missingrc")
        QVERIFY(!QFile::exists(path)); // appending never creates the file
}

QTEST_GUILESS_MAIN(TestShellScriptFile)
#include "tst_shellscriptfile.moc"
