// The application ended by a signal, as a logout, a shutdown, a closing
// terminal or Ctrl+C ends it: a user removes or registers a server in the
// running application (helper_appuser), the signal comes, and the run ends
// in order, as closing the main window ends it, with the list as the user
// left it in the store.

#include "ServerFixtures.h"
#include "core/AppException.h"
#include "core/ServerStore.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

namespace {

QList<ServerInfo> ThreeServers()
{
    return {MakeServer("alpha", "ann", "alpha.example", "/srv/a"),
            MakeServer("beta", "bob", "192.0.2.7", "/srv/b"),
            MakeServer("gamma", "cid", "gamma.example", "/srv/c")};
}

QStringList Ids(const QList<ServerInfo>& servers)
{
    QStringList ids;
    for (const ServerInfo& s : servers)
        ids << s.mIdentification;
    return ids;
}

} // namespace

class TestEndOnSignal : public QObject
{
    Q_OBJECT
private slots:
    void signalEndsTheRunWithTheListSaved_data();
    void signalEndsTheRunWithTheListSaved();
    void signalAfterARefusedCloseAsksAgain();

private:
    // Starts helper_appuser with a home of its own holding the three servers.
    void StartUser(QProcess& app, const QTemporaryDir& home, const QStringList& user);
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

    QCOMPARE(::kill(static_cast<pid_t>(app.processId()), signal), 0);
    QVERIFY2(app.waitForFinished(60000), "the run did not end");
    QCOMPARE(app.exitStatus(), QProcess::NormalExit);
    QCOMPARE(app.exitCode(), 0);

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

void TestEndOnSignal::StartUser(QProcess& app, const QTemporaryDir& home, const QStringList& user)
{
    // A home of its own, with the three servers saved by an earlier run.
    QVERIFY(home.isValid());
    const QString data = home.filePath("data");
    ServerStore::Save(ServerStore::StoreFolder(data), ThreeServers());

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", home.path());
    environment.insert("XDG_DATA_HOME", data);
    environment.insert("XDG_CONFIG_HOME", home.filePath("config"));
    environment.insert("XDG_CACHE_HOME", home.filePath("cache"));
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
