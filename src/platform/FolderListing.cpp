#include "platform/FolderListing.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <dirent.h>

namespace FolderListing {

QStringList Names(const QString& folder)
{
    QStringList names;
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return names;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name == "." || name == "..")
            continue;
        names << QFile::decodeName(name);
    }
    ::closedir(dir);
    return names;
}

namespace {

struct Answers
{
    std::mutex lock;
    std::condition_variable done;
    std::vector<qsizetype> counts;
    qsizetype waiting = 0;
};

qsizetype countItems(const QString& path)
{
    // Links are followed: a link to a folder counts the folder's items.
    if (!QFileInfo(path).isDir())
        return 0;
    return QDir(path)
        .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)
        .size();
}

} // namespace

QList<qsizetype> ItemCounts(const QStringList& paths, int limitMs)
{
    auto answers = std::make_shared<Answers>();
    answers->counts.assign(static_cast<std::size_t>(paths.size()), Unknown);
    answers->waiting = paths.size();
    for (qsizetype i = 0; i < paths.size(); ++i) {
        std::thread([answers, i, path = paths.at(i)] {
            const qsizetype count = countItems(path);
            const std::lock_guard<std::mutex> hold(answers->lock);
            answers->counts[static_cast<std::size_t>(i)] = count;
            if (--answers->waiting == 0)
                answers->done.notify_all();
        }).detach();
    }

    std::unique_lock<std::mutex> hold(answers->lock);
    answers->done.wait_for(hold, std::chrono::milliseconds(limitMs),
                           [&] { return answers->waiting == 0; });
    return QList<qsizetype>(answers->counts.begin(), answers->counts.end());
}

} // namespace FolderListing
