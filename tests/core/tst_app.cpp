// The application object: start-up order, version texts, unhandled failures.

#include "FakePlatform.h"
#include "ProcessProbe.h"
#include "Thrower.h"
#include "core/AppException.h"
#include "core/GlobalsShell.h"
#include "core/gui/App.h"
#include "core/gui/MainMenuBar.h"
#include "core/gui/QuillmereApplication.h"
#include "mount/KeyChainHandleCLass.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QTest>
#include <QTimer>

#include <csignal>

// Qt Test runs each private slot below as a test; a slot ending in _data fills a table of rows,
// and the slot of the same name without it runs once per row, reading the row's columns with
// QFETCH.
class TestApp : public QObject
{
    Q_OBJECT
private slots:
    void openingAndClosingLeaveEachStepsResult();
    void backgroundShellStartsInTheHomeFolder_data();
    void backgroundShellStartsInTheHomeFolder();
    void mountRootGetsOneSlash_data();
    void mountRootGetsOneSlash();
    void versionTexts();
    void unhandledExceptionMessage_data();
    void unhandledExceptionMessage();
    void exceptionInEventHandlerIsReported();
    void closingWithoutOpeningCompletes();
};

// Runs Event_Opening and then Event_Closing on one App. Each check in between reads a field or
// global that opening should have filled. After closing, the keychain handle and the global
// background shell must both be gone.
void TestApp::openingAndClosingLeaveEachStepsResult()
{
    FakePlatform fake;
    App app;
    app.SetVersionData();
    // Given before opening so that the About item fetched next belongs to the same menu bar the
    // App writes its version text into.
    app.mMenuBar = MainMenuBar::instance();
    QAction* about = MainMenuBar::instance()->Item(QStringLiteral("HelpAboutQuillmere"));
    // Set to true beforehand, so the check after opening shows that loading the server list
    // cleared it.
    app.mRegServerListIsDirty = true;
    app.Event_Opening();

    QVERIFY2(about->text().contains(app.VersionText()), qPrintable(about->text()));
    QVERIFY(Globals::mAsyncShell);
    QCOMPARE(Globals::mAsyncShell->ExecuteMode(), ShellProcess::Interactive);
    QCOMPARE(Globals::mAsyncShell->Backend(), QStringLiteral("bash"));
    QCOMPARE(Globals::mAsyncShell->TimerPeriod(), 200);
    QVERIFY(Globals::mAsyncShell->TimerEnabled());
    QVERIFY(!app.mTermList.isEmpty());
    // The first pair in mTermList supplies both halves: its first member becomes the terminal
    // path, its second the terminal program.
    QCOMPARE(app.mTerminalPath, app.mTermList.constFirst().first);
    QCOMPARE(app.mTerminalProgram, app.mTermList.constFirst().second);
    QVERIFY(app.mMountPath.endsWith(QLatin1Char('/')));
    QVERIFY(app.mServerRegList);
    // The list as loaded: nothing to save yet.
    QVERIFY(!app.mRegServerListIsDirty);
    QVERIFY(app.mKeyChainHandle);

    app.Event_Closing();
    QVERIFY(!app.mKeyChainHandle);
    QVERIFY(!Globals::mAsyncShell);
}

void TestApp::backgroundShellStartsInTheHomeFolder_data()
{
    QTest::addColumn<bool>("restarted");
    QTest::newRow("first shell") << false;
    // Its bash killed, the next one is set up as the first was.
    QTest::newRow("restarted shell") << true;
}

