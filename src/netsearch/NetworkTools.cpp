#include "netsearch/NetworkTools.h"

#include "core/ShellQuote.h"
#include "platform/Platform.h"
#include "platform/ShellProcess.h"

#include <QStringList>

namespace NetworkTools {

QString Command(const QString& program, const QString& arguments)
{
    QStringList words{program};
    if (Platform::isInstalled() && Platform::get().networkTools)
        words = Platform::get().networkTools->programWords(program);
    QStringList quoted;
    for (const QString& w : words)
        quoted << ShellQuote::quoteIfNeeded(w);
    QString command = quoted.join(QLatin1Char(' '));
    if (!arguments.isEmpty())
        command += QLatin1Char(' ') + arguments;
    return command;
}

QString RunListing(const QString& command)
{
    ShellProcess process;
    process.SetExecuteMode(ShellProcess::Asynchronous);
    process.SetBackend(QStringLiteral("/bin/sh"));
    process.Execute(command);
    process.WaitForEnd(ListingTimeLimitMs);
    process.Close(); // also what a command that ran too long left behind
    return process.ReadAll();
}

} // namespace NetworkTools
