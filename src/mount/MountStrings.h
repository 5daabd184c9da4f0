/*
 * Holds the user-facing messages for a mount that fails, from a missing mount point or sshfs
 * command to a failed login or connection or an occupied mount point.
 */
#pragma once
// Texts of the mount results: each takes the result code for its "%s".

#include "core/LocalizedText.h"

namespace MountStrings {
// Each entry gives the namespace, the text's name and its English wording, with exactly one %s at
// the end.
QM_TEXT(MountStrings, NoMountPoint, "Error : Not Found Local Mount Point. Error Code = %s")
QM_TEXT(MountStrings, FailCallProcess, "Error: Failed to invoke the sshfs process. Error Code = %s")
QM_TEXT(MountStrings, FailAuth,
        "Authentication failed: Please check your password or username. Error code = %s")
QM_TEXT(MountStrings, CmdNotFound,
        "The sshfs command was not found. Please check whether sshfs (such as macFUSE) is "
        "installed on your operating system. Error Code = %s")
QM_TEXT(MountStrings, FailConnect, "Connection Failed: Unable to reach the server. Error Code = %s")
QM_TEXT(MountStrings, CantMount, "Mount failed. Error Code = %s")
QM_TEXT(MountStrings, AlreadyMounted,
        "Already mounted: a volume is already mounted at this mount point. Error Code = %s")
} // namespace MountStrings
