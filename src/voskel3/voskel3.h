#pragma once
// The mount library's one entry point.
//
// quillmere_with_password mounts user@host:remotePath at mountPoint with
// sshfs and returns when the attempt is over. Each text is spelt as the quoted
// command line spells it (single quotes with '\'' inside, double quotes,
// backslashes, "$(printf '\NNN')" for a control character); the library
// undoes that quoting itself and never runs a shell: sshfs is started
// directly with an argument vector. A text that bash would read any other
// way (an expansion, an operator) is refused, never taken literally.
//
//   userAndHost  "user@host", the host possibly quoted: user1@'[fd00::5]'
//   remotePath   one word, e.g. "'/srv/My Files' " (may be empty: the home folder)
//   mountPoint   one word, e.g. "'/Volumes/share' "
//   password     the password as typed; empty means key authentication
//   options      the option pieces joined with blanks; may be empty
//
// Accepted options (anything else is refused, as is a user or host beginning
// with "-"):
//   -o default_permissions   -o allow_other   -o reconnect   -o follow_symlinks
//   -C   -p <port 1-65535>   -F <existing file>
//   -o volname=<name>   -o modules=volicon,iconpath=<file>
// The last two only mean something to macFUSE; elsewhere they are accepted and
// left out.
//
// The password reaches sshfs on its standard input (-o password_stdin) and
// appears in no argument and no environment; the library keeps no copy of it.
// With an empty password ssh runs in batch mode and never prompts.
//
// A missing mount point is created when its parent folder exists, and removed
// again when the mount fails. A mount point at which something is mounted
// already (an earlier mount of this library among them) is refused before
// sshfs runs: the mount there is left as it is, nothing is stacked on it.
// The point is resolved link by link against the mount table, so a mount
// point (reached by name, through links, with "." or "..") is known as one
// without its file system being asked: a stopped or dead sshfs there cannot
// hold the call up. A point below a mount point is looked at in a process of
// its own, given up on at the deadline (see MountPointWalk.h).
// Nobody can answer a question from ssh here: where the user's ssh
// configuration sets no host-key policy, unknown hosts are accepted
// (accept-new: a changed key still fails), and where it sets no connect
// timeout, one of at most 10 s applies; what it does set is kept (see
// SshDefaults.h). sshfs is ended when the overall deadline passes. ssh's
// messages name the cause of a failure (see Outcome.h).
//
// Environment (read at every call):
//   VOSKEL3_SSHFS_PROGRAM  the sshfs program to run (default /usr/local/bin/sshfs;
//                          on Linux /usr/bin/sshfs when that is missing)
//   VOSKEL3_DEADLINE_MS    the overall deadline in milliseconds (default and
//                          upper limit 25000, lower limit 100)

#include <cstdint>

#define VOSKEL3_EXPORT extern "C" __attribute__((visibility("default")))

// Result codes.
enum Voskel3Result : std::int32_t
{
    VOSKEL3_MOUNTED = 0,           // the mount is there
    VOSKEL3_NO_MOUNT_POINT = -1,   // the mount point or its parent folder is missing or unusable
    VOSKEL3_START_FAILED = -2,     // sshfs (or the ssh it runs) could not be started
    VOSKEL3_AUTH_FAILED = 1,       // the server refused the password or key
    VOSKEL3_OTHER_FAILURE = 2,     // sshfs failed for another reason (e.g. no such remote folder)
    VOSKEL3_REFUSED_INPUT = 3,     // quoting bash would read otherwise, an option not accepted,
                                   // a "-" user or host
    VOSKEL3_HOST_KEY_REJECTED = 4, // the server's host key did not verify
    VOSKEL3_ALREADY_MOUNTED = 5,   // a file system is mounted at the mount point already;
                                   // sshfs was not run
    VOSKEL3_DEADLINE_PASSED = 124, // sshfs did not finish in time and was ended, or the
                                   // mount point could not be looked at in time
    VOSKEL3_SSHFS_NOT_FOUND = 127, // no sshfs program at the path used
    VOSKEL3_CONNECT_FAILED = 255   // the server could not be reached
};

// Mounts user@host:remotePath at mountPoint with sshfs. Returns 0 on success
// or one of the result codes above. Null pointers count as empty texts.
VOSKEL3_EXPORT std::int32_t quillmere_with_password(const char* userAndHost, const char* remotePath,
                                                    const char* mountPoint, const char* password,
                                                    const char* options);
