#pragma once
// Globals: launching the chosen terminal program.

#include "core/LocalizedText.h"

#include <QString>

namespace TerminalStrings {
QM_TEXT(TerminalStrings, CantStartTerminal, "The terminal \"%s\" could not be started.")
} // namespace TerminalStrings

namespace Globals {

// The application's path: folder, "/" and name, with ".app" appended unless
// the name holds "app" anywhere (in any letter case).
QString TerminalApplicationPath(const QString& folder, const QString& name);

// Queues on the background shell the request ("open ", the application's path
// quoted for the shell), so that `open` receives the path as one argument
// whatever it holds. Nothing waits for the launch. When `open` would find no
// application at that path, or there is no background shell, nothing is
// queued and a message box names the terminal that could not be started.
void StartTerminal(const QString& folder, const QString& name);

} // namespace Globals
