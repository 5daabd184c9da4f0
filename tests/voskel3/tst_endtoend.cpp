// The mount library as built, with the real sshfs over FUSE, against a real
// sshd on 127.0.0.1 started by the test; and the mount wrapper on top of it.

#include "FakePlatform.h"
#include "LoopbackSshd.h"
#include "mount/sshfswrapper.h"
#include "voskel3/voskel3.h"

#include <QElapsedTimer>
#include <QLibrary>
#include <QScopeGuard>
#include <QTest>

#include <atomic>
#include <csignal>
#include <thread>

namespace {
using MountFunction = decltype(&quillmere_with_password);

QString quoted(const QString& text)
{
    return "'" + text + "' ";
}

// The ssh clients connected to the test's sshd (found by its port).
QList<pid_t> sshClientsOf(quint16 port)
{
    const QByteArray portArg = "-oPort=" + QByteArray::number(port);
    QList<pid_t> found;
    for (const QString& pid : QDir("/proc").entryList(QDir::Dirs)) {
        QFile cmdline("/proc/" + pid + "/cmdline");
        if (pid.toInt() <= 0 || !cmdline.open(QIODevice::ReadOnly))
            continue;
        const QList<QByteArray> args = cmdline.readAll().split('\0');
        if (!args.isEmpty() && args.first().endsWith("ssh") && args.contains(portArg))
            found << pid.toInt();
    }
    return found;
}

// How many sshfs file systems the kernel's mount table lists at path: the
// table's own lines, the path written as the table writes it (a blank,
// tab, line end or backslash as an octal escape).
int sshfsMountsAt(const QString& path)
{
    QByteArray escaped;
    for (const char c : QFile::encodeName(path)) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\\')
            escaped +=
                '\\' + QByteArray::number(static_cast<unsigned char>(c), 8).rightJustified(3, '0');
        else
            escaped += c;
    }
    QFile table(QStringLiteral("/proc/self/mountinfo"));
    if (!table.open(QIODevice::ReadOnly))
        return -1;
    int found = 0;
    for (const QByteArray& line : table.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        const qsizetype dash = fields.indexOf("-");
        if (fields.size() > 4 && dash > 4 && dash + 1 < fields.size() && fields.at(4) == escaped &&
            fields.at(dash + 1) == "fuse.sshfs")
            ++found;
    }
    return found;
}

// The sshfs that serves the mount at point (started by the library, which
// gives it the point as it was spelt).
pid_t sshfsServing(const QString& point)
{
    const QByteArray pointArg = QFile::encodeName(point);
    for (const QString& pid : QDir("/proc").entryList(QDir::Dirs)) {
        QFile cmdline("/proc/" + pid + "/cmdline");
        if (pid.toInt() <= 0 || !cmdline.open(QIODevice::ReadOnly))
            continue;
        const QList<QByteArray> args = cmdline.readAll().split('\0');
        if (!args.isEmpty() && args.first().endsWith("sshfs") && args.contains(pointArg))
            return pid.toInt();
    }
    return 0;
}
} // namespace

class TestEndToEnd : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void goodPasswordMountsAndUnmounts();
    void reconnectsAfterConnectionLoss();
    void wrongPasswordIsAuthentication();
    void emptyPasswordFailsAtOnce();
    void closedPortIsConnection();
    void missingSshfsIsNotFound();
    void missingParentIsNoMountPoint();
    void mountPointInUseIsRefused_data();
    void mountPointInUseIsRefused();
    void mountThatDoesNotAnswerIsRefused_data();
    void mountThatDoesNotAnswerIsRefused();
    void hostileOptionRefused_data();
    void hostileOptionRefused();
    void hostKeyChecksStay();
    void wrapperMountsWithTrimmedPassword();

private:
    std::int32_t mount(const QString& password, const QString& mountPoint,
                       const QString& extraOptions = QString(), quint16 port = 0,
                       const QString& config = QString());
    QString options(quint16 port = 0, const QString& config = QString()) const;
    static QString writeConfig(const QString& file, const QString& text);

    LoopbackSshd mSshd;
    QLibrary mLibrary{QStringLiteral(QM_BINARY_DIR "/bin/libvoskel3.so")};
    MountFunction mMount = nullptr;
};

