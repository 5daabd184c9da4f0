/*
 * Runs one program as a child in its own session and process group. Its standard input is a small
 * pre-filled pipe or /dev/null; its stdout and stderr both go to an unlinked temporary file that
 * output() reads back. start forks, then waits on a close-on-exec report pipe that reads
 * end-of-file once exec succeeds, or an errno value when dup2 or exec fails. checkFinished peeks
 * at the exit with waitid WNOWAIT, so the pid stays unreaped for endGroup's group kill; only reap
 * collects it. The destructor ends the group and reaps when a started child was not reaped yet.
 */
#include "voskel3/ChildProcess.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#ifdef __linux__
#include <sys/syscall.h>
#endif

extern char** environ;

namespace voskel3 {

namespace {

// Moves fd above the standard descriptors, close-on-exec.
int highFd(int fd)
{
    // A negative fd (a failed open) passes through. Otherwise the original is always closed, and
    // -1 is returned when no descriptor at 10 or above is free.
    if (fd < 0)
        return fd;
    const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, 10);
    ::close(fd);
    return moved;
}

bool makePipe(int fds[2])
{
    // On failure, whichever end survived the move is closed, so nothing leaks.
    if (::pipe(fds) != 0)
        return false;
    fds[0] = highFd(fds[0]);
    fds[1] = highFd(fds[1]);
    if (fds[0] < 0 || fds[1] < 0) {
        if (fds[0] >= 0)
            ::close(fds[0]);
        if (fds[1] >= 0)
            ::close(fds[1]);
        return false;
    }
    return true;
}

void closeFd(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

// Gives -1 where pidfd_open is missing or fails; waitForExit then falls back to short sleeps.
int openPidFd(pid_t pid)
{
#if defined(__linux__) && defined(SYS_pidfd_open)
    const long fd = ::syscall(SYS_pidfd_open, pid, 0);
    if (fd >= 0) {
        ::fcntl(static_cast<int>(fd), F_SETFD, FD_CLOEXEC);
        return static_cast<int>(fd);
    }
#else
    (void)pid;
#endif
    return -1;
}

// Truncates to whole milliseconds and clamps at 0, which callers take as expired: 3.7 ms left
// gives 3, and 0.4 ms gives 0.
int remainingMs(Clock::time_point deadline)
{
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left <= 0 ? 0 : static_cast<int>(left);
}

// Loops over partial writes and retries EINTR; any other error gives false with errno left from
// write.
bool writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// In the child, between fork and exec: only async-signal-safe calls. All
// descriptors handed in are above 9, so none is overwritten before it is used.
[[noreturn]] void execChild(const char* path, char* const* argv, int inFd, int outFd, int reportFd)
{
    ::setsid();
    // A blocked mask and ignored dispositions would survive execve, so both are reset. Handlers
    // set by the host process would be reset by exec anyway.
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    for (int s = 1; s < NSIG; ++s) {
        if (s != SIGKILL && s != SIGSTOP)
            ::signal(s, SIG_DFL);
    }
    // stdout and stderr share the output file. A dup2 failure is reported through the pipe, like
    // an exec failure, with exit status 127.
    if (::dup2(inFd, 0) < 0 || ::dup2(outFd, 1) < 0 || ::dup2(outFd, 2) < 0) {
        const int e = errno;
        (void)!::write(reportFd, &e, sizeof e);
        ::_exit(127);
    }
#if defined(__linux__) && defined(SYS_close_range)
    // Whatever else the host process has open stays behind at exec.
    constexpr unsigned kCloseRangeCloexec = 1U << 2;
    ::syscall(SYS_close_range, 3U, ~0U, kCloseRangeCloexec);
#endif
    ::execve(path, argv, environ);
    // execve only returns on failure; its errno goes to the parent, which is waiting in start.
    const int e = errno;
    (void)!::write(reportFd, &e, sizeof e);
    ::_exit(127);
}

} // namespace

// Tries each PATH entry in turn, an empty entry meaning the current directory, and returns the
// first regular executable file. PATH "a::b" tries a/name, ./name, b/name. Looping while from <=
// size makes a trailing colon yield one last empty entry. An unset PATH uses /usr/bin:/bin.
std::string findInPath(const std::string& name)
{
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    std::size_t from = 0;
    while (from <= dirs.size()) {
        std::size_t to = dirs.find(':', from);
        if (to == std::string::npos)
            to = dirs.size();
        std::string_view dir = std::string_view(dirs).substr(from, to - from);
        if (dir.empty())
            dir = std::string_view(".");
        std::string candidate(dir);
        candidate.push_back('/');
        candidate.append(name);
        struct stat st = {};
        if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
            ::access(candidate.c_str(), X_OK) == 0)
            return candidate;
        from = to + 1;
    }
    return {};
}

