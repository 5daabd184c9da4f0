// Terminal programs: discovery over an applications folder, the launch request
// queued on the background shell, the Linux stand-ins for application bundles
// and `open`, and a real launch through the real background shell.

#include "FakePlatform.h"
#include "ProcessProbe.h"
#include "core/GlobalsShell.h"
#include "core/GlobalsTerminal.h"
#include "core/TerminalDiscovery.h"
#include "core/gui/App.h"
#include "core/gui/QuillmereApplication.h"
#include "platform/AppStandIns.h"
#include "platform/DesktopServices.h"
#include "platform/ShellQuote.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <csignal>

#include <sys/prctl.h>

namespace {

constexpr int Wait = 10000; // ms; bound of every wait on a process

// The application's opening discovers the terminals; its closing ends the
// background shell that the opening started.
class DiscoveringApp : public App
{
public:
    void Discover()
    {
        Event_Opening();
        Event_Closing();
    }
};

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeExecutable(const QString& path, const QByteArray& content)
{
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
    f.close();
    QVERIFY(f.setPermissions(f.permissions() | QFileDevice::ExeOwner));
}

// A program that writes its own path and arguments, one a line, into marker,
// and then stays alive for a while when linger is set.
QByteArray recorder(const QString& marker, bool linger = false)
{
    const QByteArray target = ShellQuote::quote(marker).toUtf8();
    QByteArray script = "#!/bin/sh\n{ printf '%s\\n' \"$0\" \"$@\"; echo \"pid $$\"; } > " +
                        target + ".part && mv " + target + ".part " + target + "\n";
    if (linger)
        script += "exec sleep 30\n";
    return script;
}

// While it lives, the processes that this one's children leave behind when
// they end become children of this process.
struct OrphansComeHere
{
    OrphansComeHere() : taken(::prctl(PR_SET_CHILD_SUBREAPER, 1) == 0) {}
    ~OrphansComeHere() { ::prctl(PR_SET_CHILD_SUBREAPER, 0); }
    const bool taken;
};

QString openProgram()
{
    return QStringLiteral(QM_BINARY_DIR "/share/quillmere/quillmere-open");
}

} // namespace

class TestTerminals : public QObject
{
    Q_OBJECT
private slots:
    void discovery_data();
    void discovery();
    void applicationPath_data();
    void applicationPath();
    void startTerminalQueuesQuotedOpen();
    void standInsFollowInstalledPrograms();
    void everyStandInIsSearchedFor();
    void standInOpen_data();
    void standInOpen();
    void realLaunchThroughBackgroundShell();
};

void TestTerminals::discovery_data()
{
    QTest::addColumn<QStringList>("installed"); // under the applications folder
    QTest::addColumn<QStringList>("expected");  // "<folder>|<name>"; A = applications

    const QString terminal = QStringLiteral("/System/Applications/Utilities|Terminal");
    QTest::newRow("none found") << QStringList{} << QStringList{terminal};
    QTest::newRow("several, Utilities first")
        << QStringList{"Warp.app/", "Utilities/iTerm.app/"}
        << QStringList{"A/Utilities|iTerm", "A|Warp", terminal};
    QTest::newRow("in both folders") << QStringList{"kitty.app", "Utilities/kitty.app"}
                                     << QStringList{"A/Utilities|kitty", "A|kitty", terminal};
    QTest::newRow("candidate order, not folder order")
        << QStringList{"kitty.app",   "Hyper.app/", "Ghostty.app", "Alacritty.app",
                       "WezTerm.app", "Warp.app",   "iTerm.app/"}
        << QStringList{"A|iTerm",   "A|Warp",  "A|WezTerm", "A|Alacritty",
                       "A|Ghostty", "A|Hyper", "A|kitty",   terminal};
    QTest::newRow("others ignored") << QStringList{"Terminal.app/", "Utilities/Terminal.app",
                                                   "Konsole.app", "kitty", "Other/Warp.app"}
                                    << QStringList{terminal};
}

void TestTerminals::discovery()
{
    QFETCH(QStringList, installed);
    QFETCH(QStringList, expected);
    FakePlatform fake;
    const QString apps = fake.folders.applications.constFirst();
    for (const QString& entry : installed) {
        const QString path = QDir(apps).filePath(entry);
        if (entry.endsWith('/')) {
            QVERIFY(QDir().mkpath(path)); // a bundle folder
        } else {
            QVERIFY(QDir().mkpath(QFileInfo(path).path()));
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
    }

    DiscoveringApp app;
    app.Discover();
    QStringList found;
    for (const TerminalEntry& e : app.mTermList)
        found << QString(e.first).replace(apps, QStringLiteral("A")) + '|' + e.second;
    QCOMPARE(found, expected);
    QCOMPARE(app.mTerminalPath, app.mTermList.constFirst().first);
    QCOMPARE(app.mTerminalProgram, app.mTermList.constFirst().second);
}

void TestTerminals::applicationPath_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("path");
    QTest::newRow("plain name") << "iTerm"
                                << "/Applications/iTerm.app";
    QTest::newRow("with ending") << "iTerm.app"
                                 << "/Applications/iTerm.app";
    QTest::newRow("app inside") << "Happy"
                                << "/Applications/Happy";
    QTest::newRow("App at the end") << "MyApp"
                                    << "/Applications/MyApp";
    QTest::newRow("APP in front") << "APPterm"
                                  << "/Applications/APPterm";
}

