/*
 * Builds the list of terminals offered to the user. For each hard-coded candidate bundle, Search
 * checks the Utilities subfolder first and then the folder itself. Each hit records the native
 * folder path and the name with ".app" removed, and the system Terminal is always appended last.
 */
#include "core/TerminalDiscovery.h"

#include <QDir>
#include <QFileInfo>

namespace TerminalDiscovery {

namespace {
QString withoutAppEnding(const QString& candidate)
{
    QString name = candidate;
    // The first ".app", in any letter case and wherever it occurs, is removed, so "kitty.app"
    // becomes "kitty".
    const qsizetype at = name.indexOf(QLatin1String(".app"), 0, Qt::CaseInsensitive);
    if (at >= 0)
        name.remove(at, 4);
    return name;
}
} // namespace

QStringList Candidates()
{
    return {QStringLiteral("iTerm.app"),   QStringLiteral("Warp.app"),
            QStringLiteral("WezTerm.app"), QStringLiteral("Alacritty.app"),
            QStringLiteral("Ghostty.app"), QStringLiteral("Hyper.app"),
            QStringLiteral("kitty.app")};
}

TerminalEntry SystemTerminal()
{
    return {QStringLiteral("/System/Applications/Utilities"), QStringLiteral("Terminal")};
}

QList<TerminalEntry> Search(const QString& applicationsFolder)
{
    QList<TerminalEntry> found;
    // An empty folder skips the search, so the list holds only the system terminal.
    if (!applicationsFolder.isEmpty()) {
        const QDir applications(QDir::cleanPath(applicationsFolder));
        const QDir utilities(applications.filePath(QStringLiteral("Utilities")));
        const QString applicationsPath = QDir::toNativeSeparators(applications.path());
        const QString utilitiesPath = QDir::toNativeSeparators(utilities.path());
        for (const QString& candidate : Candidates()) {
            if (QFileInfo::exists(utilities.filePath(candidate)))
                found.append({utilitiesPath, withoutAppEnding(candidate)});
            if (QFileInfo::exists(applications.filePath(candidate)))
                found.append({applicationsPath, withoutAppEnding(candidate)});
        }
    }
    // The list is therefore never empty, which App::SearchKnownTerm relies on when it takes
    // constFirst.
    found.append(SystemTerminal());
    return found;
}

} // namespace TerminalDiscovery
