// The mount library as built (bin/libvoskel3.so) running a stand-in sshfs
// that reports what it was given: where the password goes, which options
// reach sshfs, and that nothing hangs whatever the program does.

#include "LoopbackSshd.h"
#include "ProcessProbe.h"
#include "voskel3/voskel3.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLibrary>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

#include <unistd.h>

namespace {
using MountFunction = decltype(&quillmere_with_password);

const char* const kEnvNames[] = {
    "VOSKEL3_SSHFS_PROGRAM", "VOSKEL3_DEADLINE_MS",  "QM_FAKESSHFS_REPORT", "QM_FAKESSHFS_MODE",
    "QM_FAKESSHFS_STATUS",   "QM_FAKESSHFS_MESSAGE", "XDG_RUNTIME_DIR"};

struct Report
{
    QStringList args;
    QStringList env;
    QByteArray input;
    bool inputSeen = false;
    qint64 pid = 0;
    qint64 lingerer = 0;
};

// Whether the process is gone (or only waits to be reaped by its new parent).
bool ended(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(')');
    return close > 0 && line.mid(close + 2, 1) == "Z";
}

bool endsSoon(qint64 pid)
{
    QElapsedTimer t;
    t.start();
    while (!ended(pid) && t.elapsed() < 3000)
        QTest::qSleep(20);
    return ended(pid);
}
} // namespace

class TestFakeSshfs : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void passwordOnlyOnInput();
    void emptyPasswordMeansBatchMode();
    void hostKeyPolicy_data();
    void hostKeyPolicy();
    void unsafeRuntimeFolderNotUsed();
    void messagesNameTheCause_data();
    void messagesNameTheCause();
    void earlyExitDoesNotHang();
    void lingeringOutputDoesNotHang();
    void deadlineEndsIt();
    void refusedInputStartsNothing();
    void missingOrUnusableProgram();
    void mountPointNeedsItsParent();

private:
    std::int32_t mount(const QString& password, const QString& options = QString(),
                       const QString& mountPoint = QString());
    Report report() const;
    QString path(const QString& name) const { return mDir.filePath(name); }

    QLibrary mLibrary{QStringLiteral(QM_BINARY_DIR "/bin/libvoskel3.so")};
    MountFunction mMount = nullptr;
    QTemporaryDir mDir;
    QString mConfig; // the ssh configuration every call names with -F
};

void TestFakeSshfs::initTestCase()
{
    QVERIFY2(mLibrary.load(), qPrintable(mLibrary.errorString()));
    mMount = reinterpret_cast<MountFunction>(mLibrary.resolve("quillmere_with_password"));
    QVERIFY(mMount);
    QVERIFY(mDir.isValid());
}

void TestFakeSshfs::init()
{
    for (const char* name : kEnvNames)
        qunsetenv(name);
    QDir(mDir.path()).removeRecursively();
    QDir().mkpath(mDir.path() + "/Volumes");
    mConfig = path("ssh_config");
    QFile cfg(mConfig);
    QVERIFY(cfg.open(QIODevice::WriteOnly));
    cfg.write("Host *\n  UserKnownHostsFile /dev/null\n");
    cfg.close();
    qputenv("VOSKEL3_SSHFS_PROGRAM", QM_TEST_HELPER_DIR "/helper_fakesshfs");
    qputenv("QM_FAKESSHFS_REPORT", path("report").toUtf8());
    QDir().mkpath(path("runtime"));
    qputenv("XDG_RUNTIME_DIR", path("runtime").toUtf8());
}

void TestFakeSshfs::cleanup()
{
    for (const char* name : kEnvNames)
        qunsetenv(name);
}

std::int32_t TestFakeSshfs::mount(const QString& password, const QString& options,
                                  const QString& mountPoint)
{
    const QString point = mountPoint.isEmpty() ? "'" + path("Volumes/share") + "' " : mountPoint;
    const QString opts = "-F '" + mConfig + "'  " + options;
    return mMount("user1@127.0.0.1", "'/srv/My Files' ", point.toUtf8().constData(),
                  password.toUtf8().constData(), opts.toUtf8().constData());
}

Report TestFakeSshfs::report() const
{
    Report r;
    QFile f(path("report"));
    if (!f.open(QIODevice::ReadOnly))
        return r;
    for (const QByteArray& raw : f.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw);
        if (line.startsWith("arg "))
            r.args << line.mid(4);
        else if (line.startsWith("env "))
            r.env << line.mid(4);
        else if (line.startsWith("input ")) {
            r.input = QByteArray::fromHex(raw.mid(6));
            r.inputSeen = true;
        } else if (line.startsWith("pid "))
            r.pid = line.mid(4).toLongLong();
        else if (line.startsWith("lingerer "))
            r.lingerer = line.mid(9).toLongLong();
    }
    return r;
}

