/*
 * Answers questions about processes for tests: session members come from SessionReaper, a pid
 * counts as gone once its /proc entry no longer exists, and children are found by scanning every
 * listed process and matching its parent field against pid.
 */
#include "ProcessProbe.h"

#include "platform/ProcStat.h"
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
    for (const qint64 child : ProcStat::ProcessIds()) {
        const QList<QByteArray> fields = ProcStat::Fields(child); // empty once gone
        // The size check skips processes that ended between being listed and being read.
        if (fields.size() > 1 && fields.at(1).toLongLong() == pid)
            found << child;
    }
    return found;
}

} // namespace ProcessProbe
