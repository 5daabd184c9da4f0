// The application ended by a signal, as a logout, a shutdown, a closing
// terminal or Ctrl+C ends it: a user removes or registers a server in the
// running application (helper_appuser), or leaves a dialog or a message
// asking, the signal comes, and the run ends in order, as closing the main
// window ends it, with the list as the user left it in the store. A message
// that waits on the user never keeps a second signal from ending the run, nor
// one at start-up.

#include "ServerFixtures.h"
#include "core/AppException.h"
#include "core/ServerStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

#include <sys/stat.h>

namespace {

QList<ServerInfo> ThreeServers()
{
    return {MakeServer("alpha", "ann", "alpha.example", "/srv/a"),
            MakeServer("beta", "bob", "192.0.2.7", "/srv/b"),
            MakeServer("gamma", "cid", "gamma.example", "/srv/c")};
}

} // namespace

class TestEndOnSignal : public QObject
{
    Q_OBJECT
private slots:
    void signalEndsTheRunWithTheListSaved_data();
    void signalEndsTheRunWithTheListSaved();
    void signalAfterARefusedCloseAsksAgain();
    void signalDuringAMountEndsTheRunOnceTheCallReturns();
    void secondSignalEndsTheRun_data();
    void secondSignalEndsTheRun();
    void signalDuringTheLoadMessageEndsTheRun_data();
    void signalDuringTheLoadMessageEndsTheRun();

private:
    // Starts helper_appuser with a home of its own holding the three servers
    // (unless the store is there already); extra is added to its environment.
    void StartUser(QProcess& app, const QTemporaryDir& home, const QStringList& user,
                   const QProcessEnvironment& extra = {});
    // Sends signal to app and waits for the run to end as Quit ends it.
    void SignalEndsIt(QProcess& app, int signal);
    // Reads what app prints until the line comes.
    void WaitToHear(QProcess& app, const QString& line);

    QByteArray mSaid; // what the helper has printed in this case
};

void TestEndOnSignal::signalEndsTheRunWithTheListSaved_data()
{
    QTest::addColumn<QStringList>("user"); // what the user does (see helper_appuser)
    QTest::addColumn<QString>("done");     // what the helper prints once it is done
    QTest::addColumn<int>("signal");
    QTest::addColumn<QStringList>("stored");
    const QStringList remove{"remove", "beta"};
    const QStringList add{"register", "delta", "delta.example", "dan", "/srv/d"};
    QTest::newRow("remove, then SIGTERM")
        << remove << "removed" << int(SIGTERM) << QStringList{"alpha", "gamma"};
    QTest::newRow("remove, then SIGHUP")
        << remove << "removed" << int(SIGHUP) << QStringList{"alpha", "gamma"};
    QTest::newRow("register, then SIGINT")
        << add << "registered" << int(SIGINT) << QStringList{"alpha", "beta", "gamma", "delta"};
    QTest::newRow("register, then SIGTERM")
        << add << "registered" << int(SIGTERM) << QStringList{"alpha", "beta", "gamma", "delta"};
    QTest::newRow("SIGTERM while the remove dialog asks")
        << QStringList{"open-remove", "beta"} << "asking" << int(SIGTERM)
        << QStringList{"alpha", "beta", "gamma"};

    // The dialogs and messages of the window's buttons run in loops of their
    // own, inside what the closing window releases.
    const QStringList three{"alpha", "beta", "gamma"};
    QTest::newRow("SIGTERM while a failed mount's message shows")
        << QStringList{"mount", QM_TEST_HELPER_DIR "/mountlib_recording/libvoskel3.so"}
        << "message: Connection Failed: Unable to reach the server. Error Code = 255"
        << int(SIGTERM) << three;
    QTest::newRow("SIGHUP while the save dialog asks")
        << QStringList{"open", "save"} << "asking" << int(SIGHUP) << three;
    QTest::newRow("SIGTERM while the append dialog asks")
        << QStringList{"open", "append"} << "asking" << int(SIGTERM) << three;
    QTest::newRow("SIGINT while the unmount dialog asks")
        << QStringList{"open", "unmount"} << "asking" << int(SIGINT) << three;
    QTest::newRow("SIGTERM while the search window asks")
        << QStringList{"open", "search"} << "asking" << int(SIGTERM) << three;
}

