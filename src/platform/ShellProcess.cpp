#include "platform/ShellProcess.h"

#include "platform/PlainProcess.h"
#include "platform/Platform.h"
#include "platform/ProcStat.h"
#include "platform/ProcessChannel.h"
#include "platform/PtyProcess.h"
#include "platform/SecretWipe.h"
#include "platform/SessionReaper.h"

#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>

#include <algorithm>
#include <csignal>
#include <utility>

namespace {

QString joinCommand(const QString& command, const QString& parameter)
{
    if (parameter.isEmpty())
        return command;
    if (command.isEmpty() || command.endsWith(QLatin1Char(' ')))
        return command + parameter;
    return command + QLatin1Char(' ') + parameter;
}

} // namespace

ShellProcess::ShellProcess(QObject* parent) : QObject(parent), mDecoder(QStringDecoder::Utf8) {}

ShellProcess::~ShellProcess()
{
    Close();
}

qint64 ShellProcess::PID() const
{
    return mChannel ? mChannel->Pid() : 0;
}

qint64 ShellProcess::ForegroundProcessGroup() const
{
    return mChannel ? mChannel->ForegroundGroup() : 0;
}

bool ShellProcess::TerminalReadsHiddenLine() const
{
    return mChannel && mChannel->ReadsHiddenLine();
}

TerminalReaders::Reader ShellProcess::ForegroundReading() const
{
    return mChannel ? mChannel->ForegroundReading() : TerminalReaders::Reader::Nobody;
}

void ShellProcess::DiscardUnreadInput()
{
    if (mChannel)
        mChannel->DiscardUnreadInput();
}

namespace {
constexpr quint64 interruptBit = quint64(1) << (SIGINT - 1);
}

// The shell is sent the signal itself rather than the terminal's interrupt
// character: the line editor's quoted insert turns the terminal's signal keys
// off and would take the character as text, and the terminal hands written
// bytes on later, so there would be no telling when the shell has taken it.
ShellProcess::LineDiscard ShellProcess::DiscardShellLine()
{
    const qint64 shell = PID();
    if (mMode != Interactive || shell <= 0 || ForegroundProcessGroup() == 0)
        return LineDiscard::Never;
    if (ForegroundProcessGroup() != shell)
        return LineDiscard::Busy;
    const ProcStat::SignalSets signalSets = ProcStat::Signals(shell);
    if (!signalSets.known || (signalSets.ignored & interruptBit))
        return LineDiscard::Never;
    if (!(signalSets.caught & interruptBit))
        return LineDiscard::NotNow;
    if (!ShellAtPrompt())
        return LineDiscard::Busy;
    DiscardUnreadInput();
    return ::kill(static_cast<pid_t>(shell), SIGINT) == 0 ? LineDiscard::Sent : LineDiscard::Never;
}

// bash waits for a key in select, with the terminal set by its line editor;
// without a line editor (set +o emacs +o vi) it reads its command lines
// itself, 1024 bytes at a time, where its read builtin asks for one byte or
// for 4096. Anything else is a command at work: a builtin that reads the
// terminal, a loop, a function, a wait for a job.
bool ShellProcess::ShellAtPrompt() const
{
    constexpr qulonglong OwnLineRead = 1024;
    const qint64 shell = PID();
    if (mMode != Interactive || !mChannel || shell <= 0 || ForegroundProcessGroup() != shell)
        return false;
    const TerminalReaders::Wait wait = mChannel->ProcessWait();
    switch (wait.kind) {
    case TerminalReaders::Wait::Select:
        return mChannel->LineEditorModes();
    case TerminalReaders::Wait::Read:
        return wait.count == OwnLineRead && !mChannel->LineEditorModes();
    case TerminalReaders::Wait::Other:
        break;
    }
    return false;
}

bool ShellProcess::ShellLineDiscarded() const
{
    const qint64 shell = PID();
    if (shell <= 0 || ForegroundProcessGroup() != shell)
        return false;
    // Once the signal has been taken, the shell throws the line away before
    // it reads again; asleep, it waits for its next line.
    const ProcStat::SignalSets signalSets = ProcStat::Signals(shell);
    const QList<QByteArray> stat = ProcStat::Fields(shell);
    return signalSets.known && !(signalSets.pending & interruptBit) && !stat.isEmpty() &&
           stat.first() == "S";
}

