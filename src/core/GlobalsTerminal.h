#pragma once
// Globals: launching the chosen terminal program.

#include <QString>

namespace Globals {

// The application's path: folder, "/" and name, with ".app" appended unless
// the name holds "app" anywhere (in any letter case).
QString TerminalApplicationPath(const QString& folder, const QString& name);

// Queues on the background shell the request ("open ", the application's path
// quoted for the shell), so that `open` receives the path as one argument
// whatever it holds. Nothing waits for the launch; does nothing when there is
// no background shell.
void StartTerminal(const QString& folder, const QString& name);

} // namespace Globals
