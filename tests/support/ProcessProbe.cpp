#include "ProcessProbe.h"

#include "platform/SessionReaper.h"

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

} // namespace ProcessProbe