QProcessEnvironment ShellProcess::Environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (Platform::isInstalled() && Platform::get().folders) {
        const QString home = Platform::get().folders->homeFolder();
        if (!home.isEmpty())
            env.insert(QStringLiteral("HOME"), home);
    }
    if (!mPathPrefix.isEmpty()) {
        const QString path = env.value(QStringLiteral("PATH"));
        env.insert(QStringLiteral("PATH"),
                   path.isEmpty() ? mPathPrefix : mPathPrefix + QLatin1Char(':') + path);
    }
    // Output is read as UTF-8; a locale that says nothing about the character
    // set would make programs print other bytes.
    if (env.value(QStringLiteral("LC_ALL")).isEmpty() &&
        env.value(QStringLiteral("LC_CTYPE")).isEmpty() &&
        env.value(QStringLiteral("LANG")).isEmpty())
        env.insert(QStringLiteral("LC_CTYPE"), QStringLiteral("C.UTF-8"));
    return env;
}

QString ShellProcess::ResolveProgram(const QString& program, const QProcessEnvironment& env) const
{
    if (program.contains(QLatin1Char('/')))
        return QFileInfo(program).isExecutable() ? program : QString();
    const QStringList paths =
        env.value(QStringLiteral("PATH")).split(QLatin1Char(':'), Qt::SkipEmptyParts);
    return QStandardPaths::findExecutable(program, paths);
}

void ShellProcess::Execute(const QString& command)
{
    Execute(command, QString());
}

void ShellProcess::Execute(const QString& command, const QString& parameter)
{
    if (IsRunning())
        return;
    const QString line = joinCommand(command, parameter);
    mDecoder = QStringDecoder(QStringDecoder::Utf8);
    mBytesWritten = 0;
    mUnreadInput = 0;
    mGuarded = false;
    DropHeldInput(); // it was meant for the process that ended
    if (mMode == Interactive)
        StartTerminal(line);
    else
        StartProcess(line);
}

// ---- interactive mode: a pseudo-terminal

void ShellProcess::StartTerminal(const QString& commandLine)
{
    QStringList words = QProcess::splitCommand(commandLine);
    if (!mArguments.isEmpty())
        words += QProcess::splitCommand(mArguments);
    if (words.isEmpty())
        return;

    QProcessEnvironment env = Environment();
    env.insert(QStringLiteral("TERM"), QStringLiteral("xterm-256color"));
    const QString program = ResolveProgram(words.first(), env);
    if (program.isEmpty())
        return;

    QStringList arguments = words.mid(1);
    if (QFileInfo(program).fileName() == QLatin1String("bash")) {
        // No start-up files, and no history in memory or on disk: what is
        // typed into this shell (passwords among it) is never stored.
        arguments = QStringList{QStringLiteral("--norc"), QStringLiteral("--noprofile"),
                                QStringLiteral("+o"), QStringLiteral("history")} +
                    arguments;
        if (!arguments.contains(QLatin1String("-i")))
            arguments << QStringLiteral("-i");
        env.insert(QStringLiteral("HISTFILE"), QString());
        env.insert(QStringLiteral("HISTSIZE"), QStringLiteral("0"));
        env.insert(QStringLiteral("HISTFILESIZE"), QStringLiteral("0"));
        // What a password answer leaves in the terminal is read away before
        // the shell reads its next command line.
        if (!mAnswerGuard)
            mAnswerGuard = std::make_unique<AnswerGuard>();
        const QString hook = mAnswerGuard->PromptCommand(program);
        if (!hook.isEmpty()) {
            env.insert(QStringLiteral("PROMPT_COMMAND"), hook);
            mGuarded = true;
        }
    }

    Start(program, arguments, env);
}

void ShellProcess::Start(const QString& program, const QStringList& arguments,
                         const QProcessEnvironment& env)
{
    if (mChannel)
        mChannel->Close();
    mChannel = mChannelMaker          ? mChannelMaker(mMode)
               : mMode == Interactive ? std::unique_ptr<ProcessChannel>(new PtyProcess)
                                      : std::unique_ptr<ProcessChannel>(new PlainProcess);
    ProcessChannel* channel = mChannel.get();
    connect(channel, &ProcessChannel::bytesArrived, this, &ShellProcess::Deliver);
    connect(channel, &ProcessChannel::ended, this, &ShellProcess::Ended);
    if (!channel->Start(program, arguments, env))
        mChannel.reset();
}

