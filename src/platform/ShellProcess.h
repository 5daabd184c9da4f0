#pragma once
// A shell process: runs a command synchronously, asynchronously or
// interactively, delivers what the process prints and takes what is written
// to it.
//
// - Synchronous: Execute runs the command with the backend shell
//   ("<backend> -c <command line>") and returns when it has ended; its whole
//   output is then waiting for ReadAll.
// - Asynchronous: the same, but Execute returns at once; output arrives while
//   the command runs.
// - Interactive: Execute starts the command (normally a shell such as "bash")
//   on a pseudo-terminal, so that programs that ask for passwords on their
//   terminal (ssh, sudo, umount) ask here and Write/WriteLine answer them.
//   A bash started this way reads no start-up files and keeps no history: the
//   password dialog types passwords into it. It runs an AnswerGuard's
//   PROMPT_COMMAND, so that no part of a password answer is ever read by it
//   as a command line (see AnswerGuard and PasswordAnswer).
//
// Output (standard output and standard error together) is decoded as UTF-8
// with a decoder that keeps its state between reads, so a character split
// between two reads arrives whole. Each arrival raises Event_DataAvailable.
//
// Every process runs in a session of its own (see ProcessChannel). Close (and
// destroying the object) hands that session, and those of earlier processes
// in which something still runs, to the SessionReaper, which hangs them up,
// kills what is left after a short grace and collects the process, without
// making the caller wait. An earlier process's session is handed over only
// while a process seen in it when its leader ended still holds it: once they
// are all gone, its number may belong to somebody else's session.
//
// What is written may be a password: the copies made on the way to the
// process (the line with its line end, its UTF-8 bytes) are wiped.

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringDecoder>

#include "platform/AnswerGuard.h"
#include "platform/SessionReaper.h"
#include "platform/TerminalReaders.h"

#include <functional>
#include <memory>
#include <utility>

class ProcessChannel;
class QProcessEnvironment;

class ShellProcess : public QObject
{
    Q_OBJECT
public:
    enum ExecuteModes
    {
        Synchronous = 0,
        Asynchronous = 1,
        Interactive = 2,
    };

    explicit ShellProcess(QObject* parent = nullptr);
    ~ShellProcess() override;

    ExecuteModes ExecuteMode() const { return mMode; }
    void SetExecuteMode(ExecuteModes mode) { mMode = mode; }
    // The shell that runs commands in the synchronous and asynchronous modes
    // ("/bin/sh" when empty).
    QString Backend() const { return mBackend; }
    void SetBackend(const QString& backend) { mBackend = backend; }
    // Extra words for every run: given to the backend before "-c", or, in
    // interactive mode, after the command's own words.
    QString Arguments() const { return mArguments; }
    void SetArguments(const QString& arguments) { mArguments = arguments; }
    // A folder searched before the inherited PATH by processes started from
    // now on (empty: PATH as inherited).
    void SetPathPrefix(const QString& folder) { mPathPrefix = folder; }

    // Runs command; with a parameter, the command, one blank (unless the
    // command ends with one) and the parameter. Does nothing while a process
    // still runs. A program that cannot be started leaves the object not
    // running.
    void Execute(const QString& command);
    void Execute(const QString& command, const QString& parameter);

    // The output that has arrived and not yet been read; empties it.
    QString ReadAll();
    // Sends text (as UTF-8) to the running process's input, unchanged.
    void Write(const QString& text);
    // Sends text followed by LineEnd().
    void WriteLine(const QString& text);
    // Delivers output that is waiting and notices a process that has ended.
    void Poll();
    bool IsRunning();
    // Ends the process and everything it started; returns at once, the
    // SessionReaper finishes the work.
    void Close();

    // The running process's id, or 0.
    qint64 PID() const;
    // Interactive mode: the process group that holds the terminal's
    // foreground now (the shell's own id while the shell itself reads it), or
    // 0 when there is no terminal.
    qint64 ForegroundProcessGroup() const;
    // Interactive mode: whether the terminal is set as a program reading a
    // password sets it, echo off and line mode on (see ProcessChannel).
    bool TerminalReadsHiddenLine() const;
    // Interactive mode: whether a process of the terminal's foreground group
    // waits in a read of the terminal now (see TerminalReaders).
    TerminalReaders::Reader ForegroundReading() const;
    // The exit status of the last process that ended (-1 when it was killed).
    int ExitCode() const { return mExitCode; }
    // The line end that WriteLine adds.
    static QString LineEnd() { return QStringLiteral("\n"); }

