// The background shell runner with a real bash on a pseudo-terminal: what is
// written per request, output read back, password prompts, quoting of outside
// input, restart after exit, the asynchronous mode's one-at-a-time runs, and
// that closing leaves no process and no history behind.

#include "FakePlatform.h"
#include "ProcessProbe.h"
#include "ScriptedChannel.h"
#include "core/AsyncShellClass.h"
#include "core/GlobalsShell.h"
#include "platform/ShellQuote.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include <cerrno>

#include <sys/wait.h>

namespace {

constexpr int Wait = 10000; // ms; bound of every wait on bash

// Takes every waiting chunk, checking HasShellResponse's count on the way.
QString drain(AsyncShellClass& shell, QStringList* chunks = nullptr)
{
    QString out;
    auto [waiting, count] = shell.HasShellResponse();
    while (waiting) {
        for (int i = 0; i < count; ++i) {
            const QString chunk = shell.ReadReturnData();
            if (chunks)
                *chunks << chunk;
            out += chunk;
        }
        std::tie(waiting, count) = shell.HasShellResponse();
    }
    return out;
}

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Closes the shell and checks that its process was collected and that
// nothing of its session is left, once the session reaper is done (Close
// itself returns at once, and leaves the shell not running).
bool closedCleanly(ShellProcess& shell)
{
    const qint64 pid = shell.PID();
    shell.Close();
    if (pid <= 0)
        return true;
    if (shell.PID() != 0 || shell.IsRunning())
        return false;
    return QTest::qWaitFor(
        [pid] {
            int status = 0;
            const pid_t r = ::waitpid(static_cast<pid_t>(pid), &status, WNOHANG);
            const bool collected = r == -1 && errno == ECHILD;
            return collected && !ProcessProbe::isZombie(pid) &&
                   ProcessProbe::liveSessionMembers(pid).isEmpty();
        },
        Wait);
}

// A bash runner whose pump never fires by itself: the test turns it.
std::unique_ptr<AsyncShellClass> manualShell(const QString& backend)
{
    auto shell = std::make_unique<AsyncShellClass>(ShellProcess::Interactive);
    shell->SetBackend(backend);
    shell->StartTimer(24 * 3600 * 1000);
    return shell;
}

// A terminal program that records every byte it receives in path.
QString recorder(const QString& path)
{
    return QStringLiteral("sh -c \"stty raw -echo; exec cat > '%1'\"").arg(path);
}

} // namespace

class TestAsyncShell : public QObject
{
    Q_OBJECT
private slots:
    void newRunnerIsIdle();
    void requestsGoOutOnePerTick();
    void bytesWrittenPerRequest_data();
    void bytesWrittenPerRequest();
    void outputComesBackInOrder();
    void passwordPromptTakesAWrittenLine_data();
    void passwordPromptTakesAWrittenLine();
    void characterSplitBetweenReadsArrivesWhole();
    void quotedOutsideInputIsOneExactArgument_data();
    void quotedOutsideInputIsOneExactArgument();
    void restartsAfterExitAndRunsWhatWaits();
    void unreadRequestsGoToTheNextShell_data();
    void unreadRequestsGoToTheNextShell();
    void requestBehindOneThatEndsTheShellRuns();
    void startupRequestAddedWhileAShellRunsGoesOnceToTheNext();
    void closeEndsEverythingItStarted();
    void disposeClosesTheBackgroundShell();
    void bashKeepsNoHistory();
    void pathPrefixIsSearchedFirst();
    void asynchronousModeRunsOneCommandAtATime();
    void synchronousModeReturnsAllOutput();
};

void TestAsyncShell::newRunnerIsIdle()
{
    FakePlatform fake;
    AsyncShellClass shell(ShellProcess::Interactive);
    QCOMPARE(shell.HasShellResponse(), std::make_pair(false, 0));
    QCOMPARE(shell.ReadReturnData(), QString());
    QCOMPARE(shell.TimerPeriod(), 250);
    QVERIFY(!shell.TimerEnabled());
    QVERIFY(!shell.IsRunning());
    QCOMPARE(shell.Backend(), QStringLiteral("/bin/bash")); // from SHELL
    shell.RequestExecCMD("pwd", "");
    QVERIFY(shell.TimerEnabled());
}