void TestFakeSshfs::passwordOnlyOnInput()
{
    const QString password = QStringLiteral("s3cret pässword");
    // The stand-in mounts nothing: exit status 0 without a mount is a failure.
    QCOMPARE(mount(password, "-o volname='My Disk'  -o reconnect  -p 2222 "), 2);

    const Report r = report();
    QVERIFY(r.inputSeen);
    QCOMPARE(r.input, password.toUtf8() + "\n");
    for (const QString& a : r.args)
        QVERIFY2(!a.contains("s3cret"), qPrintable(a));
    for (const QString& e : r.env)
        QVERIFY2(!e.contains("s3cret"), qPrintable(e));

    QCOMPARE(r.args.mid(0, 2),
             (QStringList{"user1@127.0.0.1:/srv/My Files", path("Volumes/share")}));
    const QString all = r.args.join(' ');
    QVERIFY(all.contains("-o reconnect"));
    QVERIFY(all.contains("-p 2222"));
    QVERIFY(all.contains("-o password_stdin"));
    QVERIFY(r.args.contains("-v"));
    // ssh reads the user's configuration through the library's own.
    const QString config = r.args.value(r.args.indexOf("-F") + 1);
    QVERIFY2(config.startsWith(path("runtime/voskel3-")), qPrintable(config));
    QVERIFY(LoopbackSshd::readAll(config).contains("Include"));
    QVERIFY(!all.contains("BatchMode"));
    QVERIFY2(!all.contains("volname"), "Linux FUSE rejects the volume name option");
    // The mount point made for the attempt is gone again.
    QVERIFY(!QFileInfo::exists(path("Volumes/share")));
}

void TestFakeSshfs::emptyPasswordMeansBatchMode()
{
    QCOMPARE(mount(QString()), 2);
    const Report r = report();
    QVERIFY(r.inputSeen);
    QCOMPARE(r.input, QByteArray());
    const QString all = r.args.join(' ');
    QVERIFY(all.contains("-o BatchMode=yes"));
    QVERIFY(!all.contains("password_stdin"));
}

void TestFakeSshfs::hostKeyPolicy_data()
{
    QTest::addColumn<QByteArray>("config");
    QTest::addColumn<QString>("policy");
    QTest::addColumn<QString>("connectTimeout");

    QTest::newRow("none set: accept new hosts") << QByteArray() << "accept-new"
                                                << "10";
    QTest::newRow("yes kept") << QByteArray("StrictHostKeyChecking yes\n") << "true"
                              << "10";
    QTest::newRow("no kept") << QByteArray("StrictHostKeyChecking no\n") << "false"
                             << "10";
    QTest::newRow("ask kept") << QByteArray("StrictHostKeyChecking ask\n") << "ask"
                              << "10";
    QTest::newRow("own connect timeout kept") << QByteArray("ConnectTimeout 3\n") << "accept-new"
                                              << "3";
    QTest::newRow("set for this host only")
        << QByteArray("Host 127.0.0.1\n  StrictHostKeyChecking no\n") << "false"
        << "10";
    QTest::newRow("set for another host")
        << QByteArray("Host other\n  StrictHostKeyChecking no\n") << "accept-new"
        << "10";
}

void TestFakeSshfs::hostKeyPolicy()
{
    QFETCH(QByteArray, config);
    QFETCH(QString, policy);
    QFETCH(QString, connectTimeout);
    QFile cfg(mConfig);
    QVERIFY(cfg.open(QIODevice::Append));
    cfg.write(config);
    cfg.close();

    mount(QStringLiteral("pw"));
    const QStringList args = report().args;
    const QString own = args.value(args.indexOf("-F") + 1);
    QVERIFY(!own.isEmpty());
    QVERIFY2(!args.join(' ').contains("StrictHostKeyChecking"), "the command line overrides all");

    // What ssh itself makes of the configuration sshfs hands it.
    QProcess ssh;
    ssh.start("ssh", {"-G", "-F", own, "-p", "2222", "user1@127.0.0.1"});
    QVERIFY(ssh.waitForFinished(10000));
    const QStringList lines = QString::fromUtf8(ssh.readAllStandardOutput()).split('\n');
    QVERIFY(lines.contains("stricthostkeychecking " + policy));
    QVERIFY(lines.contains("connecttimeout " + connectTimeout));
    QVERIFY(lines.contains("userknownhostsfile /dev/null"));
}

void TestFakeSshfs::unsafeRuntimeFolderNotUsed()
{
    // A folder others can enter is not trusted with the configuration.
    QDir().mkpath(path("runtime/voskel3-" + QString::number(::geteuid())));
    QFile(path("runtime/voskel3-" + QString::number(::geteuid())))
        .setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                        QFileDevice::ReadOther | QFileDevice::ExeOther);
    mount(QStringLiteral("pw"));
    const QStringList args = report().args;
    QCOMPARE(args.value(args.indexOf("-F") + 1), mConfig);
}