void TestEndToEnd::initTestCase()
{
    const QString skip = LoopbackSshd::skipReason();
    if (!skip.isEmpty())
        QSKIP(qPrintable("end-to-end mount tests skipped: " + skip));
    QVERIFY2(mLibrary.load(), qPrintable(mLibrary.errorString()));
    mMount = reinterpret_cast<MountFunction>(mLibrary.resolve("quillmere_with_password"));
    QVERIFY(mMount);
    const QString why = mSshd.start();
    QVERIFY2(why.isEmpty(), qPrintable(why));
}

void TestEndToEnd::init()
{
    qunsetenv("VOSKEL3_SSHFS_PROGRAM");
    // Bounded well inside the test's own time limit.
    qputenv("VOSKEL3_DEADLINE_MS", "20000");
    // The library's own ssh configuration goes here, not into the real one.
    QDir().mkpath(mSshd.path("runtime"));
    qputenv("XDG_RUNTIME_DIR", mSshd.path("runtime").toUtf8());
}

void TestEndToEnd::cleanupTestCase()
{
    qunsetenv("VOSKEL3_SSHFS_PROGRAM");
    qunsetenv("VOSKEL3_DEADLINE_MS");
    qunsetenv("XDG_RUNTIME_DIR");
    mSshd.stop();
}

QString TestEndToEnd::options(quint16 port, const QString& config) const
{
    return "-F " + quoted(config.isEmpty() ? mSshd.clientConfig() : config) + "-p " +
           QString::number(port ? port : mSshd.port()) + " ";
}

std::int32_t TestEndToEnd::mount(const QString& password, const QString& mountPoint,
                                 const QString& extraOptions, quint16 port, const QString& config)
{
    const QString opts = options(port, config) + extraOptions;
    return mMount(mSshd.userAndHost().toUtf8().constData(),
                  quoted(mSshd.servedFolder()).toUtf8().constData(),
                  quoted(mountPoint).toUtf8().constData(), password.toUtf8().constData(),
                  opts.toUtf8().constData());
}

QString TestEndToEnd::writeConfig(const QString& file, const QString& text)
{
    QFile f(file);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(text.toUtf8());
    return file;
}

void TestEndToEnd::goodPasswordMountsAndUnmounts()
{
    const QString point = mSshd.volumesFolder() + "/served-good";
    QCOMPARE(mount(LoopbackSshd::password(), point, "-o reconnect  -o follow_symlinks "), 0);
    QVERIFY(LoopbackSshd::isMounted(point));
    // The unknown host was accepted for this call only into the configured file.
    QVERIFY(LoopbackSshd::readAll(mSshd.knownHosts()).contains("[127.0.0.1]"));

    {
        QFile through(point + "/written-through-mount.txt");
        QVERIFY2(through.open(QIODevice::WriteOnly), qPrintable(through.errorString()));
        through.write("hello over sshfs\n");
    }
    QFile server(mSshd.servedFolder() + "/written-through-mount.txt");
    QVERIFY(server.open(QIODevice::ReadOnly));
    QCOMPARE(server.readAll(), QByteArray("hello over sshfs\n"));
    QCOMPARE(QFileInfo(server.fileName()).owner(), QString::fromLatin1(LoopbackSshd::kUser));

    QCOMPARE(LoopbackSshd::run("fusermount3", {"-u", point}), QString());
    QVERIFY(!LoopbackSshd::isMounted(point));
}

void TestEndToEnd::reconnectsAfterConnectionLoss()
{
    // sshfs starts ssh again with the same configuration: what the library
    // handed it must still be there after the call.
    const QString point = mSshd.volumesFolder() + "/served-reconnect";
    // sshfs leaves its ssh to close the connection on its own after an
    // unmount: the ssh of an earlier case may still be ending.
    QTRY_VERIFY_WITH_TIMEOUT(sshClientsOf(mSshd.port()).isEmpty(), 15000);
    QCOMPARE(mount(LoopbackSshd::password(), point, "-o reconnect "), 0);
    {
        QFile f(point + "/before.txt");
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("before");
    }

    // End the ssh that serves the mount (started for this test, found by its port).
    const QList<pid_t> serving = sshClientsOf(mSshd.port());
    QCOMPARE(serving.size(), 1);
    QCOMPARE(::kill(serving.first(), SIGTERM), 0);

    QByteArray seen;
    QElapsedTimer t;
    t.start();
    while (seen != "before" && t.elapsed() < 15000) {
        QFile f(point + "/before.txt");
        if (f.open(QIODevice::ReadOnly))
            seen = f.readAll();
        if (seen != "before")
            QTest::qSleep(200);
    }
    QCOMPARE(seen, QByteArray("before"));
    QCOMPARE(LoopbackSshd::run("fusermount3", {"-u", point}), QString());
}