void TestAsyncShell::requestsGoOutOnePerTick()
{
    FakePlatform fake;
    const QString file = fake.scratch() + "/typed";
    auto shell = manualShell(recorder(file));
    shell->RequestExecCMD("one", "");
    shell->RequestExecCMD("two", "");
    shell->RequestExecCMD("three", "");

    shell->TimerAction(nullptr); // starts the program, sends nothing
    QVERIFY(shell->IsRunning());
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(file), Wait);
    shell->TimerAction(nullptr);
    QTRY_COMPARE_WITH_TIMEOUT(fileBytes(file), QByteArray("one \n\n"), Wait);
    shell->TimerAction(nullptr);
    QTRY_COMPARE_WITH_TIMEOUT(fileBytes(file), QByteArray("one \n\ntwo \n\n"), Wait);
    shell->TimerAction(nullptr);
    QTRY_COMPARE_WITH_TIMEOUT(fileBytes(file), QByteArray("one \n\ntwo \n\nthree \n\n"), Wait);
    shell->TimerAction(nullptr); // nothing left to send
    // What the program gets next follows "three" directly.
    shell->RequestExecCMD("four", "");
    shell->TimerAction(nullptr);
    QTRY_COMPARE_WITH_TIMEOUT(fileBytes(file), QByteArray("one \n\ntwo \n\nthree \n\nfour \n\n"),
                              Wait);
    QVERIFY(closedCleanly(*shell));
}

void TestAsyncShell::bytesWrittenPerRequest_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("parameter");
    QTest::addColumn<bool>("lineAlone"); // queued with RequestExecLine
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("pwd") << "pwd"
                         << "" << false << QByteArray("pwd \n\n");
    QTest::newRow("open with its own blank")
        << "open "
        << "/Applications/Term.app" << false << QByteArray("open /Applications/Term.app \n\n");
    QTest::newRow("prompt") << "PROMPT='$ '"
                            << "" << false << QByteArray("PROMPT='$ ' \n\n");
    QTest::newRow("blank run inside quotes kept")
        << "ls"
        << "'My  Files'" << false << QByteArray("ls 'My  Files' \n\n");
    QTest::newRow("leading blanks dropped") << "  cd"
                                            << "x" << false << QByteArray("cd x \n\n");
    QTest::newRow("empty") << ""
                           << "" << false << QByteArray("\n\n");
    QTest::newRow("utf-8") << "echo"
                           << "パスワード" << false << QByteArray("echo パスワード \n\n");
    // A second line end would answer a prompt of the command (umount's
    // password) with an empty line.
    QTest::newRow("a line alone, as the umount line goes")
        << "umount -- '/Volumes/a  b'"
        << "" << true << QByteArray("umount -- '/Volumes/a  b'\n");
}

void TestAsyncShell::bytesWrittenPerRequest()
{
    QFETCH(QString, command);
    QFETCH(QString, parameter);
    QFETCH(bool, lineAlone);
    QFETCH(QByteArray, bytes);
    FakePlatform fake;
    const QString file = fake.scratch() + "/typed";
    auto shell = manualShell(recorder(file));
    if (lineAlone)
        shell->RequestExecLine(command);
    else
        shell->RequestExecCMD(command, parameter);
    shell->TimerAction(nullptr);
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(file), Wait);
    shell->TimerAction(nullptr);
    QTRY_COMPARE_WITH_TIMEOUT(fileBytes(file), bytes, Wait);
    QVERIFY(closedCleanly(*shell));
}

void TestAsyncShell::outputComesBackInOrder()
{
    FakePlatform fake;
    AsyncShellClass shell(ShellProcess::Interactive);
    shell.SetBackend("bash");
    shell.StartTimer(50);
    // Arithmetic, so the echo of the typed line never matches the result.
    shell.RequestExecCMD("echo A$((20+1))", "");
    shell.RequestExecCMD("echo B$((20+2))", "");
    shell.RequestExecCMD("echo", "C$((20+3))");
    QString out;
    QStringList chunks;
    QTRY_VERIFY_WITH_TIMEOUT((out += drain(shell, &chunks)).contains("C23"), Wait);
    QVERIFY(out.indexOf("A21") < out.indexOf("B22"));
    QVERIFY(out.indexOf("B22") < out.indexOf("C23"));
    QVERIFY(!chunks.contains(QString())); // every chunk holds output
    QCOMPARE(shell.HasShellResponse(), std::make_pair(false, 0));
    QCOMPARE(shell.ReadReturnData(), QString());
    QVERIFY(closedCleanly(shell));
}