void TestEndOnSignal::signalEndsTheRunWithTheListSaved()
{
    mSaid.clear();
    QFETCH(QStringList, user);
    QFETCH(QString, done);
    QFETCH(int, signal);
    QFETCH(QStringList, stored);

    QTemporaryDir home;
    QProcess app;
    StartUser(app, home, user);
    if (QTest::currentTestFailed())
        return;
    WaitToHear(app, done);
    if (QTest::currentTestFailed())
        return;

    SignalEndsIt(app, signal);
    if (QTest::currentTestFailed())
        return;

    const QString folder = ServerStore::StoreFolder(home.filePath("data"));
    try {
        QCOMPARE(Ids(ServerStore::Load(folder).value_or(QList<ServerInfo>())), stored);
    } catch (const AppException& e) {
        QFAIL(qPrintable(e.message()));
    }
}

// A window that refuses to close (as while a mount runs) keeps the run
// going; the next request asks again.
void TestEndOnSignal::signalAfterARefusedCloseAsksAgain()
{
    mSaid.clear();
    QTemporaryDir home;
    QProcess app;
    StartUser(app, home, {"refuse-close-once"});
    if (QTest::currentTestFailed())
        return;
    WaitToHear(app, "ready");
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(::kill(static_cast<pid_t>(app.processId()), SIGTERM), 0);
    WaitToHear(app, "refused");
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(::kill(static_cast<pid_t>(app.processId()), SIGTERM), 0);
    QVERIFY2(app.waitForFinished(60000), "the second request did not end the run");
    QCOMPARE(app.exitStatus(), QProcess::NormalExit);
    QCOMPARE(app.exitCode(), 0);
}

// A signal while the mount library has the call (a server slow to answer):
// the window goes and the list is saved at once; the run ends once the call
// has returned, as the closing does.
void TestEndOnSignal::signalDuringAMountEndsTheRunOnceTheCallReturns()
{
    mSaid.clear();
    QTemporaryDir home;
    const QString record = home.filePath("mount-record");
    const QString answer = home.filePath("mount-answer");
    QProcessEnvironment held;
    held.insert("QM_RECORDING_MOUNT_FILE", record);
    held.insert("QM_RECORDING_MOUNT_HOLD", answer);
    held.insert("QM_RECORDING_MOUNT_CODE", "0");
    QProcess app;
    StartUser(
        app, home,
        {"remove", "beta", "then", "mount", QM_TEST_HELPER_DIR "/mountlib_recording/libvoskel3.so"},
        held);
    if (QTest::currentTestFailed())
        return;
    WaitToHear(app, "removed");
    if (QTest::currentTestFailed())
        return;
    // The library has the call.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(record).size() > 0, 60000);

    QCOMPARE(::kill(static_cast<pid_t>(app.processId()), SIGTERM), 0);
    const QString folder = ServerStore::StoreFolder(home.filePath("data"));
    const auto stored = [&folder] {
        try {
            return Ids(ServerStore::Load(folder).value_or(QList<ServerInfo>()));
        } catch (const AppException&) {
            return QStringList();
        }
    };
    QTRY_COMPARE_WITH_TIMEOUT(stored(), (QStringList{"alpha", "gamma"}), 60000);
    QCOMPARE(app.state(), QProcess::Running);

    QFile(answer).open(QIODevice::WriteOnly);
    QVERIFY2(app.waitForFinished(60000), qPrintable("the run did not end: " + mSaid));
    QCOMPARE(app.exitStatus(), QProcess::NormalExit);
    QCOMPARE(app.exitCode(), 0);
    QCOMPARE(stored(), (QStringList{"alpha", "gamma"}));
}

void TestEndOnSignal::secondSignalEndsTheRun_data()
{
    QTest::addColumn<QStringList>("user");
    QTest::addColumn<QString>("done");
    QTest::addColumn<bool>("savesFail"); // a folder holds the name of the store's lock file
    QTest::addColumn<QString>("heard");  // after the first signal (SIGTERM)
    QTest::addColumn<int>("then");       // the second signal
    // The user removes a server and reads that the list could not be saved;
    // the closing save fails too, and its message waits.
    QTest::newRow("the closing save fails")
        << QStringList{"remove", "beta"} << "removed" << true
        << "message: The list of registered servers could not be saved." << int(SIGTERM);
    // Only Submit closes the password dialog: the first signal's quit can't
    // close it. (A second SIGTERM sent before the first is taken would be
    // merged with it.)
    QTest::newRow("the password dialog asks")
        << QStringList{"open", "password"} << "asking" << false << QString() << int(SIGINT);
}

