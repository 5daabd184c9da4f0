/*
 * Lists mount points from the system table, counts the mounts at one path, and detaches a mount by
 * running the platform's unmount tool as a bounded child process.
 */
#include "voskel3/MountTable.h"

#include "voskel3/ChildProcess.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#ifdef __APPLE__
#include <sys/mount.h>
#include <sys/param.h>
#endif

#include <unistd.h>

namespace voskel3 {

std::string decodeMountField(const std::string& field)
{
    std::string out;
    out.reserve(field.size());
    for (std::size_t i = 0; i < field.size(); ++i) {
        // Only a backslash followed by three octal digits, the first 0 to 3, is decoded: "\040"
        // becomes 0*64 + 4*8 + 0 = 32, a space. Any other backslash is copied as it is.
        if (field[i] == '\\' && i + 3 < field.size() && field[i + 1] >= '0' &&
            field[i + 1] <= '3' && field[i + 2] >= '0' && field[i + 2] <= '7' &&
            field[i + 3] >= '0' && field[i + 3] <= '7') {
            out += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 +
                                     (field[i + 3] - '0'));
            i += 3;
        } else {
            out += field[i];
        }
    }
    return out;
}

std::vector<std::string> mountPoints()
{
    std::vector<std::string> points;
#ifdef __APPLE__
    struct statfs* mounts = nullptr;
    const int count = ::getmntinfo(&mounts, MNT_NOWAIT);
    for (int i = 0; i < count; ++i)
        points.emplace_back(mounts[i].f_mntonname);
#else
    std::ifstream table("/proc/self/mountinfo");
    std::string line;
    while (std::getline(table, line)) {
        // id parent major:minor root mount-point options ...
        std::istringstream fields(line);
        std::string id, parent, device, root, mountPoint;
        // The fifth field is the mount point; a line with fewer fields is skipped, and a table
        // that cannot be opened gives an empty list.
        if (fields >> id >> parent >> device >> root >> mountPoint)
            points.push_back(decodeMountField(mountPoint));
    }
#endif
    return points;
}

int mountsAt(const std::string& path)
{
    int found = 0;
    for (const std::string& point : mountPoints()) {
        if (point == path)
            ++found;
    }
    return found;
}

void detachMount(const std::string& path)
{
#ifdef __APPLE__
    const std::vector<std::string> argv{"/sbin/umount", "-f", path};
#else
    std::string tool = "/usr/bin/fusermount3";
    if (::access(tool.c_str(), X_OK) != 0)
        tool = "/bin/fusermount3";
    if (::access(tool.c_str(), X_OK) != 0)
        tool = "/usr/bin/fusermount";
    const std::vector<std::string> argv{tool, "-u", "-z", path};
#endif
    ChildProcess unmount;
    if (unmount.start(argv)) {
        // After three seconds the group is ended; reap follows either way, and the tool's exit
        // status is never looked at.
        if (!unmount.waitForExit(Clock::now() + std::chrono::seconds(3)))
            unmount.endGroup();
        unmount.reap();
    }
}

} // namespace voskel3
