#pragma once
// One outside program, started directly (no shell) in a session and process
// group of its own, waited for up to a deadline and ended, group and all,
// when that passes. Its output and error output go to a file without a name,
// read once it has ended: processes it leaves behind may go on writing there
// without ever blocking, and nothing waits for them to close it.

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

namespace voskel3 {

using Clock = std::chrono::steady_clock;

class ChildProcess
{
public:
    ChildProcess() = default;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    // Ends whatever is still running of the group and reaps the program.
    ~ChildProcess();

    // Starts argv[0] with the arguments argv[1...]. A program name without "/"
    // is looked up in PATH. The input parts are put on the program's standard
    // input, which is then closed (without input it reads /dev/null); the
    // program gets no other descriptor beyond the standard three. Returns
    // false when the program could not be started; startError() tells why.
    bool start(const std::vector<std::string>& argv,
               const std::vector<std::string_view>& input = {});
    int startError() const { return mStartError; }

    // Waits until the program exits or the deadline passes; true when it
    // exited in time. The program is not reaped yet, so its process group
    // stays addressable until reap().
    bool waitForExit(Clock::time_point deadline);

    bool exited() const { return mExited; } // exited by itself, with exitStatus()
    int exitStatus() const { return mExitStatus; }
    bool finished() const { return mFinished; } // exited or killed by a signal

    // What the program (and what it started) wrote so far, at most kOutputLimit bytes.
    std::string output() const;
    static constexpr std::size_t kOutputLimit = 64 * 1024;

    // Asks every process of the group to end, then kills what is left; bounded.
    void endGroup();
    // Reaps the program once it has finished.
    void reap();

private:
    bool checkFinished();

    pid_t mPid = -1;
    int mOutputFd = -1;
    int mPidFd = -1;
    int mStartError = 0;
    bool mFinished = false;
    bool mReaped = false;
    bool mExited = false;
    int mExitStatus = 0;
};

// The path of an executable named name in PATH, or "" when there is none.
std::string findInPath(const std::string& name);

// A new file without a name (already unlinked) for reading and writing,
// close-on-exec, in TMPDIR or /tmp; -1 when none can be made.
int anonymousFile();

} // namespace voskel3
