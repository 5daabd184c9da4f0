#pragma once
// Which of the known terminal programs are installed: the list the Expert
// panel offers and from which the copy action launches one.

#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

// A terminal entry: (native path of the folder that holds the application,
// the application's name without ".app").
using TerminalEntry = std::pair<QString, QString>;

namespace TerminalDiscovery {

// The known terminal applications, in the order they are searched.
QStringList Candidates();

// The entry that always ends the list, installed or not.
TerminalEntry SystemTerminal();

// For each candidate in order: an entry when it is installed in the "Utilities"
// child of applicationsFolder, then one when it is installed in
// applicationsFolder itself; finally the system terminal's entry.
QList<TerminalEntry> Search(const QString& applicationsFolder);

} // namespace TerminalDiscovery