// TMPDIR is used only when it is absolute and names an existing directory. The name is unlinked at
// once, so the file disappears when its last descriptor closes. Gives -1 when mkostemp fails.
int anonymousFile()
{
    std::string dir = "/tmp";
    const char* tmp = std::getenv("TMPDIR");
    struct stat st = {};
    if (tmp && tmp[0] == '/' && ::stat(tmp, &st) == 0 && S_ISDIR(st.st_mode))
        dir = tmp;
    std::string name = dir + "/voskel3-XXXXXX";
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd >= 0)
        ::unlink(name.c_str());
    return fd;
}

ChildProcess::~ChildProcess()
{
    if (mPid > 0 && !mReaped) {
        endGroup();
        reap();
    }
    closeFd(mOutputFd);
    closeFd(mPidFd);
}

// Gives false with mStartError set to an errno value on every failure; nothing is left open then.
bool ChildProcess::start(const std::vector<std::string>& argv,
                         const std::vector<std::string_view>& input)
{
    if (argv.empty()) {
        mStartError = EINVAL;
        return false;
    }
    std::string program = argv.front();
    // A bare name is looked up in PATH; a name containing a slash is used as given.
    if (program.find('/') == std::string::npos) {
        program = findInPath(program);
        if (program.empty()) {
            mStartError = ENOENT;
            return false;
        }
    }

    // The pointers borrow argv's strings, which outlive the fork and exec done inside this call;
    // the trailing null ends the list for execve.
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    // Standard input: the input parts already waiting in a pipe, or /dev/null.
    int inFds[2] = {-1, -1};
    if (!input.empty()) {
        std::size_t total = 0;
        for (std::string_view part : input)
            total += part.size();
        // The whole input is written before fork, while no one reads the pipe, so it must fit in
        // the pipe's buffer; more than 4096 bytes is refused with E2BIG.
        if (total > 4096) {
            mStartError = E2BIG;
            return false;
        }
        if (!makePipe(inFds)) {
            mStartError = errno;
            return false;
        }
        bool written = true;
        for (std::string_view part : input)
            written = written && writeAll(inFds[1], part);
        // errno is captured before closeFd can overwrite it.
        const int writeError = errno;
        // Closing the write end lets the child see end of input after the last part.
        closeFd(inFds[1]);
        if (!written) {
            mStartError = writeError;
            closeFd(inFds[0]);
            return false;
        }
    } else {
        inFds[0] = highFd(::open("/dev/null", O_RDONLY | O_CLOEXEC));
    }

    mOutputFd = highFd(anonymousFile());
    int reportFds[2] = {-1, -1};
    // When errno is 0, EMFILE is reported, so mStartError is never 0 on failure.
    if (inFds[0] < 0 || mOutputFd < 0 || !makePipe(reportFds)) {
        mStartError = errno ? errno : EMFILE;
        closeFd(inFds[0]);
        closeFd(mOutputFd);
        return false;
    }

    const pid_t pid = ::fork();
    if (pid == 0)
        execChild(program.c_str(), args.data(), inFds[0], mOutputFd, reportFds[1]);

    // The report pipe's write end must close in the parent too, or the read below would never see
    // end-of-file.
    const int forkError = errno;
    closeFd(inFds[0]);
    closeFd(reportFds[1]);
    if (pid < 0) {
        mStartError = forkError;
        closeFd(reportFds[0]);
        return false;
    }
    mPid = pid;

    // The report pipe closes at exec; a number on it means exec failed.
    int execError = 0;
    ssize_t n;
    do {
        n = ::read(reportFds[0], &execError, sizeof execError);
    } while (n < 0 && errno == EINTR);
    closeFd(reportFds[0]);
    // Only a complete int counts as a failure report; end-of-file or a short read means exec
    // succeeded. A failed child is reaped at once.
    if (n == static_cast<ssize_t>(sizeof execError)) {
        mStartError = execError;
        int status = 0;
        while (::waitpid(mPid, &status, 0) < 0 && errno == EINTR) {
        }
        mReaped = true;
        mFinished = true;
        return false;
    }
    // Opened only after exec is confirmed; it may be -1.
    mPidFd = openPidFd(mPid);
    return true;
}