// The home folder's name holds a quote, $( ), backticks, double quotes, a double blank and a
// newline. If any of that ran in bash, the canary file would appear. In the restarted row, bash is
// killed after its first pwd answer, and the replacement must print the same folder again.
void TestApp::backgroundShellStartsInTheHomeFolder()
{
    QFETCH(bool, restarted);
    FakePlatform fake;
    const QString canary = fake.scratch() + "/canary";
    // A home folder whose name would run commands if it reached bash unquoted.
    fake.folders.home =
        fake.scratch() +
        QStringLiteral("/it's $(touch %1) `touch %1` \"q\"  two\nlines").arg(canary);
    QVERIFY(QDir().mkpath(fake.folders.home));

    App app;
    app.Event_Opening();
    AsyncShellClass& shell = *Globals::mAsyncShell;
    QTRY_VERIFY_WITH_TIMEOUT(shell.PID() > 0, 10000);
    const qint64 first = shell.PID();
    // "pwd" answers with the folder (the terminal ends its lines with CR LF).
    QString out;
    // pwd's output as read back: each newline inside the name becomes CR LF, plus the line's own
    // CR LF. So ".../two\nlines" arrives as ".../two\r\nlines\r\n".
    const QString printed = QString(fake.folders.home).replace("\n", "\r\n") + "\r\n";
    // Drains every waiting chunk into out, which grows across calls, then counts the whole answers
    // seen so far. That is why the restarted row expects 2 below, not 1.
    auto printedTimes = [&] {
        while (shell.HasShellResponse().first)
            out += shell.ReadReturnData();
        return out.count(printed);
    };
    if (restarted) {
        QTRY_COMPARE_WITH_TIMEOUT(printedTimes(), 1, 10000);
        ::kill(static_cast<pid_t>(first), SIGKILL);
        QTRY_VERIFY_WITH_TIMEOUT(shell.PID() > 0 && shell.PID() != first, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(ProcessProbe::isGone(first), 10000);
    }
    const qint64 pid = shell.PID();
    // On Linux, /proc/<pid>/cwd links to the process's current folder. It shows where the shell
    // process really runs, apart from what pwd prints.
    const QString cwd = QStringLiteral("/proc/%1/cwd").arg(pid);
    QTRY_COMPARE_WITH_TIMEOUT(QFileInfo(cwd).symLinkTarget(), fake.folders.home, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(printedTimes(), restarted ? 2 : 1, 10000);
    QVERIFY(!QFile::exists(canary));

    app.Event_Closing();
    QVERIFY(!Globals::mAsyncShell);
    // Ended by the session reaper, which never makes the caller wait.
    QTRY_VERIFY_WITH_TIMEOUT(ProcessProbe::isGone(pid), 10000);
    // No process of bash's session may outlive it, including anything bash started.
    QTRY_VERIFY_WITH_TIMEOUT(ProcessProbe::liveSessionMembers(pid).isEmpty(), 10000);
}

void TestApp::mountRootGetsOneSlash_data()
{
    QTest::addColumn<QString>("volumes");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain") << "/Volumes"
                           << "/Volumes/";
    QTest::newRow("already") << "/Volumes/"
                             << "/Volumes/";
}

// Event_Opening must end mMountPath with exactly one slash, whether or not the platform's volumes
// folder already has one.
void TestApp::mountRootGetsOneSlash()
{
    QFETCH(QString, volumes);
    QFETCH(QString, expected);
    FakePlatform fake;
    fake.folders.volumes = volumes;
    App app;
    app.Event_Opening();
    QCOMPARE(app.mMountPath, expected);
    app.Event_Closing();
}

void TestApp::versionTexts()
{
    App app;
    app.SetVersionData();
    // The numbers are the project's version, as the build gives them.
    QCOMPARE(app.mMajorVersion, QUILLMERE_VERSION_MAJOR);
    QCOMPARE(app.mMinorVersion, QUILLMERE_VERSION_MINOR);
    QCOMPARE(app.mPatchVersion, QUILLMERE_VERSION_PATCH);
    QCOMPARE(app.mNonReleaseVersion, QUILLMERE_VERSION_BUILD);

    // The minor number has at least two digits, the others none to spare.
    app.mMajorVersion = 3;
    app.mMinorVersion = 5;
    app.mPatchVersion = 1;
    app.mNonReleaseVersion = 7;
    // Minor 5 is padded to "05", while patch 1 and build 7 stay bare. The next case shows 12 and
    // 160 printed as they are.
    QCOMPARE(app.VersionText(), QStringLiteral("(Ver. 3.05.1 Build 7)"));
    app.mMinorVersion = 12;
    app.mNonReleaseVersion = 160;
    QCOMPARE(app.VersionText(), QStringLiteral("(Ver. 3.12.1 Build 160)"));

    // The application object's version comes from the same numbers.
    QCOMPARE(QCoreApplication::applicationVersion(),
             QStringLiteral("%1.%2.%3")
                 .arg(QUILLMERE_VERSION_MAJOR)
                 .arg(QUILLMERE_VERSION_MINOR, 2, 10, QLatin1Char('0'))
                 .arg(QUILLMERE_VERSION_PATCH));
}

void TestApp::unhandledExceptionMessage_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("expected");
    // The expected text is a fixed first line, then the message, " : " and the number, so an empty
    // message leaves " : 3".
    QTest::newRow("x 7") << "x" << 7
                         << QStringLiteral("ハンドル出来ていない例外が発生しました\nx : 7");
    QTest::newRow("empty message")
        << "" << 3 << QStringLiteral("ハンドル出来ていない例外が発生しました\n : 3");
}

void TestApp::unhandledExceptionMessage()
{
    QFETCH(QString, message);
    QFETCH(int, number);
    QFETCH(QString, expected);
    FakePlatform fake;
    App app;
    // The handler answers false and must have shown exactly one message box, holding this text.
    QCOMPARE(app.Event_UnhandledException(message, number), false);
    QCOMPARE(fake.messageBox.shown, QStringList{expected});
}

// Runs the real event loop so the failure passes through the application's own event handling. The
// 5000 ms timer exits with 99, so a report that never comes fails the compare instead of hanging
// the test.
void TestApp::exceptionInEventHandlerIsReported()
{
    FakePlatform fake;
    App app;
    Thrower thrower;
    int code = -1;
    // Posted from a zero-delay timer so the event is delivered only once exec below is running.
    QTimer::singleShot(0, &thrower,
                       [&] { QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User)); });
    QTimer::singleShot(5000, [] { QCoreApplication::exit(99); });
    code = QCoreApplication::exec();
    QCOMPARE(code, QuillmereApplication::UnhandledExitCode);
    QCOMPARE(fake.messageBox.shown,
             QStringList{QStringLiteral("ハンドル出来ていない例外が発生しました\nboom : 7")});
}

// Closing an App that never opened must finish and leave no keychain handle.
void TestApp::closingWithoutOpeningCompletes()
{
    FakePlatform fake;
    App app;
    app.Event_Closing();
    QVERIFY(!app.mKeyChainHandle);
}

int main(int argc, char** argv)
{
    // The one application object, built before any test runs; the tests' exec, exit and
    // applicationVersion calls all act on it.
    QuillmereApplication application(argc, argv);
    TestApp test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_app.moc"
