#pragma once
// Finding out what a mount point names without going into a mounted file
// system that might not answer.
//
// The path is resolved one component at a time, links read with readlinkat
// and each name looked at with fstatat(AT_SYMLINK_NOFOLLOW), as the kernel
// would. Before a name is looked at, the path reached so far (every link
// resolved, "." and ".." taken lexically) is looked up in the mount table: a
// mount point is never looked at itself, so that an sshfs that is stopped,
// killed or slow is not asked anything about its root. Only a path that goes
// on below a mount point enters that file system; that part runs in a
// process of its own, which is given up on (and killed) at the deadline.

#include "voskel3/ChildProcess.h"

#include <string>
#include <vector>

namespace voskel3 {

enum class PointState
{
    Ready,    // an existing folder, nothing mounted at it
    Created,  // it was missing and has been made (its parent folder exists)
    Mounted,  // something is mounted at it already
    Unusable, // missing without a parent folder, not a folder, a link loop, ...
    TimedOut  // the deadline passed before it was known
};

struct PointCheck
{
    PointState state = PointState::Unusable;
    std::string path; // the resolved path, for Ready, Created and Mounted
};

// Resolves path (relative ones from the current folder) against the mount
// points given (decoded, as mountPoints() lists them). With create, a
// missing last component of path itself (not of a link's target) is made as
// a folder (mode 0755) when its parent is a folder. Runs in the calling
// process and is not bounded: the caller bounds it.
PointCheck walkMountPoint(const std::string& path, const std::vector<std::string>& mounted,
                          bool create);

// The same, against the mount table of now, in a process of its own that is
// given up on at the deadline (TimedOut).
PointCheck checkMountPoint(const std::string& path, bool create, Clock::time_point deadline);

// Runs work in a process of its own (the grandchild of this one, so that no
// one has to wait for it) and copies the size bytes it leaves at answer back
// into answer. Returns false, with answer as it was, when the deadline passes
// first (the process is killed then) or the process ends without answering.
// Between fork and exit only what is safe in a child of a process with
// threads may run: work must keep to system calls and plain memory.
bool runApart(void* answer, std::size_t size, void (*work)(void* answer, const void* context),
              const void* context, Clock::time_point deadline);

} // namespace voskel3
