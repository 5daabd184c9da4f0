/*
 * Reads /proc directly. ProcessIds keeps each entry whose name parses as a number, Fields splits a
 * stat line after the command name, and Signals ORs the signal masks of a status file together.
 */
#include "platform/ProcStat.h"

#include <QDir>
#include <QFile>

namespace ProcStat {

QList<qint64> ProcessIds()
{
    QList<qint64> ids;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString& name : entries) {
        bool numeric = false;
        const qint64 pid = name.toLongLong(&numeric);
        if (numeric)
            ids << pid;
    }
    return ids;
}

QList<QByteArray> Fields(const QString& statFile)
{
    QFile stat(statFile);
    if (!stat.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return {};
    // One unbuffered read of at most 4096 bytes takes the whole stat line.
    const QByteArray line = stat.read(4096);
    const qsizetype close = line.lastIndexOf(')');
    if (close < 0)
        return {};
    // close + 2 skips the ')' and the blank after it. For "7 (a) b) S 1", the last ')' follows b,
    // so the fields start "S", "1".
    return line.mid(close + 2).trimmed().split(' ');
}

QList<QByteArray> Fields(qint64 pid)
{
    return Fields(QStringLiteral("/proc/%1/stat").arg(pid));
}

SignalSets Signals(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return {};
    SignalSets sets;
    int found = 0;
    const QList<QByteArray> lines = status.read(16384).split('\n');
    for (const QByteArray& line : lines) {
        const qsizetype colon = line.indexOf(':');
        if (colon < 0)
            continue;
        const QByteArray name = line.left(colon);
        // SigPnd (the thread's pending set) and ShdPnd (the process-wide one) both go into
        // pending.
        quint64* set = name == "SigPnd" || name == "ShdPnd" ? &sets.pending
                       : name == "SigIgn"                   ? &sets.ignored
                       : name == "SigCgt"                   ? &sets.caught
                                                            : nullptr;
        if (!set)
            continue;
        bool hex = false;
        const quint64 bits = line.mid(colon + 1).trimmed().toULongLong(&hex, 16);
        // A value that is not hex throws away everything read, leaving known false.
        if (!hex)
            return {};
        *set |= bits;
        ++found;
    }
    // known holds only when exactly four mask lines were read and parsed.
    sets.known = found == 4;
    return sets;
}

} // namespace ProcStat