void TestTerminals::applicationPath()
{
    QFETCH(QString, name);
    QFETCH(QString, path);
    QCOMPARE(Globals::TerminalApplicationPath(QStringLiteral("/Applications"), name), path);
}

void TestTerminals::startTerminalQueuesQuotedOpen()
{
    FakePlatform fake;
    // A shell stand-in that keeps every byte it is sent.
    const QString sent = fake.scratch() + "/sent";
    Globals::mAsyncShell = std::make_shared<AsyncShellClass>(ShellProcess::Interactive);
    Globals::mAsyncShell->SetBackend(QStringLiteral("/bin/sh -c \"exec cat > %1\"").arg(sent));
    Globals::mAsyncShell->StartTimer(20);

    Globals::StartTerminal(QStringLiteral("/Apps/it's $(x) two  blanks"), QStringLiteral("iTerm"));
    QTRY_COMPARE_WITH_TIMEOUT(
        fileBytes(sent), QByteArray("open '/Apps/it'\\''s $(x) two  blanks/iTerm.app' \n\n"), Wait);
    Globals::DisposeAsyncShell();

    QVERIFY(fake.messageBox.shown.isEmpty());

    // Without a background shell nothing can start it: the user is told.
    Globals::StartTerminal(QStringLiteral("/Applications"), QStringLiteral("iTerm"));
    QCOMPARE(fake.messageBox.shown, QStringList{"The terminal \"iTerm\" could not be started."});
}

void TestTerminals::standInsFollowInstalledPrograms()
{
    FakePlatform fake;
    const QString bin = fake.scratch() + "/path bin";
    const QString marker = fake.scratch() + "/marker";
    for (const char* program : {"alacritty", "kitty", "x-terminal-emulator", "unrelated"})
        writeExecutable(QDir(bin).filePath(QString::fromLatin1(program)), recorder(marker));
    const QString root = AppStandIns::Root(fake.folders.appData);
    const QString apps = AppStandIns::ApplicationsFolder(root);

    QVERIFY(AppStandIns::Build(root, {fake.scratch() + "/nothing", bin}, openProgram()));
    QCOMPARE(QDir(apps).entryList(QDir::Files), (QStringList{"Alacritty.app", "kitty.app"}));
    QVERIFY(QFileInfo(apps + "/Utilities/Terminal.app").isExecutable());
    QVERIFY(QFileInfo(AppStandIns::OpenProgramFolder(root) + "/open").isExecutable());

    // The applications folder of this platform lists what was found.
    fake.folders.applications = {apps};
    DiscoveringApp app;
    app.Discover();
    QCOMPARE(app.mTermList, (QList<TerminalEntry>{{apps, "Alacritty"},
                                                  {apps, "kitty"},
                                                  {"/System/Applications/Utilities", "Terminal"}}));

    // A stand-in starts its program with the arguments it is given.
    QProcess run;
    run.start(apps + "/kitty.app", {"--one", "two words"});
    QVERIFY(run.waitForFinished(Wait));
    QVERIFY(fileBytes(marker).startsWith((bin + "/kitty\n--one\ntwo words\n").toUtf8()));

    // A program gone since the last start loses its entry; so does the default
    // terminal when none is left.
    QVERIFY(QFile::remove(bin + "/kitty"));
    QVERIFY(QFile::remove(bin + "/x-terminal-emulator"));
    QVERIFY(AppStandIns::Build(root, {bin}, openProgram()));
    QCOMPARE(QDir(apps).entryList(QDir::Files), QStringList{"Alacritty.app"});
    QVERIFY(!QFile::exists(apps + "/Utilities/Terminal.app"));
}

void TestTerminals::everyStandInIsSearchedFor()
{
    // A stand-in whose name discovery does not look for would never be listed.
    const QStringList candidates = TerminalDiscovery::Candidates();
    for (const AppStandIns::Launcher& launcher : AppStandIns::KnownTerminals())
        QVERIFY2(candidates.contains(launcher.bundle), qPrintable(launcher.bundle));
    QCOMPARE(AppStandIns::DefaultTerminal().bundle,
             TerminalDiscovery::SystemTerminal().second + QStringLiteral(".app"));
}

