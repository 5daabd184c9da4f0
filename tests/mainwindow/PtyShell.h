/*
 * Runs one program on a pseudo-terminal made by forkpty and talks to it only through the master
 * descriptor mFd. type writes bytes, waitFor reads into mOutput until a marker shows up, and run
 * combines them with a fresh numbered marker per call. start must succeed before the other calls;
 * stop kills and reaps the child and closes mFd, and the destructor calls it too. Copying is
 * disabled because the object owns the process and the descriptor.
 */
#pragma once
// An interactive shell on a pseudo-terminal, for tests: what is typed reaches
// the shell as from a keyboard, with line editing and history expansion on.

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>
#include <QStringList>

#include <csignal>
#include <cstdlib>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

class PtyShell
{
public:
    PtyShell() = default;
    PtyShell(const PtyShell&) = delete;
    PtyShell& operator=(const PtyShell&) = delete;
    ~PtyShell() { stop(); }

    // Starts program with arguments in folder, with exactly the given
    // environment ("NAME=value" entries).
    bool start(const QString& program, const QStringList& arguments, const QString& folder,
               const QStringList& environment)
    {
        // Every string is converted into store first, and the raw pointers for argv and envp are
        // taken only once store is complete; the first argc entries become argv. Example: a
        // program, two arguments and three variables give argc 3, so argv holds three pointers and
        // envp three, each ended by a null.
        std::vector<QByteArray> store;
        store.push_back(program.toLocal8Bit());
        for (const QString& a : arguments)
            store.push_back(a.toLocal8Bit());
        const std::size_t argc = store.size();
        for (const QString& e : environment)
            store.push_back(e.toLocal8Bit());
        // Converted before forking, so the child only calls chdir, execve and _exit.
        const QByteArray dir = folder.toLocal8Bit();
        std::vector<char*> argv, envp;
        for (std::size_t i = 0; i < store.size(); ++i)
            (i < argc ? argv : envp).push_back(store[i].data());
        argv.push_back(nullptr);
        envp.push_back(nullptr);

        struct winsize size = {};
        size.ws_row = 50;
        size.ws_col = 400;
        // Returns the child's pid in the parent with mFd set to the master side, 0 in the child
        // whose standard streams are the terminal, and -1 on failure.
        mPid = forkpty(&mFd, nullptr, nullptr, &size);
        if (mPid < 0)
            return false;
        if (mPid == 0) {
            // Exit code 126 means the folder could not be entered, 127 that execve returned, which
            // it does only on failure.
            if (::chdir(dir.constData()) != 0)
                ::_exit(126);
            ::execve(argv[0], argv.data(), envp.data());
            ::_exit(127);
        }
        return true;
    }

    void type(const QByteArray& text)
    {
        const char* p = text.constData();
        qsizetype left = text.size();
        // write may take fewer bytes than asked, so the loop advances past what was written; an
        // error or zero-byte write stops it and the rest is never sent.
        while (left > 0) {
            const ssize_t n = ::write(mFd, p, std::size_t(left));
            if (n <= 0)
                return;
            p += n;
            left -= n;
        }
    }

    // Reads output until it contains marker (true) or timeoutMs passed.
    bool waitFor(const QByteArray& marker, int timeoutMs)
    {
        QElapsedTimer clock;
        clock.start();
        // Reads accumulate, so a marker split across two reads is still found; earlier text
        // already in mOutput counts too.
        while (!mOutput.contains(marker)) {
            const qint64 left = timeoutMs - clock.elapsed();
            if (left <= 0)
                return false;
            struct pollfd p = {mFd, POLLIN, 0};
            // A poll timeout or error only leads back to the time check; a read of zero or less,
            // as when the child has gone, ends with false.
            if (::poll(&p, 1, int(left)) <= 0)
                continue;
            char buffer[4096];
            const ssize_t n = ::read(mFd, buffer, sizeof buffer);
            if (n <= 0)
                return false;
            mOutput.append(buffer, n);
        }
        return true;
    }

    // Types text, then a command that prints a marker, and waits for the marker.
    bool run(const QByteArray& text, int timeoutMs = 15000)
    {
        // For round 3 the marker is QM_DONE_3 while the typed command is echo QM_DONE_$((3+0)), so
        // the terminal's echo of the typed line never matches; only the shell's evaluated output
        // does.
        const QByteArray marker = "QM_DONE_" + QByteArray::number(++mRound);
        mOutput.clear();
        type(text);
        type("echo QM_DONE_$((" + QByteArray::number(mRound) + "+0))\n");
        return waitFor(marker, timeoutMs);
    }

    const QByteArray& output() const { return mOutput; }

    void stop()
    {
        // SIGKILL and waitpid reap the child; resetting both fields to -1 makes a later stop, such
        // as the destructor's, do nothing.
        if (mPid > 0) {
            ::kill(mPid, SIGKILL);
            ::waitpid(mPid, nullptr, 0);
            mPid = -1;
        }
        if (mFd >= 0) {
            ::close(mFd);
            mFd = -1;
        }
    }

private:
    pid_t mPid = -1;
    int mFd = -1;
    // Counts run calls, so each round waits for its own marker.
    int mRound = 0;
    QByteArray mOutput;
};