void TestAsyncShell::passwordPromptTakesAWrittenLine_data()
{
    QTest::addColumn<QString>("prompt");
    QTest::newRow("english") << "Password:";
    QTest::newRow("japanese") << "パスワード:";
}

void TestAsyncShell::passwordPromptTakesAWrittenLine()
{
    QFETCH(QString, prompt);
    FakePlatform fake;
    AsyncShellClass shell(ShellProcess::Interactive);
    shell.SetBackend("bash");
    shell.StartTimer(50);
    shell.RequestExecCMD(QStringLiteral(QM_TEST_HELPER_DIR "/helper_askpass"),
                         ShellQuote::quote(prompt));
    QString out;
    // The prompt shows on its own, after the echo of the typed line: the
    // program waits on the terminal.
    QTRY_VERIFY_WITH_TIMEOUT((out += drain(shell)).endsWith(prompt), Wait);
    shell.WriteLine("se cret");
    QTRY_VERIFY_WITH_TIMEOUT((out += drain(shell)).contains("got[7:se cret]"), Wait);
    // Typed without echo: the text shows only in the program's own report.
    QCOMPARE(out.count("se cret"), 1);
    QVERIFY(closedCleanly(shell));
}

void TestAsyncShell::characterSplitBetweenReadsArrivesWhole()
{
    FakePlatform fake;
    AsyncShellClass shell(ShellProcess::Interactive);
    ScriptedChannels channels;
    channels.installIn(shell);
    shell.SetBackend("bash");
    shell.StartTimer(24 * 3600 * 1000);
    shell.TimerAction(nullptr); // starts the shell
    QVERIFY(channels.last());

    // "パスワード" with its first character cut after two bytes: the first
    // read ends inside that character, the second brings the rest.
    QStringList chunks;
    channels.last()->Print("first-\343\203");
    drain(shell, &chunks);
    QCOMPARE(chunks, QStringList{"first-"});
    channels.last()->Print("\221\343\202\271\343\203\257\343\203\274\343\203\211-end\n");
    drain(shell, &chunks);
    QCOMPARE(chunks, (QStringList{"first-", QStringLiteral("パスワード-end\n")}));
}

void TestAsyncShell::quotedOutsideInputIsOneExactArgument_data()
{
    QTest::addColumn<QString>("value");
    QTest::newRow("blank run") << "My  Files";
    QTest::newRow("leading and trailing blanks") << "  edge  ";
    QTest::newRow("quotes") << "it's \"quoted\" ''";
    QTest::newRow("command substitution") << "$(touch CANARY)";
    QTest::newRow("backticks") << "`touch CANARY`";
    QTest::newRow("variables and bangs") << "$HOME ${PATH} !! !$";
    QTest::newRow("separators") << "; touch CANARY & | > x";
    QTest::newRow("newline") << "first\n$(touch CANARY)\nlast";
    QTest::newRow("all at once") << "a'b\"c  $(touch CANARY)`touch CANARY`\n;d";
    QTest::newRow("utf-8") << "パスワード 'ä'";
    // Line-editing keys on the terminal: ^U would erase what was typed before
    // it and leave the rest to run.
    QTest::newRow("control characters") << QStringLiteral("x\x15touch CANARY;'\t\x03\x7f\x1b[A");
    QTest::newRow("control character at both ends") << QStringLiteral("\x15edge\x16");
}

void TestAsyncShell::quotedOutsideInputIsOneExactArgument()
{
    QFETCH(QString, value);
    FakePlatform fake;
    const QString canary = fake.scratch() + "/canary";
    const QString out = fake.scratch() + "/args";
    value.replace("CANARY", canary);

    AsyncShellClass shell(ShellProcess::Interactive);
    shell.SetBackend("bash");
    shell.StartTimer(50);
    shell.RequestExecCMD(QStringLiteral(QM_TEST_HELPER_DIR "/helper_argdump ") +
                             ShellQuote::quote(out),
                         ShellQuote::quote(value));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(out), Wait);
    QCOMPARE(QString::fromUtf8(fileBytes(out)), value + QChar(0));
    QVERIFY(!QFile::exists(canary));
    QVERIFY(closedCleanly(shell));
}

