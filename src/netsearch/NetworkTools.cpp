/*
 * Builds and runs the shell commands for the interface listings. Command takes the program's words
 * from the platform's network tools when there are any, and otherwise uses the bare program name.
 * RunListing blocks until the command has ended.
 */
#include "netsearch/NetworkTools.h"

#include "platform/Platform.h"
#include "platform/ShellProcess.h"
#include "platform/ShellQuote.h"

#include <QStringList>

namespace NetworkTools {

QString Command(const QString& program, const QString& arguments)
{
    QStringList words{program};
    // Without an installed platform or its network tools, the shell looks up the bare name on its
    // path.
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
    process.SetExecuteMode(ShellProcess::Synchronous);
    process.SetBackend(QStringLiteral("/bin/sh"));
    process.Execute(command);
    const QString output = process.ReadAll();
    process.Close(); // what the command may have left running
    return output;
}

} // namespace NetworkTools
