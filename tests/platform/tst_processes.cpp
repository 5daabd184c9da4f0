// The process pieces of the platform: the plain-process runner, the session
// reaper that ends what a process started, hang-up first, kill after the
// grace, without making the caller wait, and what the pseudo-terminal tells
// of its reader and of the input nobody has read.

#include "ProcessProbe.h"
#include "ScriptedChannel.h"
#include "platform/PlainProcess.h"
#include "platform/PtyProcess.h"
#include "platform/SessionReaper.h"
#include "platform/ShellProcess.h"
#include "platform/TerminalReaders.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

#include <cerrno>
#include <csignal>

#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int Wait = 10000; // ms

// A child of ours that leads its own session and runs script there.
pid_t sessionLeader(const char* script)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setsid();
        ::execl("/bin/sh", "sh", "-c", script, static_cast<char*>(nullptr));
        ::_exit(127);
    }
    return pid;
}

// Whether pid has a handler of its own for sig (a shell's trap is set).
bool catches(pid_t pid, int sig)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("SigCgt:"))
            return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (sig - 1)) & 1;
    }
    return false;
}

bool collected(pid_t pid)
{
    int status = 0;
    const pid_t r = ::waitpid(pid, &status, WNOHANG);
    return r == pid || (r < 0 && errno == ECHILD);
}

} // namespace

class TestProcesses : public QObject
{
    Q_OBJECT
private slots:
    void reaperEndsASessionInTheBackground_data();
    void reaperEndsASessionInTheBackground();
    void plainProcessDeliversOutputAndEnd();
    void plainProcessCloseEndsItsSession();
    void closeEndsAnEarlierSessionOnlyWhileItIsStillHeld_data();
    void closeEndsAnEarlierSessionOnlyWhileItIsStillHeld();
    void terminalTellsWhoReadsIt_data();
    void terminalTellsWhoReadsIt();
    void unreadInputCountsWhatWasJustWritten();
    void bashNamedByARelativePathIsGuarded();
};

void TestProcesses::reaperEndsASessionInTheBackground_data()
{
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<bool>("needsKill");
    QTest::newRow("hang-up ends it") << QByteArray("sleep 2001 & exec sleep 2002") << false;
    QTest::newRow("a member ignores the hang-up")
        << QByteArray("trap '' HUP; sleep 2003 & exec sleep 2004") << true;
}

void TestProcesses::reaperEndsASessionInTheBackground()
{
    QFETCH(QByteArray, script);
    QFETCH(bool, needsKill);
    const pid_t leader = sessionLeader(script.constData());
    QVERIFY(leader > 0);
    QTRY_VERIFY_WITH_TIMEOUT(SessionReaper::LiveMembers(leader).size() == 2, Wait);

    SessionReaper::End(leader, [leader] { return collected(leader); });
    // End returned at once; the reaper works from the event loop.
    SessionReaper* reaper = SessionReaper::instance();
    QVERIFY(reaper);
    if (needsKill) {
        QCOMPARE(reaper->Pending(), 1);
        QVERIFY(!SessionReaper::LiveMembers(leader).isEmpty());
    }
    QTRY_COMPARE_WITH_TIMEOUT(reaper->Pending(), 0, Wait);
    QVERIFY(SessionReaper::LiveMembers(leader).isEmpty());
    QVERIFY(ProcessProbe::isGone(leader));
}

void TestProcesses::plainProcessDeliversOutputAndEnd()
{
    PlainProcess process;
    QByteArray out;
    connect(&process, &ProcessChannel::bytesArrived, this, [&](const QByteArray& b) { out += b; });
    QSignalSpy ended(&process, &ProcessChannel::ended);
    QVERIFY(process.Start("/bin/sh", {"-c", "echo out; echo err >&2; exit 3"}));
    QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 1, Wait);
    QCOMPARE(ended.first().first().toInt(), 3);
    QCOMPARE(out, QByteArray("out\nerr\n"));
    QVERIFY(!process.IsRunning());
    QCOMPARE(process.Pid(), 0);
    // A program that cannot be started: nothing runs, nothing hangs.
    process.Start("/nonexistent/program", {});
    QTRY_VERIFY_WITH_TIMEOUT(!process.IsRunning(), Wait);
}

