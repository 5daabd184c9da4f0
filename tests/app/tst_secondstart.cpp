// A second start of the application for a data folder that a running copy
// holds (as the executable starts, helper_appuser): it makes no window, the
// running copy comes to the front, and the second start ends with 0, so that
// no two copies save the list of registered servers over each other. A
// handover point left by a killed run never blocks the next start; a start
// for another data folder is a copy of its own; of two starts at once, one
// runs. Where the handover point can't be inside the data folder, another
// user who makes its folder first neither takes it nor leaves the copy
// blamed for not answering.

#include "ServerFixtures.h"
#include "core/AppException.h"
#include "core/ServerStore.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <memory>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Where a start finds its data: a home, and the data folder when it is not
// the home's own; and its folders for passing things: the runtime folder and
// the temporary folder.
struct Place
{
    QString home;
    QString dataHome;     // XDG_DATA_HOME, or "" for none
    QString runtime = {}; // XDG_RUNTIME_DIR, or "" for none
    QString temp = {};    // TMPDIR, or "" for the test's own
};

// One start of the application, with a user at it (see helper_appuser).
class Start
{
public:
    // errors: whether its error output is heard (HearError) rather than
    // passed on.
    Start(const Place& place, const QStringList& user, bool errors = false)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("HOME", place.home);
        if (place.dataHome.isEmpty())
            environment.remove("XDG_DATA_HOME");
        else
            environment.insert("XDG_DATA_HOME", place.dataHome);
        environment.insert("XDG_CONFIG_HOME", place.home + "/config");
        environment.insert("XDG_CACHE_HOME", place.home + "/cache");
        if (place.runtime.isEmpty())
            environment.remove("XDG_RUNTIME_DIR");
        else
            environment.insert("XDG_RUNTIME_DIR", place.runtime);
        if (!place.temp.isEmpty())
            environment.insert("TMPDIR", place.temp);
        mProcess.setProcessEnvironment(environment);
        mProcess.setProcessChannelMode(errors ? QProcess::SeparateChannels
                                              : QProcess::ForwardedErrorChannel);
        mProcess.start(QStringLiteral(QM_TEST_HELPER_DIR "/helper_appuser"), user);
    }
    ~Start()
    {
        if (mProcess.state() != QProcess::NotRunning) {
            mProcess.kill();
            mProcess.waitForFinished(10000);
        }
    }
    Start(const Start&) = delete;
    Start& operator=(const Start&) = delete;

    QProcess& process() { return mProcess; }
    qint64 pid() const { return mProcess.processId(); }

    // Waits for the user to print line (or, with beginning, a line that
    // begins with it) after what was heard before.
    bool Hear(const QString& line, bool beginning = false)
    {
        const QByteArray wanted = line.toUtf8() + (beginning ? "" : "\n");
        for (;;) {
            // What the event loop has read already, then what comes.
            mSaid += mProcess.readAllStandardOutput();
            const qsizetype at = mSaid.indexOf(wanted, mHeard);
            const qsizetype end = at >= 0 ? mSaid.indexOf('\n', at + wanted.size() - 1) : -1;
            if (at >= 0 && (at == 0 || mSaid.at(at - 1) == '\n') && end >= 0) {
                mLine = mSaid.mid(at, end - at);
                mHeard = end + 1;
                return true;
            }
            if (!mProcess.waitForReadyRead(60000))
                return false;
        }
    }
    QByteArray said() const { return mSaid; }
    // The whole of the line heard last.
    QString line() const { return QString::fromUtf8(mLine); }

    // Waits for the start to say what contains part on its error output.
    bool HearError(const QString& part)
    {
        return QTest::qWaitFor(
            [&] {
                mErrors += mProcess.readAllStandardError();
                return mErrors.contains(part.toUtf8());
            },
            60000);
    }
    QByteArray errors() { return mErrors += mProcess.readAllStandardError(); }

    // Waits for the start to end by itself; true when it ended with 0.
    bool EndsWithZero()
    {
        if (mProcess.state() != QProcess::NotRunning && !mProcess.waitForFinished(60000))
            return false;
        mSaid += mProcess.readAllStandardOutput();
        return mProcess.exitStatus() == QProcess::NormalExit && mProcess.exitCode() == 0;
    }

    // Ends the run as a logout does; true when it ended in order.
    bool Terminate()
    {
        ::kill(static_cast<pid_t>(pid()), SIGTERM);
        return EndsWithZero();
    }

