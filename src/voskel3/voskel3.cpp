#include "voskel3.h"

#include "voskel3/ChildProcess.h"
#include "voskel3/MountPointWalk.h"
#include "voskel3/MountRequest.h"
#include "voskel3/MountTable.h"
#include "voskel3/Outcome.h"
#include "voskel3/SshDefaults.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace voskel3;

namespace {

constexpr int kDefaultDeadlineMs = 25000;
constexpr int kShortestDeadlineMs = 100;
constexpr int kLongestConnectTimeoutS = 10;

int deadlineMs()
{
    const char* text = std::getenv("VOSKEL3_DEADLINE_MS");
    if (!text || !*text)
        return kDefaultDeadlineMs;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (*end != '\0')
        return kDefaultDeadlineMs;
    if (value < kShortestDeadlineMs)
        return kShortestDeadlineMs;
    return value > kDefaultDeadlineMs ? kDefaultDeadlineMs : static_cast<int>(value);
}

bool exists(const std::string& path)
{
    struct stat st = {};
    return ::stat(path.c_str(), &st) == 0;
}

std::string sshfsProgram()
{
    const char* chosen = std::getenv("VOSKEL3_SSHFS_PROGRAM");
    if (chosen && *chosen)
        return chosen;
    const std::string usual = "/usr/local/bin/sshfs";
#ifdef __linux__
    if (!exists(usual) && exists("/usr/bin/sshfs"))
        return "/usr/bin/sshfs";
#endif
    return usual;
}

// The mount point, made when missing and removed again unless the mount
// succeeds.
class MountPoint
{
public:
    explicit MountPoint(std::string path) : mPath(std::move(path)) {}
    ~MountPoint()
    {
        if (mCreated && !mKeep && mountsAt(mCanonical) == 0)
            ::rmdir(mCanonical.c_str());
    }

    // Resolves the point (made when missing) against the mount table, without
    // going into a file system mounted at it or on the way to it: a mount
    // that is stopped, dead or slow is not asked. Only a point below a mount
    // point enters that file system, and not past the deadline.
    std::int32_t prepare(Clock::time_point deadline)
    {
        const PointCheck check = checkMountPoint(mPath, true, deadline);
        switch (check.state) {
        case PointState::Ready:
        case PointState::Created:
            mCreated = check.state == PointState::Created;
            mCanonical = check.path;
            return VOSKEL3_MOUNTED;
        case PointState::Mounted:
            return VOSKEL3_ALREADY_MOUNTED;
        case PointState::TimedOut:
            return VOSKEL3_DEADLINE_PASSED;
        case PointState::Unusable:
            break;
        }
        return VOSKEL3_NO_MOUNT_POINT;
    }

    const std::string& canonicalPath() const { return mCanonical; }
    void keep() { mKeep = true; }

private:
    std::string mPath;
    std::string mCanonical;
    bool mCreated = false;
    bool mKeep = false;
};

std::int32_t mount(const char* userAndHost, const char* remotePath, const char* mountPointText,
                   const char* password, const char* options)
{
    const int budget = deadlineMs();
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(budget);

    MountRequest request;
    std::string reason;
    const std::int32_t refused = readRequest(userAndHost, remotePath, mountPointText, options,
                                             kPassMacFuseOptions, request, reason);
    if (refused != VOSKEL3_MOUNTED)
        return refused;

    const std::string program = sshfsProgram();
    if (program.find('/') != std::string::npos ? !exists(program) : findInPath(program).empty())
        return VOSKEL3_SSHFS_NOT_FOUND;

    MountPoint mountPoint(request.mountPoint);
    // Never a second mount stacked on the first: sshfs would take the point
    // over and hide what is mounted there.
    const std::int32_t unusable = mountPoint.prepare(deadline);
    if (unusable != VOSKEL3_MOUNTED)
        return unusable;
    const int mountsBefore = mountsAt(mountPoint.canonicalPath());
    if (mountsBefore > 0)
        return VOSKEL3_ALREADY_MOUNTED;

    std::vector<std::string> argv{program, request.userAndHost + ":" + request.remotePath,
                                  request.mountPoint};
    argv.insert(argv.end(), request.options.begin(), request.options.end());
    // ssh's configuration: the user's, with the library's defaults behind it.
    const int connectTimeout = std::max(1, std::min(kLongestConnectTimeoutS, budget / 2000));
    const std::string sshConfig = writeSshDefaults(request.configFile, connectTimeout);
    if (!sshConfig.empty())
        argv.insert(argv.end(), {"-F", sshConfig});
    else if (!request.configFile.empty())
        argv.insert(argv.end(), {"-F", request.configFile});
    const bool withPassword = password && *password;
    argv.insert(argv.end(), {"-o", withPassword ? "password_stdin" : "BatchMode=yes"});
    // ssh's own messages name the cause of a failure; without -v sshfs sends
    // them nowhere.
    argv.push_back("-v");

    Observation seen;
    ChildProcess sshfs;
    std::vector<std::string_view> input;
    if (withPassword)
        input = {std::string_view(password), std::string_view("\n")};
    if (!sshfs.start(argv, input)) {
        seen.started = false;
        seen.startError = sshfs.startError();
        return classify(seen);
    }

    if (sshfs.waitForExit(deadline)) {
        seen.exited = sshfs.exited();
        seen.exitStatus = sshfs.exitStatus();
        seen.mounted = mountsAt(mountPoint.canonicalPath()) > mountsBefore;
    } else {
        seen.deadlinePassed = true;
    }
    const bool success = seen.exited && seen.exitStatus == 0 && seen.mounted;
    if (!success)
        sshfs.endGroup();
    sshfs.reap();

    seen.output = sshfs.output();
    const std::int32_t code = classify(seen);
    if (code == VOSKEL3_MOUNTED) {
        mountPoint.keep();
    } else if (mountsAt(mountPoint.canonicalPath()) > mountsBefore) {
        // Ended half-way: do not leave a mount nobody serves.
        detachMount(mountPoint.canonicalPath());
    }
    return code;
}

} // namespace

std::int32_t quillmere_with_password(const char* userAndHost, const char* remotePath,
                                     const char* mountPoint, const char* password,
                                     const char* options)
{
    try {
        return mount(userAndHost, remotePath, mountPoint, password, options);
    } catch (...) {
        return VOSKEL3_OTHER_FAILURE;
    }
}
