#include "ProcessProbe.h"

#include <QDir>
#include <QFile>

namespace {
// Fields after the command name of /proc/<pid>/stat: state, ppid, pgrp, session, ...
QList<QByteArray> statFields(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray line = f.readAll();
    const qsizetype close = line.lastIndexOf(')');
    if (close < 0)
        return {};
    return line.mid(close + 2).split(' ');
}
} // namespace

namespace ProcessProbe {

qint64 sessionOf(qint64 pid)
{
    const QList<QByteArray> f = statFields(pid);
    return f.size() < 4 ? -1 : f[3].toLongLong();
}

QList<qint64> liveSessionMembers(qint64 sid)
{
    QList<qint64> members;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString& name : entries) {
        bool ok = false;
        const qint64 pid = name.toLongLong(&ok);
        if (!ok)
            continue;
        const QList<QByteArray> f = statFields(pid);
        if (f.size() < 4 || f[3].toLongLong() != sid)
            continue;
        if (f[0] == "Z" || f[0] == "X")
            continue;
        members << pid;
    }
    return members;
}

bool isZombie(qint64 pid)
{
    const QList<QByteArray> f = statFields(pid);
    return !f.isEmpty() && f[0] == "Z";
}

bool isGone(qint64 pid)
{
    return !QFile::exists(QStringLiteral("/proc/%1").arg(pid));
}

} // namespace ProcessProbe
