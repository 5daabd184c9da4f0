#include "platform/ShellProcess.h"

#include "platform/Platform.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSet>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The bytes one read notification takes at most, so that a flood of output
// cannot hold up the event loop.
constexpr qsizetype ReadBudget = 64 * 1024;

QString joinCommand(const QString& command, const QString& parameter)
{
    if (parameter.isEmpty())
        return command;
    if (command.isEmpty() || command.endsWith(QLatin1Char(' ')))
        return command + parameter;
    return command + QLatin1Char(' ') + parameter;
}

struct ProcessEntry
{
    pid_t pid;
    pid_t group;
};

// The live (not yet ended) processes of session sid.
QList<ProcessEntry> sessionMembers(pid_t sid)
{
    QList<ProcessEntry> members;
#ifdef Q_OS_LINUX
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString& name : entries) {
        bool numeric = false;
        const pid_t pid = static_cast<pid_t>(name.toInt(&numeric));
        if (!numeric)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(name));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        // "pid (name) state ppid pgrp session ..."; the name may hold anything.
        const qsizetype close = line.lastIndexOf(')');
        if (close < 0)
            continue;
        const QList<QByteArray> fields = line.mid(close + 2).split(' ');
        if (fields.size() < 4)
            continue;
        if (fields[3].toInt() != sid)
            continue;
        if (fields[0] == "Z" || fields[0] == "X")
            continue;
        members.append({pid, static_cast<pid_t>(fields[2].toInt())});
    }
#else
    if (::kill(sid, 0) == 0)
        members.append({sid, sid});
#endif
    return members;
}

void signalSession(pid_t sid, int sig)
{
    if (sid <= 1)
        return; // never our own group, never everything
    // Only groups seen among the session's live members: a number alone may
    // since have been given to somebody else's group.
    QSet<pid_t> groups;
    for (const ProcessEntry& e : sessionMembers(sid)) {
        groups.insert(e.group);
        ::kill(e.pid, sig);
    }
    for (pid_t g : groups) {
        ::kill(-g, sig);
        if (sig == SIGHUP)
            ::kill(-g, SIGCONT); // a stopped job must run to see the hang-up
    }
}

// Waits up to ms for every process of the session to end; reaped() is asked
// each turn and answers whether the session's leader is gone.
template <typename Reaped> bool waitForSession(pid_t sid, int ms, Reaped reaped)
{
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        const bool leaderGone = reaped();
        if (leaderGone && sessionMembers(sid).isEmpty())
            return true;
        if (clock.elapsed() >= ms)
            return false;
        QThread::msleep(5);
    }
}

} // namespace

ShellProcess::ShellProcess(QObject* parent) : QObject(parent), mDecoder(QStringDecoder::Utf8) {}

ShellProcess::~ShellProcess()
{
    Close();
}

qint64 ShellProcess::PID() const
{
    if (mPid > 0)
        return mPid;
    if (mProcess && mProcess->state() != QProcess::NotRunning)
        return mProcess->processId();
    return 0;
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
    }

    // Everything the child needs is made before the fork: after it, only
    // async-signal-safe calls are allowed.
    std::vector<std::string> argStore;
    argStore.push_back(QFile::encodeName(program).toStdString());
    for (const QString& a : arguments)
        argStore.push_back(a.toLocal8Bit().toStdString());
    std::vector<std::string> envStore;
    for (const QString& e : env.toStringList())
        envStore.push_back(e.toLocal8Bit().toStdString());
    std::vector<char*> argv;
    for (std::string& s : argStore)
        argv.push_back(s.data());
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& s : envStore)
        envp.push_back(s.data());
    envp.push_back(nullptr);

    struct winsize size = {};
    size.ws_row = 24;
    size.ws_col = 80;
    int master = -1;
    const pid_t pid = ::forkpty(&master, nullptr, nullptr, &size);
    if (pid < 0)
        return;
    if (pid == 0) {
        sigset_t all;
        sigemptyset(&all);
        sigprocmask(SIG_SETMASK, &all, nullptr);
        struct sigaction dfl = {};
        dfl.sa_handler = SIG_DFL;
        for (int sig = 1; sig < NSIG; ++sig)
            sigaction(sig, &dfl, nullptr);
        ::close_range(3, ~0U, 0);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }

    ::fcntl(master, F_SETFD, FD_CLOEXEC);
    ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
    mMaster = master;
    mPid = pid;
    mReadNotifier = std::make_unique<QSocketNotifier>(master, QSocketNotifier::Read);
    connect(mReadNotifier.get(), &QSocketNotifier::activated, this, [this] { ReadTerminal(); });
    mWriteNotifier = std::make_unique<QSocketNotifier>(master, QSocketNotifier::Write);
    mWriteNotifier->setEnabled(false);
    connect(mWriteNotifier.get(), &QSocketNotifier::activated, this, [this] { FlushWrites(); });
}

