#pragma once
// Turning what happened to sshfs into the library's result code.

#include <cstdint>
#include <string>

namespace voskel3 {

struct Observation
{
    bool started = true;         // the sshfs program was executed
    int startError = 0;          // errno of the failed start when !started
    bool deadlinePassed = false; // sshfs was ended at the deadline
    bool exited = false;         // sshfs exited by itself (not by a signal)
    int exitStatus = 0;          // its exit status when exited
    bool mounted = false;        // the mount point is a mount now
    std::string output;          // what sshfs and the ssh it ran wrote
};

// The result code for an observation: success only when sshfs exited with
// status 0 and the mount is there; otherwise the first cause found, in this
// order: the program could not be started; ssh's messages (host key, then
// authentication, then connection); sshfs's messages (mount point, starting
// ssh); the deadline; anything else. sshfs's own "read: Connection reset by
// peer", which follows every failure of ssh, names no cause.
std::int32_t classify(const Observation& observation);

} // namespace voskel3