void TestTerminals::standInOpen_data()
{
    QTest::addColumn<QString>("argument"); // APPS = the stand-ins' applications folder
    QTest::addColumn<QString>("started");  // the stand-in that runs, or empty
    QTest::newRow("stand-in by its path") << "APPS/Alacritty.app"
                                          << "APPS/Alacritty.app";
    QTest::newRow("the system's terminal") << "/System/Applications/Utilities/Terminal.app"
                                           << "APPS/Utilities/Terminal.app";
    QTest::newRow("no such application") << "APPS/Warp.app"
                                         << "";
    QTest::newRow("a system utility without a stand-in")
        << "/System/Applications/Utilities/Console.app"
        << "";
    QTest::newRow("not an application") << "APPS"
                                        << "";
}

void TestTerminals::standInOpen()
{
    QFETCH(QString, argument);
    QFETCH(QString, started);
    FakePlatform fake;
    const QString root = AppStandIns::Root(fake.folders.appData);
    const QString apps = AppStandIns::ApplicationsFolder(root);
    QVERIFY(AppStandIns::Build(root, {}, openProgram()));
    const QString marker = fake.scratch() + "/marker";
    writeExecutable(apps + "/Alacritty.app", recorder(marker));
    writeExecutable(apps + "/Utilities/Terminal.app", recorder(marker));
    argument.replace("APPS", apps);
    started.replace("APPS", apps);
    // The launcher tells beforehand what this `open` will do.
    QCOMPARE(StandInLauncher(root).canOpen(argument), !started.isEmpty());

    // What `open` starts outlives it in a session of its own; this process
    // takes in what its children leave behind, so that whatever `open`
    // started is a child of this one once `open` has ended.
    const OrphansComeHere orphans;
    QVERIFY(orphans.taken);
    const qint64 self = QCoreApplication::applicationPid();
    const QList<qint64> childrenBefore = ProcessProbe::children(self);
    QProcess open;
    open.start(AppStandIns::OpenProgramFolder(root) + "/open", {argument});
    QVERIFY(open.waitForFinished(Wait));
    if (started.isEmpty()) {
        QCOMPARE(open.exitCode(), 1);
        QCOMPARE(open.readAllStandardError(),
                 "open: no application at " + argument.toUtf8() + "\n");
        QList<qint64> left = ProcessProbe::children(self);
        left.removeIf([&](qint64 pid) { return childrenBefore.contains(pid); });
        QCOMPARE(left, QList<qint64>());
        QVERIFY(!QFile::exists(marker));
    } else {
        QCOMPARE(open.exitCode(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marker), Wait);
        QVERIFY(fileBytes(marker).startsWith((started + "\npid ").toUtf8()));
    }
}

void TestTerminals::realLaunchThroughBackgroundShell()
{
    FakePlatform fake;
    const QString root = AppStandIns::Root(fake.folders.appData);
    QVERIFY(AppStandIns::Build(root, {}, openProgram()));
    fake.launcher.folder = AppStandIns::OpenProgramFolder(root);

    // A terminal in a folder whose name would run commands if it reached the
    // shell unquoted.
    const QString canary = fake.scratch() + "/canary";
    const QString folder =
        fake.scratch() + QStringLiteral("/it's $(touch %1) `touch %1` \"q\"  two").arg(canary);
    const QString marker = fake.scratch() + "/marker";
    writeExecutable(folder + "/My Term.app", recorder(marker, true));

    App app;
    app.Event_Opening(); // the real background shell, with our `open` first on its PATH
    Globals::StartTerminal(folder, QStringLiteral("My Term"));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marker), Wait);
    const QList<QByteArray> lines = fileBytes(marker).split('\n');
    QCOMPARE(lines.value(0), (folder + "/My Term.app").toUtf8());
    QVERIFY(lines.value(1).startsWith("pid "));
    const qint64 pid = lines.value(1).mid(4).toLongLong();
    QVERIFY(!QFile::exists(canary));

    // The terminal outlives the application's shell.
    const qint64 shellPid = Globals::mAsyncShell->PID();
    app.Event_Closing();
    QTRY_VERIFY_WITH_TIMEOUT(ProcessProbe::liveSessionMembers(shellPid).isEmpty(), Wait);
    QVERIFY(QFile::exists(QStringLiteral("/proc/%1").arg(pid)));
    ::kill(static_cast<pid_t>(pid), SIGKILL);
}

int main(int argc, char** argv)
{
    QuillmereApplication application(argc, argv);
    TestTerminals test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_terminals.moc"
