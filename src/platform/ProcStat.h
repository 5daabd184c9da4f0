#pragma once
// Reading the process table in /proc.

#include <QByteArray>
#include <QList>
#include <QString>

namespace ProcStat {

// The ids of the processes in /proc now (some may be gone by the time they
// are looked at).
QList<qint64> ProcessIds();

// The fields of a stat file (/proc/<pid>/stat or /proc/<pid>/task/<tid>/stat)
// after the command name: state, ppid, pgrp, session, ... (the start time is
// the 20th of them). The name may hold anything, blanks and brackets too, so
// the split starts after its last ')'. Empty when the file can't be read.
QList<QByteArray> Fields(const QString& statFile);
QList<QByteArray> Fields(qint64 pid);

// Signal sets from /proc/<pid>/status, one bit per signal (bit n-1 for
// signal n): those waiting to be taken (by the process or by its main
// thread), those it ignores and those it catches. known is false when the
// file can't be read.
struct SignalSets
{
    bool known = false;
    quint64 pending = 0;
    quint64 ignored = 0;
    quint64 caught = 0;
};
SignalSets Signals(qint64 pid);

} // namespace ProcStat