private:
    QProcess mProcess;
    QByteArray mSaid;
    QByteArray mLine;
    QByteArray mErrors;
    qsizetype mHeard = 0;
};

// The data folder of a place, as the application finds it.
QString StoreFolder(const Place& place)
{
    return ServerStore::StoreFolder(place.dataHome.isEmpty() ? place.home + "/.local/share"
                                                             : place.dataHome);
}

// How the application names the user uid.
QString UserName(uid_t uid)
{
    const passwd* entry = ::getpwuid(uid);
    return entry ? QString::fromLocal8Bit(entry->pw_name) : QString::number(uid);
}

// Changes the mode of path; true when done.
bool SetMode(const QString& path, mode_t mode)
{
    return ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}

// The mode bits of path, not following a link.
mode_t ModeOf(const QString& path)
{
    struct stat st = {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

} // namespace

class TestSecondStart : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void secondStartRaisesTheRunningCopyAndNothingIsLost();
    void killedRunDoesNotBlockTheNextStart();
    void startsByDataFolder_data();
    void startsByDataFolder();
    void twoStartsAtOnceMakeOneCopy();
    void copyThatDoesNotAnswerIsReported();
    void anotherUserCannotRaiseIt();
    void handoverFolderMadeFirst_data();
    void handoverFolderMadeFirst();

private:
    QTemporaryDir mScratch;
};

void TestSecondStart::initTestCase()
{
    // The starts pass things in folders of the test's own, never in the
    // user's real ones.
    const QString temp = mScratch.filePath("tmp");
    QVERIFY(QDir().mkpath(temp));
    qputenv("TMPDIR", QFile::encodeName(temp));
    qunsetenv("XDG_RUNTIME_DIR");
}

// The fault this guards against: one store, two copies; each saved the list
// as it held it, and the later save dropped what the other had registered.
void TestSecondStart::secondStartRaisesTheRunningCopyAndNothingIsLost()
{
    const Place place{mScratch.filePath("raise"), mScratch.filePath("raise/data")};
    ServerStore::Save(StoreFolder(place), {MakeServer("old1", "ann", "old.example", "/srv/o")});

    Start first(place, {"register", "fromA", "a.example", "ann", "/srv/a", "then", "await-raise",
                        "then", "register", "fromA2", "a2.example", "ann", "/srv/a2"});
    QVERIFY2(first.Hear("registered"), first.said());
    QVERIFY2(first.Hear("ready"), first.said());

    Start second(place, {"register", "fromB", "b.example", "bob", "/srv/b"});
    QVERIFY2(second.EndsWithZero(), "the second start did not end by itself with 0");
    QCOMPARE(second.said(), QByteArray());
    QVERIFY2(first.Hear("raised"), first.said());

    QVERIFY2(first.Hear("registered"), first.said());
    QVERIFY(first.Terminate());
    try {
        QCOMPARE(Ids(ServerStore::Load(StoreFolder(place)).value_or(QList<ServerInfo>())),
                 (QStringList{"old1", "fromA", "fromA2"}));
    } catch (const AppException& e) {
        QFAIL(qPrintable(e.message()));
    }
}

void TestSecondStart::killedRunDoesNotBlockTheNextStart()
{
    const Place place{mScratch.filePath("killed"), mScratch.filePath("killed/data")};
    const QString folder = StoreFolder(place);
    {
        Start killed(place, {"await-raise"});
        QVERIFY2(killed.Hear("ready"), killed.said());
        QCOMPARE(::kill(static_cast<pid_t>(killed.pid()), SIGKILL), 0);
        QVERIFY(killed.process().waitForFinished(60000));
    }
    // What the killed run held is left behind.
    QVERIFY(QFileInfo::exists(folder + "/.quillmere-running.lock"));
    QVERIFY(QFileInfo::exists(folder + "/.quillmere-handover/socket"));

    // The next start runs a copy of its own, which later starts then raise.
    Start next(place, {"await-raise"});
    QVERIFY2(next.Hear("ready"), next.said());
    Start later(place, {"wait"});
    QVERIFY2(later.EndsWithZero(), "the later start did not hand over to the new copy");
    QVERIFY2(next.Hear("raised"), next.said());
    QVERIFY(next.Terminate());
    QVERIFY(!QFileInfo::exists(folder + "/.quillmere-running.lock"));
}

