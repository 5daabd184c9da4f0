#include "voskel3.h"

#include "voskel3/ChildProcess.h"
#include "voskel3/MountRequest.h"
#include "voskel3/MountTable.h"
#include "voskel3/Outcome.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <sstream>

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
    struct stat st
    {
    };
    return ::stat(path.c_str(), &st) == 0;
}

bool isDirectory(const std::string& path)
{
    struct stat st
    {
    };
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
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

std::string canonical(const std::string& path)
{
    char resolved[PATH_MAX];
    return ::realpath(path.c_str(), resolved) ? std::string(resolved) : path;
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
            ::rmdir(mPath.c_str());
    }

    bool prepare()
    {
        if (!exists(mPath)) {
            std::string parent = mPath;
            while (parent.size() > 1 && parent.back() == '/')
                parent.pop_back();
            const std::size_t slash = parent.rfind('/');
            parent = slash == std::string::npos ? "." : slash == 0 ? "/" : parent.substr(0, slash);
            if (!isDirectory(parent))
                return false;
            if (::mkdir(mPath.c_str(), 0755) == 0)
                mCreated = true;
            else if (errno != EEXIST)
                return false;
        }
        if (!isDirectory(mPath))
            return false;
        mCanonical = canonical(mPath);
        return true;
    }

    const std::string& canonicalPath() const { return mCanonical; }
    void keep() { mKeep = true; }

private:
    std::string mPath;
    std::string mCanonical;
    bool mCreated = false;
    bool mKeep = false;
};

// A file for ssh's messages (ssh -E), which sshfs otherwise sends nowhere.
class SshLog
{
public:
    SshLog()
    {
        std::string dir = "/tmp";
        const char* tmp = std::getenv("TMPDIR");
        // The path travels inside an sshfs option: only plain characters.
        if (tmp && *tmp &&
            std::strspn(tmp, "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                             "0123456789/._-") == std::strlen(tmp) &&
            isDirectory(tmp))
            dir = tmp;
        std::string name = dir + "/voskel3-ssh-XXXXXX";
        mFd = ::mkostemp(name.data(), O_CLOEXEC);
        if (mFd >= 0)
            mPath = name;
    }
    ~SshLog()
    {
        forget();
        if (mFd >= 0)
            ::close(mFd);
    }
    const std::string& path() const { return mPath; }
    // Unlinks the file; ssh may keep writing to it until it ends.
    void forget()
    {
        if (!mPath.empty())
            ::unlink(mPath.c_str());
        mPath.clear();
    }
    std::string read() const
    {
        std::string text;
        if (mFd < 0)
            return text;
        char buffer[4096];
        off_t at = 0;
        ssize_t n;
        while (text.size() < ChildProcess::kOutputLimit &&
               (n = ::pread(mFd, buffer, sizeof buffer, at)) > 0) {
            text.append(buffer, static_cast<std::size_t>(n));
            at += n;
        }
        return text;
    }

private:
    int mFd = -1;
    std::string mPath;
};

struct SshSettings
{
    bool hostKeyPolicyAsks = true; // ssh's default
    bool connectTimeoutSet = false;
};

// What the user's ssh configuration says for this host, as ssh itself reads it.
SshSettings readSshSettings(const MountRequest& request, Clock::time_point deadline)
{
    SshSettings settings;
    std::vector<std::string> argv{"ssh", "-G"};
    if (!request.configFile.empty())
        argv.insert(argv.end(), {"-F", request.configFile});
    if (!request.port.empty())
        argv.insert(argv.end(), {"-p", request.port});
    argv.push_back(request.userAndHost);

    ChildProcess ssh;
    if (!ssh.start(argv))
        return settings;
    if (!ssh.waitForExit(deadline) || !ssh.exited() || ssh.exitStatus() != 0) {
        ssh.endGroup();
        return settings;
    }
    std::istringstream lines(ssh.output());
    std::string line;
    while (std::getline(lines, line)) {
        const std::size_t blank = line.find(' ');
        if (blank == std::string::npos)
            continue;
        const std::string key = line.substr(0, blank);
        const std::string value = line.substr(blank + 1);
        if (key == "stricthostkeychecking")
            settings.hostKeyPolicyAsks = value == "ask";
        else if (key == "connecttimeout")
            settings.connectTimeoutSet = value != "none";
    }
    return settings;
}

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
    if (!mountPoint.prepare())
        return VOSKEL3_NO_MOUNT_POINT;
    const int mountsBefore = mountsAt(mountPoint.canonicalPath());

    const SshSettings ssh = readSshSettings(request, deadline);
    SshLog log;

    std::vector<std::string> argv{program, request.userAndHost + ":" + request.remotePath,
                                  request.mountPoint};
    argv.insert(argv.end(), request.options.begin(), request.options.end());
    if (ssh.hostKeyPolicyAsks)
        argv.insert(argv.end(), {"-o", "StrictHostKeyChecking=accept-new"});
    if (!ssh.connectTimeoutSet) {
        const int seconds = std::max(1, std::min(kLongestConnectTimeoutS, budget / 2000));
        argv.insert(argv.end(), {"-o", "ConnectTimeout=" + std::to_string(seconds)});
    }
    const bool withPassword = password && *password;
    argv.insert(argv.end(), {"-o", withPassword ? "password_stdin" : "BatchMode=yes"});
    if (!log.path().empty())
        argv.insert(argv.end(), {"-o", "ssh_command=ssh -E " + log.path()});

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
    log.forget();

    seen.sshfsOutput = sshfs.output();
    seen.sshLog = log.read();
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