void TestEndToEnd::wrongPasswordIsAuthentication()
{
    const QString point = mSshd.volumesFolder() + "/served-wrong";
    QCOMPARE(mount(QStringLiteral("not the password"), point), 1);
    QVERIFY(!LoopbackSshd::isMounted(point));
    QVERIFY2(!QFileInfo::exists(point), "the mount point made for the attempt is removed");
}

void TestEndToEnd::emptyPasswordFailsAtOnce()
{
    // No key is offered and no password: the real server refuses at once, with
    // the authentication code. (That batch mode is asked for is checked with the
    // stand-in sshfs.)
    QElapsedTimer t;
    t.start();
    QCOMPARE(mount(QString(), mSshd.volumesFolder() + "/served-empty"), 1);
    QVERIFY2(t.elapsed() < 10000, qPrintable(QString::number(t.elapsed())));
}

void TestEndToEnd::closedPortIsConnection()
{
    const quint16 closed = LoopbackSshd::freePort();
    QVERIFY(closed != 0);
    QCOMPARE(mount(LoopbackSshd::password(), mSshd.volumesFolder() + "/served-closed", QString(),
                   closed),
             255);
}

void TestEndToEnd::missingSshfsIsNotFound()
{
    qputenv("VOSKEL3_SSHFS_PROGRAM", mSshd.path("no-such-folder/sshfs").toUtf8());
    QCOMPARE(mount(LoopbackSshd::password(), mSshd.volumesFolder() + "/served-nosshfs"), 127);
    QVERIFY(!QFileInfo::exists(mSshd.volumesFolder() + "/served-nosshfs"));
}

void TestEndToEnd::missingParentIsNoMountPoint()
{
    const QString point = mSshd.volumesFolder() + "/no-parent/served";
    QCOMPARE(mount(LoopbackSshd::password(), point), -1);
    QVERIFY(!QFileInfo::exists(point.section('/', 0, -2)));
}

void TestEndToEnd::mountPointInUseIsRefused_data()
{
    QTest::addColumn<QString>("name");  // the mount point's folder in the volumes folder
    QTest::addColumn<QString>("again"); // how the second mount names it

    QTest::newRow("the same path") << "served-twice"
                                   << "same";
    // The mount table writes these as \040 and \134.
    QTest::newRow("a blank in the name") << "served twice"
                                         << "same";
    QTest::newRow("a backslash in the name") << "served\\040twice"
                                             << "same";
    QTest::newRow("with a slash at the end") << "served-slash"
                                             << "slash";
    QTest::newRow("through a linked folder") << "served linked"
                                             << "folder link";
    QTest::newRow("through a link to it") << "served link"
                                          << "link";
}

// Mounting again at a mount point that is mounted is refused before sshfs
// runs, however the point is spelt, and the mount there stays as it was.
void TestEndToEnd::mountPointInUseIsRefused()
{
    QFETCH(QString, name);
    QFETCH(QString, again);
    const QString point = mSshd.volumesFolder() + "/" + name;
    QCOMPARE(mount(LoopbackSshd::password(), point), 0);
    QCOMPARE(sshfsMountsAt(point), 1);

    QString second = point;
    if (again == "slash") {
        second += "/";
    } else if (again == "folder link") {
        const QString link = mSshd.path("linked-volumes");
        QFile::remove(link);
        QVERIFY(QFile::link(mSshd.volumesFolder(), link));
        second = link + "/" + name;
    } else if (again == "link") {
        second = mSshd.path("link to the point");
        QFile::remove(second);
        QVERIFY(QFile::link(point, second));
    }
    QCOMPARE(mount(LoopbackSshd::password(), second), 5);
    QCOMPARE(sshfsMountsAt(point), 1);

    // The first mount still serves the folder, both ways.
    const QString file = "written to " + name + ".txt";
    {
        QFile through(point + "/" + file);
        QVERIFY2(through.open(QIODevice::WriteOnly), qPrintable(through.errorString()));
        QCOMPARE(through.write("still there\n"), 12);
    }
    QCOMPARE(LoopbackSshd::readAll(mSshd.servedFolder() + "/" + file), QString("still there\n"));
    QVERIFY(QDir(point).entryList().contains(file));

    QCOMPARE(LoopbackSshd::run("fusermount3", {"-u", point}), QString());
    QCOMPARE(sshfsMountsAt(point), 0);
    QVERIFY(QDir().rmdir(point));
}