// A logout's quit that waits on the user (a message of its closing, a dialog
// that won't close) keeps waiting no longer than the next signal: the list
// was saved on change, as far as it could be, and the closing save has been
// tried.
void TestEndOnSignal::secondSignalEndsTheRun()
{
    mSaid.clear();
    QFETCH(QStringList, user);
    QFETCH(QString, done);
    QFETCH(bool, savesFail);
    QFETCH(QString, heard);
    QFETCH(int, then);
    QTemporaryDir home;
    const QString folder = ServerStore::StoreFolder(home.filePath("data"));
    ServerStore::Save(folder, ThreeServers());
    if (savesFail)
        QVERIFY(QDir(folder).mkdir("." + ServerStore::StoreFileName() + ".quillmere-lock"));
    QProcess app;
    StartUser(app, home, user);
    if (QTest::currentTestFailed())
        return;
    WaitToHear(app, done);
    if (QTest::currentTestFailed())
        return;

    QCOMPARE(::kill(static_cast<pid_t>(app.processId()), SIGTERM), 0);
    if (!heard.isEmpty())
        WaitToHear(app, heard);
    if (QTest::currentTestFailed())
        return;
    SignalEndsIt(app, then);
    if (QTest::currentTestFailed())
        return;
    // The store is as it was: the removal could not be saved.
    QCOMPARE(Ids(ServerStore::Load(folder).value_or(QList<ServerInfo>())),
             (QStringList{"alpha", "beta", "gamma"}));
}

void TestEndOnSignal::signalDuringTheLoadMessageEndsTheRun_data()
{
    QTest::addColumn<QString>("store"); // what stands at the store's name
    QTest::newRow("not XML") << "text";
    QTest::newRow("a FIFO") << "fifo";
    QTest::newRow("a folder") << "folder";
}

// The message that the store could not be read waits at start-up, before the
// main window; a signal then ends the run, and the store stays as it is.
void TestEndOnSignal::signalDuringTheLoadMessageEndsTheRun()
{
    mSaid.clear();
    QFETCH(QString, store);
    QTemporaryDir home;
    const QString folder = ServerStore::StoreFolder(home.filePath("data"));
    QVERIFY(QDir().mkpath(folder));
    const QString path = QDir(folder).filePath(ServerStore::StoreFileName());
    if (store == "text") {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write("no list here\n") > 0);
    } else if (store == "fifo") {
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else {
        QVERIFY(QDir().mkdir(path));
    }

    QProcess app;
    StartUser(app, home, {"wait"});
    if (QTest::currentTestFailed())
        return;
    WaitToHear(app, "message: The list of registered servers could not be read.");
    if (QTest::currentTestFailed())
        return;
    SignalEndsIt(app, SIGTERM);
    if (QTest::currentTestFailed())
        return;

    const QFileInfo left(path);
    QCOMPARE(left.isFile(), store == "text");
    QCOMPARE(left.isDir(), store == "folder");
    if (store == "text") {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("no list here\n"));
    } else if (store == "fifo") {
        struct stat st = {};
        QCOMPARE(::lstat(QFile::encodeName(path).constData(), &st), 0);
        QVERIFY(S_ISFIFO(st.st_mode));
    }
}

void TestEndOnSignal::SignalEndsIt(QProcess& app, int signal)
{
    QCOMPARE(::kill(static_cast<pid_t>(app.processId()), signal), 0);
    QVERIFY2(app.waitForFinished(60000), qPrintable("the run did not end: " + mSaid));
    QCOMPARE(app.exitStatus(), QProcess::NormalExit);
    QCOMPARE(app.exitCode(), 0);
}

void TestEndOnSignal::StartUser(QProcess& app, const QTemporaryDir& home, const QStringList& user,
                                const QProcessEnvironment& extra)
{
    // A home of its own, with the three servers saved by an earlier run.
    QVERIFY(home.isValid());
    const QString data = home.filePath("data");
    if (!QFileInfo::exists(ServerStore::StoreFolder(data)))
        ServerStore::Save(ServerStore::StoreFolder(data), ThreeServers());

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", home.path());
    environment.insert("XDG_DATA_HOME", data);
    environment.insert("XDG_CONFIG_HOME", home.filePath("config"));
    environment.insert("XDG_CACHE_HOME", home.filePath("cache"));
    // What the stand-in mount library answers: the server could not be reached.
    environment.insert("QM_RECORDING_MOUNT_CODE", "255");
    for (const QString& name : extra.keys())
        environment.insert(name, extra.value(name));
    app.setProcessEnvironment(environment);
    app.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    app.start(QStringLiteral(QM_TEST_HELPER_DIR "/helper_appuser"), user);
    QVERIFY2(app.waitForStarted(), qPrintable(app.errorString()));
}

void TestEndOnSignal::WaitToHear(QProcess& app, const QString& line)
{
    while (!mSaid.contains(line.toUtf8() + '\n')) {
        QVERIFY2(app.waitForReadyRead(60000), qPrintable("never heard " + line + ": " + mSaid));
        mSaid += app.readAllStandardOutput();
    }
}

QTEST_GUILESS_MAIN(TestEndOnSignal)
#include "tst_endonsignal.moc"
