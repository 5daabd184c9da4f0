#include "platform/FolderListing.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include <dirent.h>

namespace FolderListing {

QList<QByteArray> Names(const QString& folder)
{
    QList<QByteArray> names;
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return names;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name == "." || name == "..")
            continue;
        names << name;
    }
    ::closedir(dir);
    return names;
}

namespace {

using Clock = std::chrono::steady_clock;

qsizetype countItems(const QByteArray& path)
{
    // Links are followed: a link to a folder counts the folder's items.
    DIR* dir = ::opendir(path.constData());
    if (!dir)
        return 0;
    qsizetype count = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const char* name = entry->d_name;
        if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0')))
            continue;
        ++count;
    }
    ::closedir(dir);
    return count;
}

// One listing's children and their answers.
struct Listing
{
    explicit Listing(const QList<QByteArray>& p)
        : paths(p.begin(), p.end()), counts(paths.size(), Unknown)
    {
    }
    std::vector<QByteArray> paths;
    std::vector<qsizetype> counts;
    std::vector<std::size_t> todo; // the children to count, in order
    std::size_t next = 0;          // the first of todo that no worker has taken
    std::size_t answered = 0;      // of todo
    int workers = 0;               // this listing's workers still running
};

// A count under way: since when, and for which listing.
struct Counting
{
    Clock::time_point since;
    const Listing* listing = nullptr;
};

// What all listings share; one lock guards it and every listing.
struct Workers
{
    std::mutex lock;
    std::condition_variable changed;
    int running = 0;
    std::map<QByteArray, Counting> busy; // children being counted now, one worker each
    std::function<qsizetype(const QByteArray&)> counter;
    bool startFails = false;
};

Workers& workers()
{
    // Never destroyed: a worker stuck on a hung mount may outlive main().
    static Workers* shared = new Workers;
    return *shared;
}

void work(const std::shared_ptr<Listing>& listing)
{
    Workers& w = workers();
    std::unique_lock<std::mutex> hold(w.lock);
    while (listing->next < listing->todo.size()) {
        const std::size_t i = listing->todo[listing->next++];
        const QByteArray path = listing->paths[i];
        if (w.busy.count(path) == 0) {
            w.busy.emplace(path, Counting{Clock::now(), listing.get()});
            const auto counter = w.counter;
            hold.unlock();
            const qsizetype count = counter ? counter(path) : countItems(path);
            hold.lock();
            w.busy.erase(path);
            listing->counts[i] = count;
        }
        // else: another count of it is under way since this listing began;
        // it stays Unknown.
        ++listing->answered;
        w.changed.notify_all();
    }
    --listing->workers;
    --w.running;
    w.changed.notify_all();
}

// The counts that have taken stuckAfter or longer, of listing or of all
// listings (none given), under the lock.
int stuckCounts(const Listing* listing, Clock::duration stuckAfter)
{
    const auto before = Clock::now() - stuckAfter;
    int stuck = 0;
    for (const auto& [path, counting] : workers().busy) {
        if (counting.since <= before && (!listing || counting.listing == listing))
            ++stuck;
    }
    return stuck;
}

// Starts a worker for listing, under the lock; false when none can be had.
bool startWorker(const std::shared_ptr<Listing>& listing, Clock::duration stuckAfter)
{
    Workers& w = workers();
    if (w.running - stuckCounts(nullptr, stuckAfter) >= MaxWorkers || w.startFails)
        return false;
    try {
        std::thread([listing] { work(listing); }).detach();
    } catch (const std::system_error&) {
        return false;
    }
    ++w.running;
    ++listing->workers;
    return true;
}

} // namespace

QList<qsizetype> ItemCounts(const QList<QByteArray>& paths, int limitMs)
{
    auto listing = std::make_shared<Listing>(paths);
    Workers& w = workers();
    std::unique_lock<std::mutex> hold(w.lock);
    // A child whose earlier count is still under way (stuck, most likely, on
    // a mount that does not answer) is Unknown at once, without a wait.
    for (std::size_t i = 0; i < listing->paths.size(); ++i) {
        if (w.busy.count(listing->paths[i]) == 0)
            listing->todo.push_back(i);
    }
    const std::size_t total = listing->todo.size();
    const auto deadline = Clock::now() + std::chrono::milliseconds(limitMs);
    // A count that takes longer than this is stuck: it holds up the worker
    // that runs it, and others go on with the children left.
    const auto stall = std::chrono::milliseconds(std::max(limitMs / 8, 1));
    if (total > 0)
        startWorker(listing, stall);
    while (listing->answered < total) {
        if (listing->workers == 0 && listing->next < total && !startWorker(listing, stall))
            break; // nobody to count the rest
        const std::size_t seen = listing->answered;
        const auto until = std::min(deadline, Clock::now() + stall);
        w.changed.wait_until(hold, until, [&] {
            return listing->answered != seen || (listing->workers == 0 && listing->next < total);
        });
        if (listing->answered == total || Clock::now() >= deadline)
            break;
        if (listing->answered != seen)
            continue;
        // No answer for a while: one worker for each child left, beside
        // those of this listing that are not stuck, as far as workers may
        // be had.
        while (listing->next < total) {
            const int free = listing->workers - stuckCounts(listing.get(), stall);
            if (total - listing->next <= static_cast<std::size_t>(std::max(free, 0)) ||
                !startWorker(listing, stall))
                break;
        }
    }
    // Given up: workers still running stop after the child they count now.
    listing->next = total;
    return QList<qsizetype>(listing->counts.begin(), listing->counts.end());
}

namespace Testing {

void SetCounter(std::function<qsizetype(const QByteArray&)> counter)
{
    const std::lock_guard<std::mutex> hold(workers().lock);
    workers().counter = std::move(counter);
}

void SetThreadStartFails(bool fails)
{
    const std::lock_guard<std::mutex> hold(workers().lock);
    workers().startFails = fails;
}

int RunningWorkers()
{
    const std::lock_guard<std::mutex> hold(workers().lock);
    return workers().running;
}

} // namespace Testing

} // namespace FolderListing