void TestProcesses::plainProcessCloseEndsItsSession()
{
    PlainProcess process;
    QVERIFY(process.Start("/bin/sh", {"-c", "sleep 2005 | cat"}));
    const qint64 pid = process.Pid();
    QVERIFY(pid > 0);
    QTRY_VERIFY_WITH_TIMEOUT(ProcessProbe::liveSessionMembers(pid).size() >= 3, Wait);
    process.Close();
    QVERIFY(!process.IsRunning());
    QTRY_VERIFY_WITH_TIMEOUT(ProcessProbe::liveSessionMembers(pid).isEmpty(), Wait);
    QTRY_VERIFY_WITH_TIMEOUT(ProcessProbe::isGone(pid), Wait);
}

void TestProcesses::closeEndsAnEarlierSessionOnlyWhileItIsStillHeld_data()
{
    QTest::addColumn<bool>("seenOnesGone");
    // What ran in the session when its leader ended still runs: the session
    // is the same, and Close ends it.
    QTest::newRow("still held") << false;
    // Everything seen then has ended: what the number names now may be
    // somebody else's session (here: a process started later), left alone.
    QTest::newRow("none of those seen holds it") << true;
}

void TestProcesses::closeEndsAnEarlierSessionOnlyWhileItIsStillHeld()
{
    QFETCH(bool, seenOnesGone);
    // On USR1 it starts a newcomer in its session and ends.
    const pid_t leader =
        sessionLeader("trap 'sleep 2007 & exit' USR1; while :; do sleep 0.05; done");
    QVERIFY(leader > 0);
    // The leader is in its session as soon as it is forked, but a USR1 that
    // comes before its trap is set ends it with nothing started.
    QTRY_VERIFY_WITH_TIMEOUT(catches(leader, SIGUSR1), Wait);
    QVERIFY(!SessionReaper::LiveMembers(leader).isEmpty());

    ShellProcess shell;
    ScriptedChannels channels;
    channels.installIn(shell);
    shell.SetExecuteMode(ShellProcess::Interactive);
    shell.Execute("sh");
    QVERIFY(channels.last());
    // The shell's process ends; something still runs in the session it led.
    channels.last()->End(0, 0, leader);

    if (seenOnesGone) {
        ::kill(leader, SIGUSR1);
        QTRY_VERIFY_WITH_TIMEOUT(collected(leader), Wait);
        QTRY_COMPARE_WITH_TIMEOUT(SessionReaper::LiveMembers(leader).size(), 1, Wait);
    }
    shell.Close();
    SessionReaper* reaper = SessionReaper::instance();
    QTRY_COMPARE_WITH_TIMEOUT(reaper->Pending(), 0, Wait);
    QCOMPARE(SessionReaper::LiveMembers(leader).size(), seenOnesGone ? 1 : 0);

    SessionReaper::SignalSession(leader, SIGKILL);
    QTRY_VERIFY_WITH_TIMEOUT(collected(leader), Wait);
    QTRY_VERIFY_WITH_TIMEOUT(SessionReaper::LiveMembers(leader).isEmpty(), Wait);
}

