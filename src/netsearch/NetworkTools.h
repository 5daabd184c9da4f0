#pragma once
// Running the programs that the local-network search reads (see
// NetworkToolsService): the shell text for one of them, and a synchronous run
// of a listing command.

#include <QString>

namespace NetworkTools {

// The shell text that runs program ("ifconfig", "networksetup" or "dns-sd")
// through the platform's network tools, each word quoted where a shell needs
// it, followed by one blank and arguments when there are any.
QString Command(const QString& program, const QString& arguments = {});

// Runs command with /bin/sh in a new plain process, waits until it has ended
// and answers all it printed.
QString RunListing(const QString& command);

} // namespace NetworkTools
