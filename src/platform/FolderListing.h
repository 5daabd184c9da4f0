#pragma once
// Listing a folder without being held up by what is mounted in it.
//
// A folder may hold mount points of file systems that no longer answer (a
// hung sshfs): asking one of them anything, even whether it is a folder, can
// block for as long as the server stays away. Names come from the folder
// itself, which never asks its children; everything about a child is asked
// on a worker thread, and the caller waits a bounded time for the answers.
//
// Names and paths are bytes as the file system gives them (see NativeText.h),
// so that a name that is not UTF-8 still names its own file.

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

namespace FolderListing {

// The names of folder's children, hidden ones included, "." and ".." left
// out, in the order the system lists them. Empty when folder can't be read.
QList<QByteArray> Names(const QString& folder);

// The number of items (hidden ones included) in each of paths, waited for up
// to limitMs in all: 0 for a child that is not a folder or can't be listed,
// Unknown for one whose answer did not come back in time.
//
// A child whose earlier count is still under way (a hung mount, most likely)
// is not asked again: it is Unknown at once, and nothing waits for it. The
// others are counted one after another by one worker thread; when a count
// holds that up, more workers take on the children left, one for each as far
// as workers may be had. Worker threads that are not stuck are MaxWorkers at
// most in the whole process; a stuck one (its count has taken an eighth of
// limitMs or longer) keeps its thread, never more than one per child, and
// leaves its place to another worker. A worker that cannot be had (the cap, or a
// thread that cannot be started) leaves the children nobody counts Unknown.
constexpr qsizetype Unknown = -1;
constexpr int MaxWorkers = 8;
QList<qsizetype> ItemCounts(const QList<QByteArray>& paths, int limitMs);

// For tests: counting by another function (an empty one restores the real
// count), starting worker threads that fail, and the workers running now.
namespace Testing {
void SetCounter(std::function<qsizetype(const QByteArray&)> counter);
void SetThreadStartFails(bool fails);
int RunningWorkers();
} // namespace Testing

} // namespace FolderListing
