#include "platform/TerminalReaders.h"

#include "platform/ProcStat.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>

#include <atomic>

#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>

namespace TerminalReaders {

namespace {

std::atomic<bool> closedForTests{false};

QByteArray readProcFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return {};
    return file.read(4096);
}

bool isRead(long call)
{
    switch (call) {
    case SYS_read:
    case SYS_readv:
    case SYS_pread64:
    case SYS_preadv:
    case SYS_preadv2:
        return true;
    default:
        return false;
    }
}

bool isSelect(long call)
{
    switch (call) {
#ifdef SYS_select
    case SYS_select:
#endif
#ifdef SYS_poll
    case SYS_poll:
#endif
    case SYS_pselect6:
    case SYS_ppoll:
        return true;
    default:
        return false;
    }
}

// Whether descriptor fd of process pid is the terminal (the process's own
// terminal, /dev/tty, counts as the terminal of its group). known is false
// when that can't be seen.
bool isTerminal(qint64 pid, qulonglong fd, dev_t terminal, bool& known)
{
    struct stat target = {};
    known = ::stat(QFile::encodeName(QStringLiteral("/proc/%1/fd/%2").arg(pid).arg(fd)).constData(),
                   &target) == 0;
    if (!known || !S_ISCHR(target.st_mode))
        return false;
    const bool controlling = ::major(target.st_rdev) == 5 && ::minor(target.st_rdev) == 0;
    return target.st_rdev == terminal || controlling;
}

// What one thread of process pid does with the terminal.
Reader threadReading(qint64 pid, const QString& task, dev_t terminal)
{
    const QList<QByteArray> fields = ProcStat::Fields(task + QStringLiteral("/stat"));
    // Only a thread in an interruptible sleep can be waiting for input.
    if (fields.isEmpty() || fields.first() != "S")
        return Reader::Nobody;
    if (closedForTests)
        return Reader::MayRead;
    const QByteArray syscall = readProcFile(task + QStringLiteral("/syscall")).trimmed();
    if (syscall.isEmpty())
        return Reader::MayRead; // closed to us
    const QList<QByteArray> words = syscall.split(' ');
    bool number = false;
    const long call = words.first().toLong(&number);
    if (!number || call < 0)
        return Reader::Nobody; // running, or asleep outside a system call
    // A wait in poll or select reads nothing: what is written meanwhile
    // would be left to whoever reads next.
    if (!isRead(call) || words.size() < 2)
        return Reader::Nobody;
    bool hex = false;
    const qulonglong fd = words.at(1).toULongLong(&hex, 16);
    if (!hex)
        return Reader::Nobody;
    bool known = false;
    const bool reads = isTerminal(pid, fd, terminal, known);
    if (!known)
        return Reader::MayRead; // closed to us, or gone while we looked
    return reads ? Reader::Reads : Reader::Nobody;
}

} // namespace

Reader GroupReading(qint64 group, dev_t terminal)
{
    if (group <= 0)
        return Reader::Nobody;
    Reader seen = Reader::Nobody;
    for (const qint64 pid : ProcStat::ProcessIds()) {
        const QList<QByteArray> fields = ProcStat::Fields(pid);
        if (fields.size() < 3 || fields.at(2).toLongLong() != group)
            continue;
        const QString tasks = QStringLiteral("/proc/%1/task").arg(pid);
        for (const QString& tid : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            const Reader reading = threadReading(pid, tasks + QLatin1Char('/') + tid, terminal);
            if (reading == Reader::Reads)
                return Reader::Reads;
            if (reading == Reader::MayRead)
                seen = Reader::MayRead;
        }
    }
    return seen;
}

Wait MainThreadWait(qint64 pid, dev_t terminal)
{
    const QString task = QStringLiteral("/proc/%1/task/%1").arg(pid);
    const QList<QByteArray> fields = ProcStat::Fields(task + QStringLiteral("/stat"));
    if (fields.isEmpty() || fields.first() != "S")
        return {};
    const QList<QByteArray> words =
        readProcFile(task + QStringLiteral("/syscall")).trimmed().split(' ');
    bool number = false;
    const long call = words.first().toLong(&number);
    if (!number || call < 0 || words.size() < 4)
        return {};
    bool hex = false;
    const qulonglong first = words.at(1).toULongLong(&hex, 16);
    bool known = false;
    if (hex && isRead(call) && isTerminal(pid, first, terminal, known)) {
        bool counted = false;
        const qulonglong count = words.at(3).toULongLong(&counted, 16);
        return {Wait::Read, counted ? count : 0};
    }
    // select's and poll's first word is the count of descriptors (for
    // select, the highest one plus one): a single one, descriptor 0.
    if (hex && isSelect(call) && first == 1 && isTerminal(pid, 0, terminal, known))
        return {Wait::Select, 0};
    return {};
}

namespace Testing {

void SetClosed(bool closed)
{
    closedForTests = closed;
}

} // namespace Testing

} // namespace TerminalReaders