std::string ChildProcess::output() const
{
    std::string text;
    if (mOutputFd < 0)
        return text;
    char buffer[4096];
    off_t at = 0;
    while (text.size() < kOutputLimit) {
        // pread at an explicit offset leaves the file position alone. The child's stdout shares
        // that position, so a plain read would move where the child writes. Reads stop at
        // kOutputLimit bytes or end of file, and may run while the child still writes.
        const ssize_t n =
            ::pread(mOutputFd, buffer, std::min(sizeof buffer, kOutputLimit - text.size()), at);
        if (n <= 0)
            break;
        text.append(buffer, static_cast<std::size_t>(n));
        at += n;
    }
    return text;
}

bool ChildProcess::checkFinished()
{
    if (mFinished)
        return true;
    siginfo_t info;
    std::memset(&info, 0, sizeof info);
    // WNOWAIT leaves the child waitable. A waitid error counts as not finished, and with WNOHANG a
    // zero si_pid means the child is still running.
    if (::waitid(P_PID, static_cast<id_t>(mPid), &info, WEXITED | WNOHANG | WNOWAIT) != 0)
        return false;
    if (info.si_pid == 0)
        return false;
    mFinished = true;
    mExited = info.si_code == CLD_EXITED;
    // A child killed by a signal has mExited false and status 0.
    mExitStatus = mExited ? info.si_status : 0;
    return true;
}

bool ChildProcess::waitForExit(Clock::time_point deadline)
{
    if (mPid <= 0)
        return false;
    while (!checkFinished()) {
        const int left = remainingMs(deadline);
        if (left == 0)
            return false;
        // The pidfd turns readable when the child exits; poll's result is not checked, since the
        // loop asks checkFinished again.
        if (mPidFd >= 0) {
            pollfd exit{mPidFd, POLLIN, 0};
            ::poll(&exit, 1, left);
        } else {
            // Without a process descriptor the exit is noticed by looking often.
            ::usleep(static_cast<useconds_t>(std::min(left, 5)) * 1000);
        }
    }
    return true;
}

void ChildProcess::endGroup()
{
    if (mPid <= 0 || mReaped)
        return;
    // setsid made the child's pid its group id, so -mPid reaches the whole group. Each signal gets
    // up to one second for the leader to exit, SIGTERM first, then SIGKILL.
    for (const int signal : {SIGTERM, SIGKILL}) {
        ::kill(-mPid, signal);
        const Clock::time_point until = Clock::now() + std::chrono::milliseconds(1000);
        while (!checkFinished() && remainingMs(until) > 0)
            ::usleep(5000);
        // As long as the leader stays unreaped, its pid cannot be reused as a group id, so this
        // last group kill is still aimed at this child's group.
        if (mFinished && signal == SIGTERM) {
            // The program is gone; what it left in the group is not asked twice.
            ::kill(-mPid, SIGKILL);
            break;
        }
    }
}

void ChildProcess::reap()
{
    // Reaps only a finished child, so the blocking waitpid returns at once. mOutputFd stays open,
    // so output() still works afterwards.
    if (mPid <= 0 || mReaped || !checkFinished())
        return;
    int status = 0;
    while (::waitpid(mPid, &status, 0) < 0 && errno == EINTR) {
    }
    mReaped = true;
    closeFd(mPidFd);
}

} // namespace voskel3