void TestEndToEnd::mountThatDoesNotAnswerIsRefused_data()
{
    QTest::addColumn<int>("signal");    // what the sshfs of the mount is sent
    QTest::addColumn<QString>("again"); // how the second mount names its point

    for (const int signal : {SIGKILL, SIGSTOP}) {
        const char* how = signal == SIGKILL ? "killed" : "stopped";
        QTest::addRow("%s, by name", how) << signal << "name";
        QTest::addRow("%s, by name and a dot", how) << signal << "name/.";
        QTest::addRow("%s, through a link", how) << signal << "link";
        QTest::addRow("%s, through a link and a dot", how) << signal << "link/.";
    }
}

// A mount whose sshfs is gone or stopped still is a mount: mounting there
// again is refused with "already mounted", within the deadline, without the
// library waiting on the file system that does not answer; also when the
// point is reached through a link in the volumes folder.
void TestEndToEnd::mountThatDoesNotAnswerIsRefused()
{
    QFETCH(int, signal);
    QFETCH(QString, again);
    const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-');
    const QString point = mSshd.volumesFolder() + "/served-" + tag;
    QCOMPARE(mount(LoopbackSshd::password(), point), 0);
    const pid_t sshfs = sshfsServing(point);
    QVERIFY(sshfs > 0);

    std::thread second;
    std::atomic<bool> done = false;
    const auto tidy = qScopeGuard([&] {
        ::kill(sshfs, SIGCONT);
        if (second.joinable())
            second.join();
        LoopbackSshd::run("fusermount3", {"-u", "-z", point});
        QFile::remove(mSshd.volumesFolder() + "/link-" + tag);
        QDir().rmdir(point);
    });
    QCOMPARE(::kill(sshfs, signal), 0);
    if (signal == SIGKILL)
        QTRY_VERIFY_WITH_TIMEOUT(sshfsServing(point) == 0, 15000);

    QString secondPoint = point;
    if (again.startsWith("link")) {
        secondPoint = mSshd.volumesFolder() + "/link-" + tag;
        QVERIFY(QFile::link(point, secondPoint));
    }
    if (again.endsWith("/."))
        secondPoint += "/.";

    // The library's own deadline, and a margin for a busy machine.
    constexpr int deadlineMs = 5000;
    qputenv("VOSKEL3_DEADLINE_MS", QByteArray::number(deadlineMs));
    std::int32_t code = -100;
    QElapsedTimer t;
    t.start();
    second = std::thread([&] {
        code = mount(LoopbackSshd::password(), secondPoint);
        done = true;
    });
    QTRY_VERIFY_WITH_TIMEOUT(done, deadlineMs + 15000);
    second.join();
    QVERIFY2(t.elapsed() < deadlineMs + 15000, qPrintable(QString::number(t.elapsed())));
    QCOMPARE(code, 5);
    QCOMPARE(sshfsMountsAt(point), 1);
    if (again.startsWith("link"))
        QVERIFY(QFileInfo(mSshd.volumesFolder() + "/link-" + tag).isSymLink());
}

void TestEndToEnd::hostileOptionRefused_data()
{
    // "%1" stands for the canary file, "%2" for a script that creates it.
    QTest::addColumn<QString>("option");
    QTest::addColumn<QStringList>("plain"); // the same option as sshfs arguments

    QTest::newRow("ssh_command") << "-o 'ssh_command=%2' " << QStringList{"-o", "ssh_command=%2"};
    QTest::newRow("ProxyCommand") << "-o ProxyCommand='touch %1' "
                                  << QStringList{"-o", "ProxyCommand=touch %1"};
    QTest::newRow("LocalCommand") << "-o PermitLocalCommand=yes -o LocalCommand='touch %1' "
                                  << QStringList{"-o", "PermitLocalCommand=yes", "-o",
                                                 "LocalCommand=touch %1"};
}