void TestProcesses::terminalTellsWhoReadsIt_data()
{
    using Reader = TerminalReaders::Reader;
    QTest::addColumn<QString>("script"); // run by bash on the terminal, after READY
    QTest::addColumn<bool>("closed");    // its processes can't be looked into
    QTest::addColumn<Reader>("reader");
    QTest::newRow("reads the terminal") << "read x" << false << Reader::Reads;
    QTest::newRow("reads it through /dev/tty") << "read x < /dev/tty" << false << Reader::Reads;
    QTest::newRow("reads a pipe") << "read x < <(sleep 2008)" << false << Reader::Nobody;
    QTest::newRow("sleeps") << "exec sleep 2009" << false << Reader::Nobody;
    // A wait in poll or select reads nothing, even a wait for the terminal
    // (bash's read with a time limit waits there first): it may end
    // without reading.
    QTest::newRow("waits with a time limit") << "read -t 2010 x" << false << Reader::Nobody;
    // As a set-user-ID program of another user is to a normal user.
    QTest::newRow("reads, closed to us") << "read x" << true << Reader::MayRead;
    QTest::newRow("sleeps, closed to us") << "exec sleep 2011" << true << Reader::MayRead;
}

void TestProcesses::terminalTellsWhoReadsIt()
{
    using Reader = TerminalReaders::Reader;
    QFETCH(QString, script);
    QFETCH(bool, closed);
    QFETCH(Reader, reader);
    const auto open = qScopeGuard([] { TerminalReaders::Testing::SetClosed(false); });
    PtyProcess terminal;
    QByteArray out;
    connect(&terminal, &ProcessChannel::bytesArrived, this, [&](const QByteArray& b) { out += b; });
    QVERIFY(terminal.Start("/bin/bash", {"-c", "echo READY; " + script},
                           QProcessEnvironment::systemEnvironment()));
    QTRY_VERIFY_WITH_TIMEOUT(out.contains("READY"), Wait);
    // Asleep where it stays: a thread that sleeps, seen from outside.
    TerminalReaders::Testing::SetClosed(true);
    QTRY_COMPARE_WITH_TIMEOUT(terminal.ForegroundReading(), Reader::MayRead, Wait);
    TerminalReaders::Testing::SetClosed(closed);
    QTRY_COMPARE_WITH_TIMEOUT(terminal.ForegroundReading(), reader, Wait);
    QCOMPARE(terminal.ForegroundReading(), reader);
    terminal.Close();
}

// Written bytes reach the terminal's reader side a moment later: where
// nothing else waits unread they count at once, and they can be thrown away
// again.
void TestProcesses::unreadInputCountsWhatWasJustWritten()
{
    PtyProcess terminal;
    QByteArray out;
    connect(&terminal, &ProcessChannel::bytesArrived, this, [&](const QByteArray& b) { out += b; });
    QVERIFY(terminal.Start("/bin/bash", {"-c", "stty -echo; echo READY; exec sleep 2012"},
                           QProcessEnvironment::systemEnvironment()));
    QTRY_VERIFY_WITH_TIMEOUT(out.contains("READY"), Wait);
    for (int round = 0; round < 20; ++round) {
        terminal.Write("abc\n");
        QCOMPARE(terminal.UnreadInput(), 4);
        terminal.Write("de\n");
        QTRY_COMPARE_WITH_TIMEOUT(terminal.UnreadInput(), 7, Wait);
        terminal.DiscardUnreadInput();
        QCOMPARE(terminal.UnreadInput(), 0);
    }
    terminal.Close();
}

// The guard of password answers runs the same bash again from wherever the
// shell has gone: a bash named by a path relative to the application's
// folder is guarded all the same.
void TestProcesses::bashNamedByARelativePathIsGuarded()
{
    const QString before = QDir::currentPath();
    const auto back = qScopeGuard([&before] { QDir::setCurrent(before); });
    QVERIFY(QDir::setCurrent(QStringLiteral("/")));
    ShellProcess shell;
    shell.SetExecuteMode(ShellProcess::Interactive);
    shell.Execute(QStringLiteral("bin/bash"));
    QVERIFY(shell.IsRunning());
    QVERIFY(shell.ShellAnswerGuard());
    shell.Close();
}

QTEST_GUILESS_MAIN(TestProcesses)
#include "tst_processes.moc"
