#include "ProcessProbe.h"

#include "platform/SessionReaper.h"

#include <QDir>
#include <QFile>

namespace ProcessProbe {

QList<qint64> liveSessionMembers(qint64 sid)
{
    QList<qint64> members;
    for (const SessionReaper::Member& m : SessionReaper::LiveMembers(sid))
        members << m.pid;
    return members;
}

bool isZombie(qint64 pid)
{
    return SessionReaper::StateOf(pid) == 'Z';
}

bool isGone(qint64 pid)
{
    return !QFile::exists(QStringLiteral("/proc/%1").arg(pid));
}

QList<qint64> children(qint64 pid)
{
    QList<qint64> found;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString& entry : entries) {
        bool number = false;
        const qint64 child = entry.toLongLong(&number);
        if (!number)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(child));
        if (!stat.open(QIODevice::ReadOnly))
            continue; // gone meanwhile
        // "pid (name) state ppid ...": the name may hold blanks and brackets.
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1 && fields.at(1).toLongLong() == pid)
            found << child;
    }
    return found;
}

} // namespace ProcessProbe
