#pragma once
// What a mount call asks for, read from the quoted texts and checked against
// the options the application itself generates.

#include <cstdint>
#include <string>
#include <vector>

namespace voskel3 {

struct MountRequest
{
    std::string userAndHost;          // "user@host", unquoted
    std::string remotePath;           // unquoted; may be empty (the remote home folder)
    std::string mountPoint;           // unquoted
    std::vector<std::string> options; // the accepted options as sshfs arguments, but -F
    std::string configFile;           // the value of -F, or empty
    std::string port;                 // the value of -p, or empty
};

// Whether the volume-name and volume-icon options reach sshfs (macFUSE only).
#ifdef __APPLE__
constexpr bool kPassMacFuseOptions = true;
#else
constexpr bool kPassMacFuseOptions = false;
#endif

// Checks the option words and turns them into sshfs arguments. Accepted:
// "-o" followed by default_permissions, allow_other, reconnect,
// follow_symlinks, volname=<name> or modules=volicon,iconpath=<file> (names
// without "," or "\"); "-C"; "-p" followed by a port 1-65535; "-F" followed by
// an existing regular file. The macFUSE-only options are left out unless
// passMacFuseOptions. On refusal returns false and names the refused word.
bool acceptOptions(const std::vector<std::string>& words, bool passMacFuseOptions,
                   MountRequest& request, std::string& refused);

// Whether "user@host" (or "host") names a user and a host that cannot be read
// as an option: neither begins with "-", and the host is not empty.
bool acceptUserAndHost(const std::string& userAndHost);

// Reads the four texts into request. Returns 0, or the result code of the
// refusal (VOSKEL3_REFUSED_INPUT, or VOSKEL3_NO_MOUNT_POINT when no mount point
// is given); reason then says why.
std::int32_t readRequest(const char* userAndHost, const char* remotePath, const char* mountPoint,
                         const char* options, bool passMacFuseOptions, MountRequest& request,
                         std::string& reason);

} // namespace voskel3
