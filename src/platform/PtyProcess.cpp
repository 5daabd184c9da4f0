#include "platform/PtyProcess.h"

#include "platform/SecretWipe.h"
#include "platform/SessionReaper.h"

#include <QFile>
#include <QSocketNotifier>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace {
// The bytes one read notification takes at most, so that a flood of output
// cannot hold up the event loop.
constexpr qsizetype ReadBudget = 64 * 1024;

// The bytes on the terminal's program side that its reader has not taken.
// The terminal hands what was written to its line discipline later, from a
// work queue; polling the program side waits for that hand-over when nothing
// is there to be read yet, so that then the count holds everything written
// so far (with input waiting already, bytes written since may still be on
// their way).
bool unreadOnTerminal(int slave, int& unread)
{
    struct pollfd settle = {slave, POLLIN, 0};
    ::poll(&settle, 1, 0);
    return ::ioctl(slave, FIONREAD, &unread) == 0;
}
} // namespace

PtyProcess::PtyProcess(QObject* parent) : ProcessChannel(parent) {}

PtyProcess::~PtyProcess()
{
    Close();
}

bool PtyProcess::Start(const QString& program, const QStringList& arguments,
                       const QProcessEnvironment& env)
{
    if (mPid > 0)
        return false;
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
    int slave = -1;
    if (::openpty(&master, &slave, nullptr, nullptr, &size) < 0)
        return false;
    ::fcntl(master, F_SETFD, FD_CLOEXEC);
    ::fcntl(slave, F_SETFD, FD_CLOEXEC);
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(master);
        ::close(slave);
        return false;
    }
    if (pid == 0) {
        ::setsid();
        ::ioctl(slave, TIOCSCTTY, 0);
        ::dup2(slave, 0);
        ::dup2(slave, 1);
        ::dup2(slave, 2);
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

    ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
    mMaster = master;
    mSlave = slave;
    mPid = pid;
    mUnread = 0;
    mReadNotifier = std::make_unique<QSocketNotifier>(master, QSocketNotifier::Read);
    connect(mReadNotifier.get(), &QSocketNotifier::activated, this, [this] { Read(); });
    mWriteNotifier = std::make_unique<QSocketNotifier>(master, QSocketNotifier::Write);
    mWriteNotifier->setEnabled(false);
    connect(mWriteNotifier.get(), &QSocketNotifier::activated, this, [this] { FlushWrites(); });
    return true;
}

void PtyProcess::Read()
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
        // End of file or EIO: the terminal is gone.
        if (mReadNotifier)
            mReadNotifier->setEnabled(false);
        break;
    }
    if (!bytes.isEmpty())
        emit bytesArrived(bytes);
}

void PtyProcess::Write(const QByteArray& bytes)
{
    if (mMaster < 0 || bytes.isEmpty())
        return;
    qsizetype taken = 0;
    if (mWriteBuffer.isEmpty()) {
        // Straight from the caller's bytes: no copy is made of what the
        // terminal takes at once.
        while (taken < bytes.size()) {
            const ssize_t n = ::write(mMaster, bytes.constData() + taken,
                                      static_cast<size_t>(bytes.size() - taken));
            if (n > 0) {
                taken += n;
                continue;
            }
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 && errno == EAGAIN)
                break;
            return; // the terminal is gone
        }
        if (taken == bytes.size())
            return;
    }
    Keep(bytes.constData() + taken, bytes.size() - taken);
    FlushWrites();
}

// The buffer may hold passwords: every byte it lets go of is wiped.
void PtyProcess::Keep(const char* bytes, qsizetype size)
{
    SecretWipe::append(mWriteBuffer, bytes, size);
}

void PtyProcess::Consume(qsizetype size)
{
    char* data = mWriteBuffer.data();
    const qsizetype rest = mWriteBuffer.size() - size;
    std::memmove(data, data + size, static_cast<size_t>(rest));
    SecretWipe::wipe(data + rest, static_cast<std::size_t>(size));
    mWriteBuffer.truncate(rest);
}

void PtyProcess::WipeBuffer()
{
    if (!mWriteBuffer.isEmpty())
        SecretWipe::wipe(mWriteBuffer.data(), static_cast<std::size_t>(mWriteBuffer.size()));
    mWriteBuffer.truncate(0);
}