void TestEndToEnd::hostileOptionRefused()
{
    QFETCH(QString, option);
    QFETCH(QStringList, plain);
    const QString tag = QString::fromLatin1(QTest::currentDataTag());
    const QString point = mSshd.volumesFolder() + "/served-hostile";
    auto witness = [&](const QString& canary) {
        const QString script =
            writeConfig(mSshd.path("make-" + tag + ".sh"), "#!/bin/sh\ntouch '" + canary + "'\n");
        QFile(script).setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        return script;
    };

    const QString canary = mSshd.path("canary-" + tag);
    auto fill = [](QString text, const QString& canaryFile, const QString& script) {
        return text.replace("%1", canaryFile).replace("%2", script);
    };
    QCOMPARE(mount(LoopbackSshd::password(), point, fill(option, canary, witness(canary))), 3);
    QVERIFY2(!QFileInfo::exists(canary), "the refused option ran a command");
    QVERIFY(!QFileInfo::exists(point));

    // The same option given to sshfs directly does run the command: the
    // canary is a fair witness.
    const QString control = canary + "-control";
    const QString script = witness(control);
    QStringList args{mSshd.userAndHost() + ":" + mSshd.servedFolder(), point};
    args << options().remove('\'').split(' ', Qt::SkipEmptyParts);
    for (const QString& p : plain)
        args << fill(p, control, script);
    args << "-o"
         << "password_stdin"
         << "-o"
         << "StrictHostKeyChecking=accept-new";
    QDir().mkpath(point);
    LoopbackSshd::run("sshfs", args, LoopbackSshd::password().toUtf8() + "\n");
    QVERIFY(QFileInfo::exists(control));
    if (LoopbackSshd::isMounted(point))
        LoopbackSshd::run("fusermount3", {"-u", point});
    QDir().rmdir(point);
}

void TestEndToEnd::hostKeyChecksStay()
{
    // A changed host key still fails.
    const QString otherKey = mSshd.path("otherkey");
    QCOMPARE(LoopbackSshd::run("ssh-keygen", {"-q", "-t", "ed25519", "-N", "", "-f", otherKey}),
             QString());
    const QString wrongHosts = mSshd.path("client/wrong_known_hosts");
    writeConfig(wrongHosts, QStringLiteral("[127.0.0.1]:%1 ").arg(mSshd.port()) +
                                LoopbackSshd::readAll(otherKey + ".pub"));
    const QString base = LoopbackSshd::readAll(mSshd.clientConfig());
    const QString changed = writeConfig(mSshd.path("client/changed_config"),
                                        QString(base).replace(mSshd.knownHosts(), wrongHosts));
    QCOMPARE(mount(LoopbackSshd::password(), mSshd.volumesFolder() + "/served-changed", QString(),
                   0, changed),
             4);

    // An explicit policy of the user's is kept: "yes" refuses an unknown host.
    const QString strict = writeConfig(
        mSshd.path("client/strict_config"),
        QString(base).replace(mSshd.knownHosts(), mSshd.path("client/empty_known_hosts")) +
            "  StrictHostKeyChecking yes\n");
    QCOMPARE(mount(LoopbackSshd::password(), mSshd.volumesFolder() + "/served-strict", QString(), 0,
                   strict),
             4);
    QVERIFY(!QFileInfo::exists(mSshd.path("client/empty_known_hosts")));
}

void TestEndToEnd::wrapperMountsWithTrimmedPassword()
{
    FakePlatform fake; // frameworks folder: the build's bin folder
    const QString point = mSshd.volumesFolder() + "/served-wrapper";
    QString typed = "  " + LoopbackSshd::password() + " \t";

    sshfswrapper wrapper;
    wrapper.setPasswordSource([&typed] { return typed; });
    wrapper.Command("/usr/local/bin/sshfs ");
    wrapper.UserAndHost(mSshd.userAndHost());
    wrapper.RemotePath(quoted(mSshd.servedFolder()));
    wrapper.MountPoint(quoted(point));
    wrapper.OptionList() << " -o volname='served' "
                         << "-F " + quoted(mSshd.clientConfig())
                         << QStringLiteral("-p %1 ").arg(mSshd.port()) << "-o reconnect ";

    wrapper.DoMount();
    QCOMPARE(fake.messageBox.shown, QStringList());
    QVERIFY(LoopbackSshd::isMounted(point));

    // Mount It again: refused, and said so; the mount stays, once.
    wrapper.DoMount();
    QCOMPARE(fake.messageBox.shown,
             QStringList{"Already mounted: a volume is already mounted at this mount point. "
                         "Error Code = 5"});
    QCOMPARE(sshfsMountsAt(point), 1);
    fake.messageBox.shown.clear();
    QCOMPARE(LoopbackSshd::run("fusermount3", {"-u", point}), QString());

    typed = QStringLiteral("wrong");
    wrapper.DoMount();
    QCOMPARE(fake.messageBox.shown,
             QStringList{"Authentication failed: Please check your password or username. "
                         "Error code = 1"});
    QVERIFY(!LoopbackSshd::isMounted(point));
}

QTEST_GUILESS_MAIN(TestEndToEnd)
#include "tst_endtoend.moc"
