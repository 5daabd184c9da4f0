#pragma once
// Looks at processes from outside, through /proc, to check that what a test
// started has ended and been collected.

#include <QList>

namespace ProcessProbe {

// The processes of session sid that are still alive (zombies left out).
QList<qint64> liveSessionMembers(qint64 sid);

// Whether pid is a zombie: ended but not collected by its parent.
bool isZombie(qint64 pid);

// Whether pid has ended and been collected (no trace of it left).
bool isGone(qint64 pid);

// The children of pid, those ended but not collected included.
QList<qint64> children(qint64 pid);

} // namespace ProcessProbe
