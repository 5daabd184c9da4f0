#pragma once
// Listing a folder without being held up by what is mounted in it.
//
// A folder may hold mount points of file systems that no longer answer (a
// hung sshfs): asking one of them anything, even whether it is a folder, can
// block for as long as the server stays away. Names come from the folder
// itself, which never asks its children; everything about a child is asked
// on a thread of its own, and the caller waits a bounded time for the answers.

#include <QList>
#include <QString>
#include <QStringList>

namespace FolderListing {

// The names of folder's children, hidden ones included, "." and ".." left
// out, in the order the system lists them. Empty when folder can't be read.
QStringList Names(const QString& folder);

// The number of items (hidden ones included) in each of paths, counted on
// threads of their own and waited for up to limitMs in all: 0 for a child
// that is not a folder or can't be listed, Unknown for one whose answer did
// not come back in time (its thread is left to finish on its own).
constexpr qsizetype Unknown = -1;
QList<qsizetype> ItemCounts(const QStringList& paths, int limitMs);

} // namespace FolderListing