void TestAsyncShell::restartsAfterExitAndRunsWhatWaits()
{
    FakePlatform fake;
    AsyncShellClass shell(ShellProcess::Interactive);
    shell.SetBackend("bash");
    shell.StartTimer(200);
    QTRY_VERIFY_WITH_TIMEOUT(shell.IsRunning(), Wait);
    const qint64 first = shell.PID();
    // The job outlives the shell that started it.
    shell.RequestExecCMD("sleep 1005 &", "");
    shell.RequestExecCMD("exit", "");
    shell.RequestExecCMD("echo again$((3*3))", "");
    QString out;
    QTRY_VERIFY_WITH_TIMEOUT((out += drain(shell)).contains("again9"), Wait);
    QVERIFY(shell.PID() != first);
    QVERIFY(ProcessProbe::isGone(first)); // collected, no zombie
    QCOMPARE(ProcessProbe::liveSessionMembers(first).size(), 1);
    QVERIFY(closedCleanly(shell));
    QTRY_VERIFY_WITH_TIMEOUT(ProcessProbe::liveSessionMembers(first).isEmpty(), Wait);
}

void TestAsyncShell::unreadRequestsGoToTheNextShell_data()
{
    QTest::addColumn<QByteArray>("unread");
    QTest::addColumn<QByteArray>("resent");
    QTest::newRow("all read") << QByteArray() << QByteArray();
    QTest::newRow("the last unread") << QByteArray("after \n\n") << QByteArray("after \n\n");
    QTest::newRow("two unread, in order")
        << QByteArray("exit \n\nafter \n\n") << QByteArray("exit \n\nafter \n\n");
    // The first line of a request was read (and ran): it is not sent again.
    QTest::newRow("partly read") << QByteArray("\n") << QByteArray();
}

void TestAsyncShell::unreadRequestsGoToTheNextShell()
{
    QFETCH(QByteArray, unread);
    QFETCH(QByteArray, resent);
    FakePlatform fake;
    AsyncShellClass shell(ShellProcess::Interactive);
    ScriptedChannels channels;
    channels.installIn(shell);
    shell.SetBackend("bash");
    shell.StartTimer(24 * 3600 * 1000);
    shell.RequestExecCMD("one", "");
    shell.RequestExecCMD("exit", "");
    shell.RequestExecCMD("after", "");
    shell.TimerAction(nullptr);        // starts the shell
    channels.last()->unread = 1 << 20; // which reads nothing while the test sends
    for (int tick = 0; tick < 3; ++tick)
        shell.TimerAction(nullptr);
    QCOMPARE(channels.made.size(), 1);
    QCOMPARE(channels.last()->written, QByteArray("one \n\nexit \n\nafter \n\n"));

    channels.last()->End(0, unread.size());
    shell.RequestExecCMD("later", "");
    shell.TimerAction(nullptr); // starts the next shell, sends nothing
    QCOMPARE(channels.made.size(), 2);
    QVERIFY(channels.last()->written.isEmpty());
    for (int tick = 0; tick < 3; ++tick)
        shell.TimerAction(nullptr);
    QCOMPARE(channels.last()->written, resent + "later \n\n");
}

// A start-up request added while a shell runs goes to that shell; when that
// shell ends before reading it, the next shell gets it once, as its own.
void TestAsyncShell::startupRequestAddedWhileAShellRunsGoesOnceToTheNext()
{
    FakePlatform fake;
    AsyncShellClass shell(ShellProcess::Interactive);
    ScriptedChannels channels;
    channels.installIn(shell);
    shell.SetBackend("bash");
    shell.StartTimer(24 * 3600 * 1000);
    shell.TimerAction(nullptr);        // starts the shell
    channels.last()->unread = 1 << 20; // which reads nothing while the test sends
    shell.AddStartupRequest("setup", "");
    shell.RequestExecCMD("later", "");
    for (int tick = 0; tick < 2; ++tick)
        shell.TimerAction(nullptr);
    QCOMPARE(channels.last()->written, QByteArray("setup \n\nlater \n\n"));

    channels.last()->End(0, channels.last()->written.size());
    shell.TimerAction(nullptr); // starts the next shell
    QCOMPARE(channels.made.size(), 2);
    for (int tick = 0; tick < 3; ++tick)
        shell.TimerAction(nullptr);
    QCOMPARE(channels.last()->written, QByteArray("setup \n\nlater \n\n"));
}

