#pragma once
// Stand-ins for application bundles and for `open` where the system has
// neither (Linux).
//
// The terminal list looks for "<Name>.app" bundles in the applications folder
// and launches one with `open <path>`. Here a per-user folder plays the
// applications folder: for each known terminal program installed on PATH it
// holds a small launcher script named like that program's bundle
// ("Alacritty.app", "kitty.app", ...), and "Utilities/Terminal.app" starts the
// desktop's default terminal. Beside it, "bin/open" is our own `open`
// (resources/quillmere-open), which the background shell finds first on its
// PATH; so is our `umount` (resources/quillmere-umount), which falls back to
// fusermount3 where the system's umount refuses a user's own FUSE mount.

#include <QList>
#include <QString>
#include <QStringList>

namespace AppStandIns {

struct Launcher
{
    QString bundle;       // the bundle name it stands in for: "Alacritty.app"
    QStringList programs; // what it starts: the first one found on PATH
};

// The known terminals that exist for Linux, by bundle name.
QList<Launcher> KnownTerminals();
// "Terminal.app" of the system's utilities folder: the desktop's default terminal.
Launcher DefaultTerminal();

// The stand-ins' folder inside the user's application-data folder.
QString Root(const QString& applicationDataFolder);
// root/Applications: the folder searched for terminal bundles.
QString ApplicationsFolder(const QString& root);
// root/bin: the folder that holds `open`.
QString OpenProgramFolder(const QString& root);

// Brings the stand-ins up to date: keeps a launcher that is unchanged,
// removes one whose program is gone, writes one for every known terminal
// found in searchPath and one for the default terminal when there is one,
// and copies openProgram to bin/open. Answers
// false, with a warning logged, when something could not be written.
bool Build(const QString& root, const QStringList& searchPath, const QString& openProgram);

// Copies program into the folder that holds `open`, as name, executable.
// Answers false, with a warning logged, when that fails.
bool PlaceProgram(const QString& root, const QString& program, const QString& name);

} // namespace AppStandIns
