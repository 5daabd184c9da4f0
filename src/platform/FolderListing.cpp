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
    std::size_t next = 0;     // the first child no worker has taken
    std::size_t answered = 0; // children whose count is in counts
    int workers = 0;          // this listing's workers still running
};

// A count under way, and the listings' children waiting for its answer.
struct Pending
{
    std::vector<std::pair<std::weak_ptr<Listing>, std::size_t>> waiting;
};

// What all listings share; one lock guards it and every listing.
struct Workers
{
    std::mutex lock;
    std::condition_variable changed;
    int running = 0;
    std::map<QByteArray, std::shared_ptr<Pending>> busy; // children being counted now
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
    while (listing->next < listing->paths.size()) {
        const std::size_t i = listing->next++;
        const QByteArray path = listing->paths[i];
        // A count of the same child still under way (stuck, most likely, on
        // a mount that does not answer) gives the answer for this one too.
        const auto under = w.busy.find(path);
        if (under != w.busy.end()) {
            under->second->waiting.emplace_back(listing, i);
            continue;
        }
        auto pending = std::make_shared<Pending>();
        pending->waiting.emplace_back(listing, i);
        w.busy.emplace(path, pending);
        const auto counter = w.counter;
        hold.unlock();
        const qsizetype count = counter ? counter(path) : countItems(path);
        hold.lock();
        w.busy.erase(path);
        for (const auto& [waiter, index] : pending->waiting) {
            if (const std::shared_ptr<Listing> l = waiter.lock()) {
                l->counts[index] = count;
                ++l->answered;
            }
        }
        w.changed.notify_all();
    }
    --listing->workers;
    --w.running;
    w.changed.notify_all();
}

// Starts a worker for listing, under the lock; false when none can be had.
bool startWorker(const std::shared_ptr<Listing>& listing)
{
    Workers& w = workers();
    if (w.running >= MaxWorkers || w.startFails)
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
    const auto deadline = Clock::now() + std::chrono::milliseconds(limitMs);
    // A count that takes longer than this holds the others up: one more
    // worker goes on with the children left.
    const auto stall = std::chrono::milliseconds(std::max(limitMs / 8, 1));
    const std::size_t total = listing->paths.size();
    if (total > 0)
        startWorker(listing);
    while (listing->answered < total) {
        if (listing->workers == 0 && listing->next < total && !startWorker(listing))
            break; // nobody to count the rest
        const std::size_t seen = listing->answered;
        const auto until = std::min(deadline, Clock::now() + stall);
        w.changed.wait_until(hold, until, [&] {
            return listing->answered != seen || (listing->workers == 0 && listing->next < total);
        });
        if (listing->answered == total || Clock::now() >= deadline)
            break;
        if (listing->answered == seen && listing->next < total && listing->workers > 0)
            startWorker(listing);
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