void ShellProcess::Deliver(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return;
    const QString text = mDecoder.decode(bytes);
    if (text.isEmpty())
        return; // only the start of a character so far
    mPending += text;
    Event_DataAvailable();
}

void ShellProcess::Ended(int exitCode, qint64 session)
{
    mExitCode = exitCode;
    if (mChannel)
        mUnreadInput = mChannel->UnreadInput();
    if (session > 1) {
        QList<SessionReaper::Member> members = SessionReaper::LiveMembers(session);
        const auto known =
            std::find_if(mLeftSessions.begin(), mLeftSessions.end(),
                         [session](const LeftSession& left) { return left.sid == session; });
        // A number seen before names this session now: whoever held it
        // earlier has gone (the members seen now include any who stayed).
        if (known != mLeftSessions.end())
            mLeftSessions.erase(known);
        if (!members.isEmpty())
            mLeftSessions.append({session, std::move(members)});
    }
    Flush();
}

// A character cut off by the end of the output is not completed later.
void ShellProcess::Flush()
{
    const QString rest = mDecoder.decode(QByteArray());
    if (!rest.isEmpty()) {
        mPending += rest;
        Event_DataAvailable();
    }
}

// ---- synchronous and asynchronous modes: a plain process

void ShellProcess::StartProcess(const QString& commandLine)
{
    const QProcessEnvironment env = Environment();
    const QString backend = mBackend.isEmpty() ? QStringLiteral("/bin/sh") : mBackend;
    const QString program = ResolveProgram(backend, env);
    QStringList arguments;
    if (!mArguments.isEmpty())
        arguments += QProcess::splitCommand(mArguments);
    arguments << QStringLiteral("-c") << commandLine;
    Start(program.isEmpty() ? backend : program, arguments, env);
    if (mChannel && mMode == Synchronous)
        mChannel->WaitForEnd();
}

// ---- common operations

qint64 ShellProcess::UnreadInput() const
{
    return mChannel && mChannel->Pid() > 0 ? mChannel->UnreadInput() : mUnreadInput;
}

QString ShellProcess::ReadAll()
{
    QString text;
    text.swap(mPending);
    return text;
}

void ShellProcess::Write(const QString& text)
{
    if (!mChannel || !mChannel->IsRunning())
        return;
    QByteArray bytes = text.toUtf8();
    if (mInputHolds > 0) {
        HeldKeep(bytes);
    } else {
        mBytesWritten += bytes.size();
        mChannel->Write(bytes);
    }
    SecretWipe::wipe(bytes);
}

void ShellProcess::HoldInput()
{
    ++mInputHolds;
}

void ShellProcess::ReleaseInput()
{
    if (mInputHolds == 0 || --mInputHolds > 0)
        return;
    if (!mHeldInput.isEmpty() && mChannel && mChannel->IsRunning()) {
        mBytesWritten += mHeldInput.size();
        mChannel->Write(mHeldInput);
    }
    DropHeldInput();
}

// What waits may be typed keys of a password: it is wiped as it goes.
void ShellProcess::HeldKeep(const QByteArray& bytes)
{
    SecretWipe::append(mHeldInput, bytes.constData(), bytes.size());
}

void ShellProcess::DropHeldInput()
{
    SecretWipe::wipe(mHeldInput);
}

void ShellProcess::WriteLine(const QString& text)
{
    QString line = text + LineEnd();
    Write(line);
    SecretWipe::wipe(line);
}

void ShellProcess::Poll()
{
    if (mChannel)
        mChannel->Poll();
}

bool ShellProcess::IsRunning()
{
    return mChannel && mChannel->IsRunning();
}

void ShellProcess::Close()
{
    DropHeldInput();
    if (mChannel) {
        mChannel->Close();
        mChannel.reset();
    }
    // What earlier processes left running when they ended.
    const QList<LeftSession> left = std::exchange(mLeftSessions, {});
    for (const LeftSession& session : left) {
        if (SessionReaper::StillHeldBy(session.sid, session.members))
            SessionReaper::End(session.sid);
    }
}

void ShellProcess::Event_DataAvailable() {}
