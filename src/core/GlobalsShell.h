#pragma once
// The background shell and what belongs with it.

#include "core/AsyncShellClass.h"
#include "core/Preemptive.h"

#include <QStringList>

#include <memory>

namespace Globals {

// The one interactive background shell (bash on a pseudo-terminal): made by
// the application's opening, closed by its closing; null outside that time.
extern std::shared_ptr<AsyncShellClass> mAsyncShell;

// The start-up output of the background shell, drained into here by the main
// window; nothing reads it.
extern QStringList mFirstShellResLIst;

// Prompt lines waiting for the password dialog; made when the main window
// opens, emptied and dropped when it closes.
extern std::shared_ptr<PreemptiveStack> mPromptStack;

// Makes a new shell with mode and makes it mAsyncShell, then sets its backend
// to "bash". An earlier shell is not closed here: it is let go, and its
// process ends when its last holder lets go of it.
void CreateAsyncShell(ShellProcess::ExecuteModes mode);

// Closes mAsyncShell, when there is one, and sets it to null.
void DisposeAsyncShell();

} // namespace Globals
