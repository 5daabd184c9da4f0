#pragma once
// The system's table of mounts, read without touching the mounted file systems.

#include <string>
#include <vector>

namespace voskel3 {

// The mount points of every mounted file system, decoded, in the table's
// order (a point appears once per mount stacked on it). Linux reads
// /proc/self/mountinfo; the one reader of that table for the whole program.
std::vector<std::string> mountPoints();

// How many file systems are mounted at path (absolute, symbolic links
// resolved) now; more than one when mounts are stacked.
int mountsAt(const std::string& path);

// Detaches the mount at path (lazily, so a dead sshfs cannot block it);
// bounded to a few seconds. For cleaning up after a failed attempt.
void detachMount(const std::string& path);

// A mount-table field decoded: "\040" and the like become their characters.
std::string decodeMountField(const std::string& field);

} // namespace voskel3