void TestFakeSshfs::messagesNameTheCause_data()
{
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("code");

    QTest::newRow("authentication")
        << QByteArray("u@h: Permission denied (password).\nread: Connection reset by peer") << 1
        << 1;
    QTest::newRow("connection") << QByteArray(
                                       "ssh: connect to host 127.0.0.1 port 9: Connection refused\n"
                                       "read: Connection reset by peer")
                                << 1 << 255;
    QTest::newRow("host key") << QByteArray("Host key verification failed.") << 1 << 4;
    QTest::newRow("mount point") << QByteArray("sshfs: bad mount point `/x': Not a directory") << 1
                                 << -1;
    QTest::newRow("other") << QByteArray("u@h:/nope: No such file or directory") << 1 << 2;
}

void TestFakeSshfs::messagesNameTheCause()
{
    QFETCH(QByteArray, message);
    QFETCH(int, status);
    QFETCH(int, code);
    qputenv("QM_FAKESSHFS_MESSAGE", message);
    qputenv("QM_FAKESSHFS_STATUS", QByteArray::number(status));
    QCOMPARE(mount(QStringLiteral("pw")), code);
}

void TestFakeSshfs::earlyExitDoesNotHang()
{
    qputenv("QM_FAKESSHFS_MODE", "early");
    QElapsedTimer t;
    t.start();
    QCOMPARE(mount(QStringLiteral("pw")), 2);
    QVERIFY2(t.elapsed() < 5000, qPrintable(QString::number(t.elapsed())));
    QVERIFY(!report().inputSeen);
}

void TestFakeSshfs::lingeringOutputDoesNotHang()
{
    // The program exits but leaves a process holding its output open.
    qputenv("QM_FAKESSHFS_MODE", "linger");
    QElapsedTimer t;
    t.start();
    QCOMPARE(mount(QStringLiteral("pw")), 2);
    QVERIFY2(t.elapsed() < 5000, qPrintable(QString::number(t.elapsed())));
    const Report r = report();
    QVERIFY(r.lingerer > 0);
    QVERIFY2(endsSoon(r.lingerer), "the process left behind is ended with its group");
}

void TestFakeSshfs::deadlineEndsIt()
{
    // The stand-in ignores the polite request to end.
    qputenv("QM_FAKESSHFS_MODE", "hang");
    qputenv("VOSKEL3_DEADLINE_MS", "1500");
    QElapsedTimer t;
    t.start();
    QCOMPARE(mount(QStringLiteral("pw")), 124);
    QVERIFY2(t.elapsed() >= 1400 && t.elapsed() < 6000, qPrintable(QString::number(t.elapsed())));
    const Report r = report();
    QVERIFY(r.pid > 0);
    // Our own child: ended and collected by the time the call returns.
    QVERIFY2(ProcessProbe::isGone(r.pid), "the library collects the sshfs it ended");
    QVERIFY(ProcessProbe::liveSessionMembers(r.pid).isEmpty());
    QVERIFY(!QFileInfo::exists(path("Volumes/share")));
}

void TestFakeSshfs::refusedInputStartsNothing()
{
    const QString canary = path("canary");
    QCOMPARE(mount(QStringLiteral("pw"), "-o 'ssh_command=touch " + canary + "' "), 3);
    QCOMPARE(mount(QStringLiteral("pw"), "-o ProxyCommand='touch " + canary + "' "), 3);
    QCOMPARE(mMount("-oProxyCommand=x", "'/p' ", "'/m' ", "", ""), 3);
    QCOMPARE(mMount("user1@127.0.0.1", "'/srv/it's' ", "'/m' ", "", ""), 3);
    QVERIFY(!QFileInfo::exists(path("report")));
    QVERIFY(!QFileInfo::exists(canary));
    QVERIFY(!QFileInfo::exists(path("Volumes/share")));
}

void TestFakeSshfs::missingOrUnusableProgram()
{
    qputenv("VOSKEL3_SSHFS_PROGRAM", path("nowhere/sshfs").toUtf8());
    QCOMPARE(mount(QStringLiteral("pw")), 127);
    QVERIFY(!QFileInfo::exists(path("Volumes/share")));

    QFile plain(path("sshfs-not-executable"));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    qputenv("VOSKEL3_SSHFS_PROGRAM", plain.fileName().toUtf8());
    QCOMPARE(mount(QStringLiteral("pw")), -2);
    QVERIFY(!QFileInfo::exists(path("Volumes/share")));
}

void TestFakeSshfs::mountPointNeedsItsParent()
{
    QCOMPARE(mount(QStringLiteral("pw"), QString(), "'" + path("Missing/share") + "' "), -1);
    QVERIFY(!QFileInfo::exists(path("Missing")));
    QVERIFY(!QFileInfo::exists(path("report")));

    QFile file(path("Volumes/file"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QCOMPARE(mount(QStringLiteral("pw"), QString(), "'" + file.fileName() + "' "), -1);
    QVERIFY(QFileInfo(file.fileName()).isFile());
}

QTEST_GUILESS_MAIN(TestFakeSshfs)
#include "tst_fakesshfs.moc"
