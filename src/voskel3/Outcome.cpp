/*
 * Maps what was seen of one sshfs run to the library's result code. classify settles a failed
 * start and a success first. Otherwise it searches a lowercased copy of the output, without
 * sshfs's own reset lines, for known phrases in a fixed order, and falls back to the deadline and
 * then a general failure. lower and mentions together make that search case-insensitive.
 */
#include "voskel3/Outcome.h"

#include "voskel3/voskel3.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <initializer_list>

namespace voskel3 {

namespace {
std::string lower(const std::string& text)
{
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// True when any phrase occurs in lowered; each phrase is lowered here, so "Permission denied" also
// matches "permission denied".
bool mentions(const std::string& lowered, std::initializer_list<const char*> phrases)
{
    for (const char* p : phrases) {
        if (lowered.find(lower(p)) != std::string::npos)
            return true;
    }
    return false;
}
} // namespace

std::int32_t classify(const Observation& o)
{
    // ENOENT or ENOTDIR means the program path led nowhere; any other errno counts as a failed
    // start.
    if (!o.started)
        return (o.startError == ENOENT || o.startError == ENOTDIR) ? VOSKEL3_SSHFS_NOT_FOUND
                                                                   : VOSKEL3_START_FAILED;
    // A zero exit with no new mount, or a mount with a nonzero exit, falls through to the message
    // checks.
    if (o.exited && o.exitStatus == 0 && o.mounted)
        return VOSKEL3_MOUNTED;

    // sshfs's own line after any failure of ssh is left out.
    std::string said;
    std::size_t from = 0;
    while (from < o.output.size()) {
        std::size_t end = o.output.find('\n', from);
        // A last line without '\n' runs to the end, and from then passes size, which ends the
        // loop.
        if (end == std::string::npos)
            end = o.output.size();
        const std::string line = o.output.substr(from, end - from);
        // The "\r" form covers output with CRLF line ends.
        if (line != "read: Connection reset by peer" && line != "read: Connection reset by peer\r")
            said += lower(line) + '\n';
        from = end + 1;
    }
    if (mentions(said, {"Host key verification failed", "REMOTE HOST IDENTIFICATION HAS CHANGED"}))
        return VOSKEL3_HOST_KEY_REJECTED;
    if (mentions(said, {"Permission denied", "Too many authentication failures",
                        "No supported authentication methods", "Authentication failed"}))
        return VOSKEL3_AUTH_FAILED;
    if (mentions(said, {"Connection refused", "Connection timed out", "Operation timed out",
                        "No route to host", "Network is unreachable", "Host is down",
                        "Could not resolve hostname", "Name or service not known",
                        "Temporary failure in name resolution", "nodename nor servname",
                        "Connection closed by", "Connection reset by",
                        "kex_exchange_identification", "Unable to negotiate"}))
        return VOSKEL3_CONNECT_FAILED;

    if (mentions(said, {"bad mount point", "mountpoint is not empty"}))
        return VOSKEL3_NO_MOUNT_POINT;
    if (mentions(said, {"failed to execute"}))
        return VOSKEL3_START_FAILED;
    // Checked after the messages, so a cause named in the output wins over the deadline.
    if (o.deadlinePassed)
        return VOSKEL3_DEADLINE_PASSED;
    return VOSKEL3_OTHER_FAILURE;
}

} // namespace voskel3
