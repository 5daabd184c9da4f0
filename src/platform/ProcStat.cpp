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
    const QByteArray line = stat.read(4096);
    const qsizetype close = line.lastIndexOf(')');
    if (close < 0)
        return {};
    return line.mid(close + 2).trimmed().split(' ');
}

QList<QByteArray> Fields(qint64 pid)
{
    return Fields(QStringLiteral("/proc/%1/stat").arg(pid));
}

} // namespace ProcStat
