#include "voskel3/MountPointWalk.h"

#include "voskel3/MountTable.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace voskel3 {

namespace {

// What the walk leaves: fixed in size, so that it can cross a pipe and be
// filled without allocating.
struct WalkAnswer
{
    PointState state = PointState::Unusable;
    char path[PATH_MAX] = {};
};

struct WalkInput
{
    const char* path;
    const char* cwd;
    const std::vector<std::string>* mounted;
    bool create;
};

bool isMountPoint(const char* path, const std::vector<std::string>& mounted)
{
    for (const std::string& point : mounted) {
        if (std::strcmp(point.c_str(), path) == 0)
            return true;
    }
    return false;
}

// Only system calls and plain memory: this also runs in a forked child.
void walk(const WalkInput& in, WalkAnswer& out)
{
    out.state = PointState::Unusable;
    out.path[0] = '\0';

    // What is left to resolve, and how many of its last bytes are of the path
    // itself (rather than of a link's target).
    static constexpr std::size_t kRestSize = 2 * PATH_MAX;
    char rest[kRestSize];
    char target[PATH_MAX];
    char candidate[PATH_MAX];
    std::size_t restLen = std::strlen(in.path);
    if (restLen >= kRestSize)
        return;
    std::memcpy(rest, in.path, restLen);
    std::size_t ownTail = restLen;

    // The part resolved so far: absolute, no links, no "." or "..".
    char* done = out.path;
    std::size_t doneLen = 0;
    if (in.path[0] == '/') {
        done[doneLen++] = '/';
    } else {
        doneLen = std::strlen(in.cwd);
        if (in.cwd[0] != '/' || doneLen >= PATH_MAX)
            return;
        std::memcpy(done, in.cwd, doneLen);
    }
    done[doneLen] = '\0';

    int links = 0;
    std::size_t at = 0;
    for (;;) {
        while (at < restLen && rest[at] == '/')
            ++at;
        if (at == restLen)
            break;
        const std::size_t start = at;
        while (at < restLen && rest[at] != '/')
            ++at;
        const std::size_t nameLen = at - start;
        const char* name = rest + start;
        std::size_t after = at;
        while (after < restLen && rest[after] == '/')
            ++after;
        const bool last = after == restLen;
        const bool own = start >= restLen - ownTail;

        if (nameLen == 1 && name[0] == '.')
            continue;
        if (nameLen == 2 && name[0] == '.' && name[1] == '.') {
            // Lexical: what is resolved so far holds no link.
            while (doneLen > 1 && done[doneLen - 1] != '/')
                --doneLen;
            if (doneLen > 1)
                --doneLen;
            done[doneLen] = '\0';
            continue;
        }

        const std::size_t joint = doneLen == 1 ? 0 : 1;
        if (doneLen + joint + nameLen >= PATH_MAX)
            return;
        std::memcpy(candidate, done, doneLen);
        if (joint)
            candidate[doneLen] = '/';
        std::memcpy(candidate + doneLen + joint, name, nameLen);
        const std::size_t candidateLen = doneLen + joint + nameLen;
        candidate[candidateLen] = '\0';

        // A mount point is a folder: taken as one without asking its file system.
        if (isMountPoint(candidate, *in.mounted)) {
            std::memcpy(done, candidate, candidateLen + 1);
            doneLen = candidateLen;
            continue;
        }

        struct stat st = {};
        if (::fstatat(AT_FDCWD, candidate, &st, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno == ENOENT && last && own && in.create && ::mkdir(candidate, 0755) == 0) {
                std::memcpy(done, candidate, candidateLen + 1);
                out.state = PointState::Created;
            }
            return;
        }
        if (S_ISLNK(st.st_mode)) {
            if (++links > 40)
                return;
            const ssize_t targetLen = ::readlinkat(AT_FDCWD, candidate, target, sizeof target);
            if (targetLen <= 0 || static_cast<std::size_t>(targetLen) >= sizeof target)
                return;
            // The target, then what was left after the link.
            const std::size_t left = restLen - at;
            if (static_cast<std::size_t>(targetLen) + 1 + left > kRestSize)
                return;
            std::memmove(rest + targetLen + 1, rest + at, left);
            std::memcpy(rest, target, static_cast<std::size_t>(targetLen));
            rest[targetLen] = '/';
            restLen = static_cast<std::size_t>(targetLen) + 1 + left;
            ownTail = ownTail < left ? ownTail : left;
            at = 0;
            if (target[0] == '/') {
                doneLen = 1;
                done[1] = '\0';
            }
            continue;
        }
        if (!S_ISDIR(st.st_mode))
            return;
        std::memcpy(done, candidate, candidateLen + 1);
        doneLen = candidateLen;
    }
    out.state = isMountPoint(done, *in.mounted) ? PointState::Mounted : PointState::Ready;
}

void walkApart(void* answer, const void* context)
{
    walk(*static_cast<const WalkInput*>(context), *static_cast<WalkAnswer*>(answer));
}

bool readFully(int fd, char* into, std::size_t size, std::size_t& got, Clock::time_point deadline)
{
    while (got < size) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            return false;
        pollfd ready{fd, POLLIN, 0};
        const int n = ::poll(&ready, 1, static_cast<int>(left));
        if (n < 0 && errno != EINTR)
            return false;
        if (n <= 0)
            continue;
        const ssize_t r = ::read(fd, into + got, size - got);
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            return false;
        got += static_cast<std::size_t>(r);
    }
    return true;
}