void TestSecondStart::startsByDataFolder_data()
{
    // Folders are relative to the case's own; the first start's home is "one".
    QTest::addColumn<QString>("firstData");  // its XDG_DATA_HOME, "" for none
    QTest::addColumn<QString>("secondHome"); // the second start's home
    QTest::addColumn<QString>("secondData"); // its XDG_DATA_HOME, "" for none, or
                                             // "link" for a link to the first's
    QTest::addColumn<bool>("handsOver");

    QTest::newRow("the same data folder, another home") << "one/data"
                                                        << "two"
                                                        << "one/data" << true;
    QTest::newRow("the same data folder through a link") << "one/data"
                                                         << "one"
                                                         << "link" << true;
    // Too long a path for a socket inside the data folder: the socket is in
    // the temporary folder, named by the folder's hash.
    const QString deep = "one/" + QString(70, 'd') + "/" + QString(70, 'e');
    QTest::newRow("the same long data folder path") << deep << "two" << deep << true;
    QTest::newRow("another XDG_DATA_HOME, the same home") << "one/data"
                                                          << "one"
                                                          << "two/data" << false;
    QTest::newRow("another home, no XDG_DATA_HOME") << ""
                                                    << "two"
                                                    << "" << false;
}

void TestSecondStart::startsByDataFolder()
{
    QFETCH(QString, firstData);
    QFETCH(QString, secondHome);
    QFETCH(QString, secondData);
    QFETCH(bool, handsOver);
    const QString at = mScratch.filePath(QString("folders-%1").arg(QTest::currentDataTag()));
    auto within = [&](const QString& relative) {
        return relative.isEmpty() ? QString() : at + "/" + relative;
    };
    const Place one{within("one"), within(firstData)};
    Place two{within(secondHome), within(secondData)};
    QVERIFY(QDir().mkpath(one.home) && QDir().mkpath(two.home));
    if (secondData == "link") {
        QVERIFY(QDir().mkpath(one.dataHome));
        two.dataHome = within("linked-data");
        QVERIFY(QFile::link(one.dataHome, two.dataHome));
    }

    Start first(one, {"await-raise"});
    QVERIFY2(first.Hear("ready"), first.said());
    Start second(two, {"await-raise"});
    if (handsOver) {
        QVERIFY2(second.EndsWithZero(), "the second start did not hand over");
        QVERIFY2(first.Hear("raised"), first.said());
    } else {
        QVERIFY2(second.Hear("ready"), second.said());
        QVERIFY(second.Terminate());
    }
    QVERIFY(first.Terminate());
}

// Two starts at the same moment: exactly one runs, the other hands over to
// it and ends with 0.
void TestSecondStart::twoStartsAtOnceMakeOneCopy()
{
    for (int round = 0; round < 3; ++round) {
        const Place place{mScratch.filePath(QString("race-%1").arg(round)),
                          mScratch.filePath(QString("race-%1/data").arg(round))};
        std::unique_ptr<Start> starts[2];
        for (auto& start : starts)
            start = std::make_unique<Start>(place, QStringList{"show"});
        QVERIFY(QTest::qWaitFor(
            [&] {
                return starts[0]->process().state() == QProcess::NotRunning ||
                       starts[1]->process().state() == QProcess::NotRunning;
            },
            60000));
        const int ended = starts[0]->process().state() == QProcess::NotRunning ? 0 : 1;
        Start& loser = *starts[ended];
        Start& winner = *starts[1 - ended];
        QVERIFY(loser.EndsWithZero());
        QVERIFY2(winner.Hear("shown"), winner.said());
        QCOMPARE(winner.process().state(), QProcess::Running);
        QVERIFY(winner.Terminate());
    }
}

