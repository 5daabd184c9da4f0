#include "core/GlobalsTerminal.h"

#include "core/BMString.h"
#include "core/GlobalsShell.h"
#include "platform/Platform.h"
#include "platform/ShellQuote.h"

namespace Globals {

QString TerminalApplicationPath(const QString& folder, const QString& name)
{
    if (name.contains(QLatin1String("app"), Qt::CaseInsensitive))
        return BMString::FormatString(QStringLiteral("%s/%s"), {folder, name});
    return BMString::FormatString(QStringLiteral("%s/%s.app"), {folder, name});
}

void StartTerminal(const QString& folder, const QString& name)
{
    const QString application = TerminalApplicationPath(folder, name);
    Platform& platform = Platform::get();
    // What `open` would only complain about in the shell's output, which
    // nobody reads at this point, is said here.
    if (!mAsyncShell || (platform.launcher && !platform.launcher->canOpen(application))) {
        platform.messageBox->showMessage(
            BMString::FormatString(TerminalStrings::CantStartTerminal(), {name}));
        return;
    }
    mAsyncShell->RequestExecCMD(QStringLiteral("open "), ShellQuote::quote(application));
}

} // namespace Globals