void TestAsyncShell::requestBehindOneThatEndsTheShellRuns()
{
    FakePlatform fake;
    const QString go = ShellQuote::quote(fake.scratch() + "/go");
    auto shell = manualShell("bash");
    // The first request ends the shell once the test has created "go".
    shell->RequestExecCMD(
        QStringLiteral("echo running$((1+1)); until [ -e %1 ]; do sleep 0.05; done; exit").arg(go),
        "");
    shell->RequestExecCMD("echo after$((2+3))", "");
    shell->TimerAction(nullptr); // starts the shell
    shell->TimerAction(nullptr);
    QString out;
    QTRY_VERIFY_WITH_TIMEOUT((out += drain(*shell)).contains("running2"), Wait);
    // The second request reaches the shell while it still runs the first.
    const qint64 first = shell->PID();
    shell->TimerAction(nullptr);
    QVERIFY(QFile(fake.scratch() + "/go").open(QIODevice::WriteOnly));
    QTRY_VERIFY_WITH_TIMEOUT(!shell->IsRunning(), Wait);
    shell->TimerAction(nullptr); // starts the next shell
    QVERIFY(shell->IsRunning());
    QVERIFY(shell->PID() != first);
    shell->TimerAction(nullptr);
    QTRY_VERIFY_WITH_TIMEOUT((out += drain(*shell)).contains("after5"), Wait);
    QVERIFY(closedCleanly(*shell));
}

void TestAsyncShell::closeEndsEverythingItStarted()
{
    FakePlatform fake;
    AsyncShellClass shell(ShellProcess::Interactive);
    shell.SetBackend("bash");
    shell.StartTimer(50);
    // A plain job, a job that ignores the hang-up, and a pipeline in the
    // foreground that still runs when the shell is closed.
    shell.RequestExecCMD("sleep 1001 &", "");
    shell.RequestExecCMD("(trap '' HUP; exec sleep 1002) &", "");
    shell.RequestExecCMD("echo ready$((2+2)); sleep 1003 | cat", "");
    QString out;
    QTRY_VERIFY_WITH_TIMEOUT((out += drain(shell)).contains("ready4"), Wait);
    const qint64 pid = shell.PID();
    QTRY_VERIFY_WITH_TIMEOUT(ProcessProbe::liveSessionMembers(pid).size() >= 5, Wait);
    QVERIFY(closedCleanly(shell));
}

void TestAsyncShell::disposeClosesTheBackgroundShell()
{
    FakePlatform fake;
    Globals::DisposeAsyncShell(); // none yet: nothing happens
    QVERIFY(!Globals::mAsyncShell);

    Globals::CreateAsyncShell(ShellProcess::Interactive);
    QVERIFY(Globals::mAsyncShell);
    QCOMPARE(Globals::mAsyncShell->Backend(), QStringLiteral("bash"));
    Globals::mAsyncShell->StartTimer(50);
    QTRY_VERIFY_WITH_TIMEOUT(Globals::mAsyncShell->IsRunning(), Wait);
    const qint64 pid = Globals::mAsyncShell->PID();
    Globals::DisposeAsyncShell();
    QVERIFY(!Globals::mAsyncShell);
    QTRY_VERIFY_WITH_TIMEOUT(ProcessProbe::isGone(pid), Wait);
    QTRY_VERIFY_WITH_TIMEOUT(ProcessProbe::liveSessionMembers(pid).isEmpty(), Wait);
}

void TestAsyncShell::bashKeepsNoHistory()
{
    FakePlatform fake;
    const QString home = fake.folders.home;
    // Once ended by "exit" and once by Close (a hang-up): bash writes its
    // history on both roads when it keeps one.
    AsyncShellClass shell(ShellProcess::Interactive);
    shell.SetBackend("bash");
    shell.StartTimer(50);
    shell.RequestExecCMD(
        QStringLiteral("[ \"$HOME\" = %1 ] && echo home$((1+1))").arg(ShellQuote::quote(home)), "");
    shell.RequestExecCMD("echo typed-secret; history", "");
    shell.RequestExecCMD("exit", "");
    shell.RequestExecCMD("echo second$((1+1))", "");
    QString out;
    QTRY_VERIFY_WITH_TIMEOUT((out += drain(shell)).contains("second2"), Wait);
    QVERIFY2(out.contains("home2"), "bash runs with the platform's home folder");
    // Nor in memory: "history" lists nothing typed.
    QVERIFY2(!QRegularExpression(QStringLiteral("^\\s*\\d+\\s+echo typed-secret"),
                                 QRegularExpression::MultilineOption)
                  .match(out)
                  .hasMatch(),
             qPrintable(out));
    QVERIFY(closedCleanly(shell));
    QCOMPARE(QDir(home).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList());
}

