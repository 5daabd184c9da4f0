#include "core/GlobalsTerminal.h"

#include "core/BMString.h"
#include "core/GlobalsShell.h"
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
    if (!mAsyncShell)
        return;
    mAsyncShell->RequestExecCMD(QStringLiteral("open "),
                                ShellQuote::quote(TerminalApplicationPath(folder, name)));
}

} // namespace Globals