bool writeFully(int fd, const void* bytes, std::size_t size)
{
    const char* p = static_cast<const char*>(bytes);
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

std::string currentFolder()
{
    char cwd[PATH_MAX];
    return ::getcwd(cwd, sizeof cwd) ? std::string(cwd) : std::string();
}

PointCheck fromAnswer(const WalkAnswer& answer)
{
    PointCheck check;
    check.state = answer.state;
    if (answer.state != PointState::Unusable && answer.state != PointState::TimedOut)
        check.path = answer.path;
    return check;
}

} // namespace

PointCheck walkMountPoint(const std::string& path, const std::vector<std::string>& mounted,
                          bool create)
{
    const std::string cwd = currentFolder();
    const WalkInput in{path.c_str(), cwd.c_str(), &mounted, create};
    WalkAnswer answer;
    walk(in, answer);
    return fromAnswer(answer);
}

PointCheck checkMountPoint(const std::string& path, bool create, Clock::time_point deadline)
{
    // Everything that allocates is done here, before the fork.
    const std::vector<std::string> mounted = mountPoints();
    const std::string cwd = currentFolder();
    const WalkInput in{path.c_str(), cwd.c_str(), &mounted, create};
    WalkAnswer answer;
    answer.state = PointState::TimedOut;
    if (!runApart(&answer, sizeof answer, walkApart, &in, deadline)) {
        PointCheck check;
        check.state = Clock::now() >= deadline ? PointState::TimedOut : PointState::Unusable;
        return check;
    }
    return fromAnswer(answer);
}

bool runApart(void* answer, std::size_t size, void (*work)(void* answer, const void* context),
              const void* context, Clock::time_point deadline)
{
    // Closed on exec from the start: a process started meanwhile by another
    // thread must not keep the pipe open.
    int fds[2] = {-1, -1};
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return false;

    const pid_t middle = ::fork();
    if (middle == 0) {
        ::close(fds[0]);
        const pid_t worker = ::fork();
        if (worker == 0) {
            // The signals the host process catches would run its handlers here.
            for (const int s : {SIGTERM, SIGHUP, SIGINT, SIGPIPE})
                ::signal(s, SIG_DFL);
            const pid_t self = ::getpid();
            if (writeFully(fds[1], &self, sizeof self)) {
                work(answer, context);
                writeFully(fds[1], answer, size);
            }
            ::_exit(0);
        }
        ::_exit(worker > 0 ? 0 : 1);
    }
    ::close(fds[1]);
    if (middle < 0) {
        ::close(fds[0]);
        return false;
    }
    // The middle process ends at once, leaving the worker to the system.
    int status = 0;
    while (::waitpid(middle, &status, 0) < 0 && errno == EINTR) {
    }

    pid_t worker = -1;
    std::size_t got = 0;
    bool answered = false;
    if (readFully(fds[0], reinterpret_cast<char*>(&worker), sizeof worker, got, deadline)) {
        // Read into a buffer of its own: a half answer must not reach answer.
        std::vector<char> bytes(size);
        std::size_t gotAnswer = 0;
        answered = readFully(fds[0], bytes.data(), size, gotAnswer, deadline);
        if (answered)
            std::memcpy(answer, bytes.data(), size);
        else if (gotAnswer == 0 && Clock::now() >= deadline)
            ::kill(worker, SIGKILL); // still at work, perhaps inside a file system that hangs
    }
    ::close(fds[0]);
    return answered;
}

} // namespace voskel3
