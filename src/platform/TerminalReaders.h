#pragma once
// Whether a process waits in a read of a terminal.
//
// The system tells nobody that a reader is blocked on a terminal; what it
// does show is, for each thread, its state (/proc/<pid>/task/<tid>/stat,
// readable for every process) and, for a thread that sleeps, the system call
// it sleeps in with its arguments (.../syscall) and what its descriptors
// refer to (/proc/<pid>/fd). The last two are open only to those who may
// trace the process: the user's own processes, or everything for root, but
// not a set-user-ID program of another user (sudo, su). A thread that sleeps
// where it can't be looked into may be reading: that is MayRead, not Reads.
// One seen waiting in poll or select (for the terminal or anything else)
// reads nothing: it may as well end without reading.

#include <QtGlobal>

#include <sys/types.h>

namespace TerminalReaders {

enum class Reader
{
    Nobody,  // no process of the group waits in a read of the terminal
    Reads,   // one does: seen in its read of the terminal
    MayRead, // none is seen reading, but one that sleeps can't be looked into
};

// Whether a process of process group `group` waits in a read of the terminal
// whose device number is `terminal` (read directly or through /dev/tty). A
// thread that waits in poll or select is no reader.
Reader GroupReading(qint64 group, dev_t terminal);

// What the main thread of process pid waits in now with the terminal whose
// device number is `terminal`: a read of it (and how many bytes it asks
// for), or a select or poll for one descriptor, its standard input, when
// that is the terminal. Meant for a process of the caller's own: it is
// never taken as closed to us.
struct Wait
{
    enum Kind
    {
        Other,  // running, or waiting for anything else
        Read,   // in a read of the terminal
        Select, // in select or poll for the terminal alone
    };
    Kind kind = Other;
    qulonglong count = 0; // what a read asks for
};
Wait MainThreadWait(qint64 pid, dev_t terminal);

// For tests: every process looked at is closed, as a set-user-ID program of
// another user is to a normal user.
namespace Testing {
void SetClosed(bool closed);
} // namespace Testing

} // namespace TerminalReaders