void ShellProcess::ReadTerminal()
{
    if (mMaster < 0)
        return;
    QByteArray bytes;
    char buffer[65536];
    while (bytes.size() < ReadBudget) {
        const ssize_t n = ::read(mMaster, buffer, sizeof buffer);
        if (n > 0) {
            bytes.append(buffer, n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno == EAGAIN)
            break;
        // End of file or EIO: no process holds the terminal any more.
        if (mReadNotifier)
            mReadNotifier->setEnabled(false);
        break;
    }
    Deliver(bytes);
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

void ShellProcess::FlushWrites()
{
    while (mMaster >= 0 && !mWriteBuffer.isEmpty()) {
        const ssize_t n =
            ::write(mMaster, mWriteBuffer.constData(), static_cast<size_t>(mWriteBuffer.size()));
        if (n > 0) {
            mWriteBuffer.remove(0, n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno == EAGAIN) {
            if (mWriteNotifier)
                mWriteNotifier->setEnabled(true);
            return;
        }
        mWriteBuffer.clear(); // the terminal is gone
    }
    if (mWriteNotifier)
        mWriteNotifier->setEnabled(false);
}

// Collects the terminal's process when it has ended (waiting for it when
// wait is true); answers whether it is gone.
bool ShellProcess::ReapTerminal(bool wait)
{
    if (mPid <= 0)
        return true;
    int status = 0;
    const pid_t r = ::waitpid(static_cast<pid_t>(mPid), &status, wait ? 0 : WNOHANG);
    if (r == 0)
        return false;
    if (r < 0 && errno == EINTR)
        return false;
    if (r == static_cast<pid_t>(mPid))
        mExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    else
        mExitCode = -1; // not our child any more (ECHILD)
    NoteLeftovers(mPid);
    mPid = 0;
    // What it printed last is still in the terminal.
    ReadTerminal();
    ReleaseTerminal();
    return true;
}

void ShellProcess::ReleaseTerminal()
{
    mReadNotifier.reset();
    mWriteNotifier.reset();
    mWriteBuffer.clear();
    if (mMaster >= 0)
        ::close(mMaster);
    mMaster = -1;
    // A character cut off by the end of the output is not completed later.
    const QString rest = mDecoder.decode(QByteArray());
    if (!rest.isEmpty()) {
        mPending += rest;
        Event_DataAvailable();
    }
}

// ---- synchronous and asynchronous modes: a plain process

void ShellProcess::StartProcess(const QString& commandLine)
{
    mProcess = std::make_unique<QProcess>();
    QProcess* process = mProcess.get();
    const QProcessEnvironment env = Environment();
    const QString backend = mBackend.isEmpty() ? QStringLiteral("/bin/sh") : mBackend;
    const QString program = ResolveProgram(backend, env);
    QStringList arguments;
    if (!mArguments.isEmpty())
        arguments += QProcess::splitCommand(mArguments);
    arguments << QStringLiteral("-c") << commandLine;

    process->setProcessEnvironment(env);
    process->setProcessChannelMode(QProcess::MergedChannels);
    process->setChildProcessModifier([] { ::setsid(); });
    process->setProgram(program.isEmpty() ? backend : program);
    process->setArguments(arguments);
    connect(process, &QProcess::readyRead, this, [this, process] { Deliver(process->readAll()); });
    connect(process, &QProcess::finished, this, [this, process](int code, QProcess::ExitStatus st) {
        mExitCode = st == QProcess::NormalExit ? code : -1;
        NoteLeftovers(mProcessSid);
        Deliver(process->readAll());
    });
    process->start(QIODevice::ReadWrite);
    mProcessSid = process->processId(); // the child makes itself a session leader
    if (mMode == Synchronous) {
        process->waitForFinished(-1);
        Deliver(process->readAll());
    }
}

// ---- common operations

QString ShellProcess::ReadAll()
{
    QString text;
    text.swap(mPending);
    return text;
}

void ShellProcess::Write(const QString& text)
{
    if (mMaster >= 0) {
        mWriteBuffer += text.toUtf8();
        FlushWrites();
    } else if (mProcess && mProcess->state() == QProcess::Running) {
        mProcess->write(text.toUtf8());
    }
}

void ShellProcess::WriteLine(const QString& text)
{
    Write(text + LineEnd());
}

void ShellProcess::Poll()
{
    if (mMaster >= 0) {
        ReadTerminal();
        ReapTerminal(false);
    } else if (mProcess && mProcess->state() != QProcess::NotRunning) {
        mProcess->waitForReadyRead(0);
        mProcess->waitForFinished(0);
    }
}

bool ShellProcess::IsRunning()
{
    if (mPid > 0)
        return !ReapTerminal(false);
    if (mProcess) {
        if (mProcess->state() != QProcess::NotRunning)
            mProcess->waitForFinished(0);
        return mProcess->state() != QProcess::NotRunning;
    }
    return false;
}

bool ShellProcess::WaitForEnd(int ms)
{
    if (!mProcess || mProcess->state() == QProcess::NotRunning)
        return true;
    return mProcess->waitForFinished(ms) || mProcess->state() == QProcess::NotRunning;
}

void ShellProcess::Close()
{
    if (mPid > 0) {
        EndSession(static_cast<pid_t>(mPid), [this] { return ReapTerminal(false); });
        if (mPid > 0) {
            // Still not collected (stuck in the kernel): give up on it.
            mPid = 0;
            ReleaseTerminal();
        }
    }
    if (mMaster >= 0)
        ReleaseTerminal();

    if (mProcess) {
        if (mProcess->state() != QProcess::NotRunning) {
            QProcess* process = mProcess.get();
            if (mProcessSid > 1) {
                EndSession(static_cast<pid_t>(mProcessSid), [process] {
                    return process->state() == QProcess::NotRunning || process->waitForFinished(0);
                });
            } else {
                process->kill();
            }
            process->waitForFinished(1000);
        }
        mProcess->disconnect(this);
        mProcess.reset();
    }

    // What earlier processes left running when they ended.
    const QList<qint64> left = std::exchange(mLeftSessions, {});
    for (qint64 sid : left)
        EndSession(static_cast<pid_t>(sid), [] { return true; });
}

template <typename Reaped> void ShellProcess::EndSession(pid_t sid, Reaped reaped)
{
    signalSession(sid, SIGHUP);
    if (!waitForSession(sid, HangUpGraceMs, reaped)) {
        signalSession(sid, SIGKILL);
        waitForSession(sid, 2000, reaped);
    }
}

void ShellProcess::NoteLeftovers(qint64 sid)
{
    if (sid > 1 && !mLeftSessions.contains(sid) &&
        !sessionMembers(static_cast<pid_t>(sid)).isEmpty())
        mLeftSessions.append(sid);
}

void ShellProcess::Event_DataAvailable() {}
