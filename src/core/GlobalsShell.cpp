/*
 * Defines the background-shell globals, and makes or closes the shared shell.
 */
#include "core/GlobalsShell.h"

namespace Globals {

std::shared_ptr<AsyncShellClass> mAsyncShell;
QStringList mFirstShellResLIst;
std::shared_ptr<PreemptiveStack> mPromptStack;

void CreateAsyncShell(ShellProcess::ExecuteModes mode)
{
    mAsyncShell = std::make_shared<AsyncShellClass>(mode);
    mAsyncShell->SetBackend(QStringLiteral("bash"));
}

void DisposeAsyncShell()
{
    if (!mAsyncShell)
        return;
    // Close runs before the reset, so the shell is closed even when other holders still keep the
    // object.
    mAsyncShell->Close();
    mAsyncShell.reset();
}

} // namespace Globals
