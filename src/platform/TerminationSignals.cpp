/*
 * Turns SIGTERM, SIGHUP and SIGINT into received() emissions on the thread that built the watcher.
 * The handler writes each signal's number as one byte to a non-blocking pipe, and a socket
 * notifier on the reading end calls ReadPending, which drains the pipe. The write end and the
 * owning process id sit in file-level statics, because the handler can reach nothing else. The
 * constructor sets them before installing the handlers; the destructor restores the earlier
 * handlers before clearing the write end and closing the pipe.
 */
#include "platform/TerminationSignals.h"

#include <QSocketNotifier>

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace {

// The pipe's writing end and the process whose handler may write to it (a
// child between fork and exec runs the handler too, and must not).
volatile sig_atomic_t sWriteEnd = -1;
volatile pid_t sOwner = 0;

extern "C" void onTerminationSignal(int signalNumber)
{
    // errno is saved and put back because write may change it, and the interrupted code may be
    // about to read errno.
    const int savedErrno = errno;
    if (::getpid() == sOwner && sWriteEnd >= 0) {
        const unsigned char number = static_cast<unsigned char>(signalNumber);
        // Non-blocking: with the pipe full, enough is waiting already.
        [[maybe_unused]] const ssize_t written = ::write(sWriteEnd, &number, 1);
    }
    errno = savedErrno;
}

} // namespace

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent)
{
    // When another watcher already holds the pipe, or pipe2 fails, nothing is installed and
    // mWatching stays false, so the destructor restores no handlers.
    if (sWriteEnd >= 0 || ::pipe2(mPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    mNotifier = new QSocketNotifier(mPipe[0], QSocketNotifier::Read, this);
    connect(mNotifier, &QSocketNotifier::activated, this, &TerminationSignals::ReadPending);
    // Owner and write end are set before any sigaction, so a signal arriving right after
    // installation finds them ready.
    sOwner = ::getpid();
    sWriteEnd = mPipe[1];

    struct sigaction action = {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART lets system calls interrupted elsewhere resume instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    // Each earlier disposition is saved in mPrevious at the same index as its signal in Watched.
    for (std::size_t i = 0; i < std::size(Watched); ++i)
        ::sigaction(Watched[i], &action, &mPrevious[i]);
    mWatching = true;
}

TerminationSignals::~TerminationSignals()
{
    if (mWatching) {
        for (std::size_t i = 0; i < std::size(Watched); ++i)
            ::sigaction(Watched[i], &mPrevious[i], nullptr);
        sWriteEnd = -1;
    }
    for (int fd : mPipe) {
        if (fd >= 0)
            ::close(fd);
    }
}

// Reads 64 bytes at a time until read gives 0 or an error (EAGAIN once the non-blocking pipe is
// empty), retrying on EINTR; three queued signals give three bytes and three emissions.
void TerminationSignals::ReadPending()
{
    unsigned char numbers[64];
    for (;;) {
        const ssize_t n = ::read(mPipe[0], numbers, sizeof numbers);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        for (ssize_t i = 0; i < n; ++i)
            emit received(numbers[i]);
    }
}