// A copy that holds the data folder but does not answer (here: stopped) is
// waited for a while, then the later start says so and makes no window of
// its own: two copies on one folder would lose registrations.
void TestSecondStart::copyThatDoesNotAnswerIsReported()
{
    const Place place{mScratch.filePath("stopped"), mScratch.filePath("stopped/data")};
    Start stopped(place, {"await-raise"});
    QVERIFY2(stopped.Hear("ready"), stopped.said());
    QCOMPARE(::kill(static_cast<pid_t>(stopped.pid()), SIGSTOP), 0);

    Start later(place, {"await-raise"});
    const bool told = later.Hear("message: Quillmere is already running for this data folder (" +
                                     StoreFolder(place) + "), but it does not answer.",
                                 true);
    ::kill(static_cast<pid_t>(stopped.pid()), SIGCONT);
    QVERIFY2(told, later.said());
    QVERIFY(!later.said().split('\n').contains("ready"));
    later.process().kill();
    QVERIFY(later.process().waitForFinished(60000));

    // Going again, the copy answers the next start.
    Start next(place, {"wait"});
    QVERIFY2(next.EndsWithZero(), "the next start did not hand over");
    QVERIFY2(stopped.Hear("raised"), stopped.said());
    QVERIFY(stopped.Terminate());
}