void TestAsyncShell::pathPrefixIsSearchedFirst()
{
    FakePlatform fake;
    const QString bin = fake.scratch() + "/own bin";
    QVERIFY(QDir().mkpath(bin));
    QFile open(bin + "/open");
    QVERIFY(open.open(QIODevice::WriteOnly));
    open.write("#!/bin/sh\necho \"own-open[$1]\"\n");
    open.close();
    open.setPermissions(open.permissions() | QFileDevice::ExeOwner);

    AsyncShellClass shell(ShellProcess::Interactive);
    shell.SetBackend("bash");
    shell.SetPathPrefix(bin);
    shell.StartTimer(50);
    shell.RequestExecCMD("open ", "/Applications/Term.app");
    QString out;
    QTRY_VERIFY_WITH_TIMEOUT((out += drain(shell)).contains("own-open[/Applications/Term.app]"),
                             Wait);
    QVERIFY(closedCleanly(shell));
}

void TestAsyncShell::asynchronousModeRunsOneCommandAtATime()
{
    FakePlatform fake;
    const QString go = ShellQuote::quote(fake.scratch() + "/go");
    AsyncShellClass shell(ShellProcess::Asynchronous);
    shell.StartTimer(24 * 3600 * 1000); // the test turns the pump
    // The first command runs until the test has created "go".
    shell.RequestExecCMD(QStringLiteral("until [ -e %1 ]; do sleep 0.05; done; echo").arg(go),
                         "first");
    shell.RequestExecCMD("echo second", "");
    shell.TimerAction(nullptr);
    QVERIFY(shell.IsRunning());
    // A turn while the first one runs leaves the second waiting.
    shell.TimerAction(nullptr);
    QVERIFY(QFile(fake.scratch() + "/go").open(QIODevice::WriteOnly));
    QString out;
    QTRY_VERIFY_WITH_TIMEOUT((out += drain(shell)).contains("first"), Wait);
    QTRY_VERIFY_WITH_TIMEOUT(!shell.IsRunning(), Wait);
    shell.TimerAction(nullptr);
    QTRY_VERIFY_WITH_TIMEOUT((out += drain(shell)).contains("second"), Wait);
    QCOMPARE(out, QStringLiteral("first\nsecond\n"));

    // A command that never ends is ended with the runner, with its children.
    QTRY_VERIFY_WITH_TIMEOUT(!shell.IsRunning(), Wait);
    shell.RequestExecCMD("sleep 1004 | cat", "");
    shell.TimerAction(nullptr);
    QVERIFY(shell.IsRunning());
    const qint64 pid = shell.PID();
    QTRY_VERIFY_WITH_TIMEOUT(ProcessProbe::liveSessionMembers(pid).size() >= 2, Wait);
    shell.Close();
    QVERIFY(!shell.IsRunning());
    QTRY_VERIFY_WITH_TIMEOUT(ProcessProbe::liveSessionMembers(pid).isEmpty(), Wait);
    QTRY_VERIFY_WITH_TIMEOUT(ProcessProbe::isGone(pid), Wait);
}

void TestAsyncShell::synchronousModeReturnsAllOutput()
{
    FakePlatform fake;
    ShellProcess shell;
    shell.SetExecuteMode(ShellProcess::Synchronous);
    shell.SetBackend("/bin/sh");
    shell.Execute("printf 'x\\n'; echo err >&2; echo", "$HOME");
    QVERIFY(!shell.IsRunning());
    QCOMPARE(shell.ReadAll(), "x\nerr\n" + fake.folders.home + "\n");
    QCOMPARE(shell.ExitCode(), 0);
}

QTEST_GUILESS_MAIN(TestAsyncShell)
#include "tst_asyncshell.moc"