void PtyProcess::FlushWrites()
{
    while (mMaster >= 0 && !mWriteBuffer.isEmpty()) {
        const ssize_t n =
            ::write(mMaster, mWriteBuffer.constData(), static_cast<size_t>(mWriteBuffer.size()));
        if (n > 0) {
            Consume(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno == EAGAIN) {
            if (mWriteNotifier)
                mWriteNotifier->setEnabled(true);
            return;
        }
        WipeBuffer(); // the terminal is gone
    }
    if (mWriteNotifier)
        mWriteNotifier->setEnabled(false);
}

// Collects the process when it has ended; answers whether it is gone.
bool PtyProcess::Reap()
{
    if (mPid <= 0)
        return true;
    int status = 0;
    const pid_t r = ::waitpid(static_cast<pid_t>(mPid), &status, WNOHANG);
    if (r == 0 || (r < 0 && errno == EINTR))
        return false;
    const int code = r == static_cast<pid_t>(mPid) && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    const qint64 session = mPid;
    mPid = 0;
    // What it printed last is still in the terminal, and what it never read.
    Read();
    int unread = 0;
    if (mSlave >= 0 && unreadOnTerminal(mSlave, unread))
        mUnread = unread + mWriteBuffer.size();
    Release();
    emit ended(code, session);
    return true;
}

void PtyProcess::Release()
{
    mReadNotifier.reset();
    mWriteNotifier.reset();
    WipeBuffer();
    if (mMaster >= 0)
        ::close(mMaster);
    if (mSlave >= 0)
        ::close(mSlave);
    mMaster = -1;
    mSlave = -1;
}

qint64 PtyProcess::UnreadInput() const
{
    int unread = 0;
    if (mPid > 0 && mSlave >= 0 && unreadOnTerminal(mSlave, unread))
        return unread + mWriteBuffer.size();
    return mUnread;
}

void PtyProcess::DiscardUnreadInput()
{
    WipeBuffer();
    if (mSlave >= 0)
        ::tcflush(mSlave, TCIFLUSH);
}

void PtyProcess::Poll()
{
    Read();
    Reap();
}

bool PtyProcess::IsRunning()
{
    return !Reap();
}

void PtyProcess::Close()
{
    if (mPid > 0 && !Reap()) {
        Read();
        const pid_t pid = static_cast<pid_t>(mPid);
        mPid = 0;
        Release();
        SessionReaper::End(pid, [pid] {
            int status = 0;
            const pid_t r = ::waitpid(pid, &status, WNOHANG);
            return r == pid || (r < 0 && errno == ECHILD);
        });
        emit ended(-1, 0);
    }
    Release();
}

qint64 PtyProcess::ForegroundGroup() const
{
    if (mMaster < 0)
        return 0;
    const pid_t group = ::tcgetpgrp(mMaster);
    return group > 0 ? group : 0;
}

bool PtyProcess::ReadsHiddenLine() const
{
    // On Linux the master answers with the settings of the terminal's
    // program side.
    struct termios modes = {};
    if (mMaster < 0 || ::tcgetattr(mMaster, &modes) != 0)
        return false;
    return !(modes.c_lflag & ECHO) && (modes.c_lflag & ICANON);
}

bool PtyProcess::LineEditorModes() const
{
    struct termios modes = {};
    if (mMaster < 0 || ::tcgetattr(mMaster, &modes) != 0)
        return false;
    return !(modes.c_lflag & (ICANON | ECHO)) && !(modes.c_iflag & ICRNL);
}

TerminalReaders::Wait PtyProcess::ProcessWait() const
{
    struct stat terminal = {};
    if (mPid <= 0 || mSlave < 0 || ::fstat(mSlave, &terminal) != 0)
        return {};
    return TerminalReaders::MainThreadWait(mPid, terminal.st_rdev);
}

TerminalReaders::Reader PtyProcess::ForegroundReading() const
{
    struct stat terminal = {};
    const qint64 group = ForegroundGroup();
    if (group <= 0 || mSlave < 0 || ::fstat(mSlave, &terminal) != 0)
        return TerminalReaders::Reader::Nobody;
    return TerminalReaders::GroupReading(group, terminal.st_rdev);
}