// Only the copy's own user reaches it: the socket's folder keeps everyone
// else out, and where it is opened to all, the copy lets another user's
// request go unanswered (the request made as a later start makes it).
void TestSecondStart::anotherUserCannotRaiseIt()
{
    if (::geteuid() != 0)
        QSKIP("needs root, to ask as another user");
    const Place place{mScratch.filePath("users"), mScratch.filePath("users/data")};
    Start first(place, {"await-raise"});
    QVERIFY2(first.Hear("ready"), first.said());
    const QString handover = StoreFolder(place) + "/.quillmere-handover";
    const QString socket = handover + "/socket";
    QVERIFY(QFileInfo(handover).permissions() ==
            (QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser |
             QFile::WriteUser | QFile::ExeUser));
    auto ask = [&](const QStringList& arguments) {
        QProcess asking;
        asking.start(QStringLiteral(QM_TEST_HELPER_DIR "/helper_askraise"), arguments);
        asking.waitForFinished(60000);
        return asking.readAllStandardOutput().trimmed();
    };
    const QString nobody = QStringLiteral("65534");
    QCOMPARE(ask({socket, nobody}), QByteArray("unreachable"));

    // Every folder on the way, and the socket, opened to all.
    for (QString folder = handover; folder.startsWith(mScratch.path());
         folder = QFileInfo(folder).path())
        QCOMPARE(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
    QCOMPARE(::chmod(QFile::encodeName(socket).constData(), 0777), 0);
    QCOMPARE(ask({socket, nobody}), QByteArray("closed"));

    // The copy's own user is answered, and the copy raised.
    QCOMPARE(ask({socket}), QByteArray("raised"));
    QVERIFY2(first.Hear("raised"), first.said());
    QVERIFY(first.Terminate());
}

void TestSecondStart::handoverFolderMadeFirst_data()
{
    QTest::addColumn<QString>("runtime");   // the runtime folder: "" none, "own" (closed
                                            // to others), "open" (open to all)
    QTest::addColumn<QString>("made");      // what is made first at "quillmere-<uid>" in
                                            // the temporary folder: "user" (another
                                            // user's folder), "link" (to a folder of
                                            // one's own), "open" (one's own, open to all)
    QTest::addColumn<QString>("listensIn"); // "runtime", "temp", or "" for nowhere

    QTest::newRow("another user's folder") << ""
                                           << "user"
                                           << "";
    QTest::newRow("a link") << ""
                            << "link"
                            << "";
    QTest::newRow("another user's folder, a runtime folder") << "own"
                                                             << "user"
                                                             << "runtime";
    QTest::newRow("a link, a runtime folder") << "own"
                                              << "link"
                                              << "runtime";
    QTest::newRow("another user's folder, a runtime folder open to all") << "open"
                                                                         << "user"
                                                                         << "";
    QTest::newRow("one's own folder open to all") << ""
                                                  << "open"
                                                  << "temp";
}

// The data folder's path is too long for a socket inside it, so the
// handover point is elsewhere. What another user made there first (standing
// in: a link) does not take it: where the user has a runtime folder of their
// own, it is there; where nothing private is to be had, the running copy says
// so as it starts, and a later start says why at once, rather than waiting
// and blaming the running copy.
void TestSecondStart::handoverFolderMadeFirst()
{
    QFETCH(QString, runtime);
    QFETCH(QString, made);
    QFETCH(QString, listensIn);
    if (made == "user" && ::geteuid() != 0)
        QSKIP("needs root, to make a folder of another user's");
    static int round = 0;
    // Short, so that the socket's paths outside the data folder fit.
    const QString at = mScratch.filePath(QString("made-%1").arg(++round));
    const Place place{at + "/home", at + "/" + QString(70, 'd') + "/" + QString(70, 'e'),
                      runtime.isEmpty() ? QString() : at + "/run", at + "/tmp"};
    QVERIFY(QDir().mkpath(place.home) && QDir().mkpath(place.temp));
    if (!runtime.isEmpty()) {
        QVERIFY(QDir().mkpath(place.runtime));
        QVERIFY(SetMode(place.runtime, runtime == "own" ? 0700 : 0777));
    }
    const QString taken = place.temp + "/quillmere-" + QString::number(::geteuid());
    uid_t owner = ::geteuid();
    if (made == "link") {
        QVERIFY(QDir().mkpath(at + "/elsewhere") && SetMode(at + "/elsewhere", 0700));
        QVERIFY(QFile::link(at + "/elsewhere", taken));
    } else {
        QVERIFY(QDir().mkpath(taken) && SetMode(taken, 0777));
        if (made == "user") {
            owner = 65534;
            QCOMPARE(::chown(QFile::encodeName(taken).constData(), owner, owner), 0);
        }
    }

    Start first(place, {"await-raise"}, true);
    QVERIFY2(first.Hear("ready"), first.said());
    QElapsedTimer clock;
    clock.start();
    Start second(place, {"await-raise"});
    // It ends, or it tells why not.
    const bool told = second.Hear("message: ", true);
    const qint64 waited = clock.elapsed();
    if (!listensIn.isEmpty()) {
        QVERIFY2(!told, qPrintable(second.line()));
        QVERIFY2(second.EndsWithZero(), "the second start did not hand over");
        QVERIFY2(first.Hear("raised"), first.said());
        const QString folder = listensIn == "runtime" ? place.runtime + "/quillmere" : taken;
        QCOMPARE(QDir(folder).entryList({"*.socket"}, QDir::System).size(), 1);
        QCOMPARE(ModeOf(folder), mode_t(0700));
        QVERIFY2(!first.errors().contains("front"), first.errors());
    } else {
        QVERIFY2(told, second.said());
        const QString line = second.line();
        QVERIFY2(line.startsWith("message: Quillmere is already running for this data folder (" +
                                 StoreFolder(place) + "), but it can't be asked"),
                 qPrintable(line));
        // It names the folder and whose it is, and it did not wait for an
        // answer that can't come.
        QVERIFY2(line.contains(taken + ",") || line.contains(taken + " "), qPrintable(line));
        QVERIFY2(line.contains("the user " + UserName(owner)), qPrintable(line));
        QVERIFY2(waited < 30000, qPrintable(QString("told after %1 ms").arg(waited)));
        QVERIFY(!second.said().split('\n').contains("ready"));
        second.process().kill();
        QVERIFY(second.process().waitForFinished(60000));
        // The running copy told as it started, and runs on.
        QVERIFY2(first.HearError(taken), first.errors());
        QVERIFY2(first.errors().contains("the user " + UserName(owner).toUtf8()), first.errors());
        QCOMPARE(first.process().state(), QProcess::Running);
    }
    // Nothing of the other user's was changed.
    if (made == "user")
        QCOMPARE(ModeOf(taken), mode_t(0777));
    QVERIFY(first.Terminate());
}

QTEST_GUILESS_MAIN(TestSecondStart)
#include "tst_secondstart.moc"