    // Interactive mode: throws away what the shell's line editor holds (an
    // unfinished line, a continuation line, a search, a pending prefix or
    // quoted insert) as the interrupt key does at its prompt: the input it
    // has not read is dropped and the shell is sent SIGINT. Done only while
    // the shell waits at its prompt (ShellAtPrompt) and catches SIGINT:
    // Busy while a command runs (a job holds the terminal, or the shell
    // itself runs a builtin, a loop or a function: SIGINT would end it),
    // NotNow while the shell is still starting, Never when it ignores SIGINT
    // or there is no terminal.
    enum class LineDiscard
    {
        Sent,
        Busy,
        NotNow,
        Never,
    };
    LineDiscard DiscardShellLine();
    // Interactive bash: whether it waits at its prompt (or a continuation
    // prompt) for a command line, in its line editor or without one, rather
    // than running a command of its own or waiting for a job. Its read
    // builtin with -e uses the line editor too and counts as the prompt.
    bool ShellAtPrompt() const;
    // Whether the shell has taken the last discard: no SIGINT waits for it,
    // and it holds the terminal and sleeps (waits for its next line).
    bool ShellLineDiscarded() const;

    // The bytes written to the running (or last) process.
    qint64 BytesWritten() const { return mBytesWritten; }
    // The bytes written to the running process that it has not read yet, or
    // those the last process never read before it ended (see
    // ProcessChannel::UnreadInput).
    qint64 UnreadInput() const;
    // Throws away what was written to the running process and that it has
    // not read yet: keys typed ahead, or an answer nobody took.
    void DiscardUnreadInput();
    // From HoldInput to the matching ReleaseInput, what is written waits
    // here, in order, and then goes to the process; it is dropped when the
    // process ends. Bytes held are not yet written (BytesWritten).
    void HoldInput();
    void ReleaseInput();
    // Whether a HoldInput is in force (an answer is watched).
    bool InputHeld() const { return mInputHolds > 0; }
    // Interactive mode: the guard the running bash clears its terminal with
    // before each command line it reads; null for another program.
    AnswerGuard* ShellAnswerGuard() const { return mGuarded ? mAnswerGuard.get() : nullptr; }

    // Makes the channel each Execute runs its process on; by default a
    // PtyProcess in interactive mode and a PlainProcess otherwise. Tests
    // put a scripted channel here.
    using ChannelMaker = std::function<std::unique_ptr<ProcessChannel>(ExecuteModes)>;
    void SetChannelMaker(ChannelMaker maker) { mChannelMaker = std::move(maker); }

protected:
    // Raised each time output has arrived; ReadAll takes it.
    virtual void Event_DataAvailable();

private:
    QProcessEnvironment Environment() const;
    QString ResolveProgram(const QString& program, const QProcessEnvironment& env) const;
    void Start(const QString& program, const QStringList& arguments,
               const QProcessEnvironment& env);
    void StartTerminal(const QString& commandLine);
    void StartProcess(const QString& commandLine);
    void Deliver(const QByteArray& bytes);
    void Ended(int exitCode, qint64 session);
    void Flush();
    void HeldKeep(const QByteArray& bytes);
    void DropHeldInput();

    ExecuteModes mMode = Synchronous;
    QString mBackend;
    QString mArguments;
    QString mPathPrefix;
    int mExitCode = 0;
    qint64 mBytesWritten = 0;
    qint64 mUnreadInput = 0;
    int mInputHolds = 0;
    QByteArray mHeldInput;
    // Made for the first bash started, kept for those started again.
    std::unique_ptr<AnswerGuard> mAnswerGuard;
    bool mGuarded = false;

    QStringDecoder mDecoder;
    QString mPending;

    ChannelMaker mChannelMaker;
    std::unique_ptr<ProcessChannel> mChannel;

    // Sessions of ended processes in which something still ran, with what
    // ran in them then; Close ends those that are still theirs.
    struct LeftSession
    {
        qint64 sid = 0;
        QList<SessionReaper::Member> members;
    };
    QList<LeftSession> mLeftSessions;
};
