/*
 * Keeps a per-user folder of launcher scripts and copied programs in step with what is installed.
 * Build makes the Applications, Applications/Utilities and bin folders. For each launcher it takes
 * the first of its programs found on the search path and writes a small sh script that execs it,
 * or removes the entry when none is found. It then copies the open program into bin. Every file
 * goes through writeExecutable, which leaves a file alone when its bytes and mode already match,
 * so a repeated start rewrites nothing.
 */
#include "platform/AppStandIns.h"

#include "platform/BundleIdentifier.h"
#include "platform/ShellQuote.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace AppStandIns {

namespace {

// Mode 0755: read, write and execute for the owner, read and execute for group and others.
constexpr QFileDevice::Permissions Executable =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
    QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;

bool writeExecutable(const QString& path, const QByteArray& content)
{
    // Written at every start: a file already as it should be is left alone.
    QFile current(path);
    // Qt's permissions() also sets the User bits for the account running the program; they are
    // masked out so that an exact comparison with Executable can succeed.
    const QFileDevice::Permissions forUser =
        QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser;
    // The checks run in order: the file is opened only when its mode matches, and read only when
    // its size does.
    if ((current.permissions() & ~forUser) == Executable && current.open(QIODevice::ReadOnly) &&
        current.size() == content.size() && current.readAll() == content)
        return true;
    current.close();

    QSaveFile file(path);
    // QSaveFile writes beside the target and renames on commit, so a failed write leaves the
    // earlier script in place.
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() ||
        !file.commit()) {
        qWarning().noquote() << "cannot write" << path << ":" << file.errorString();
        return false;
    }
    // Setting the mode after each rewrite lets the next start's check find exactly Executable.
    return QFile::setPermissions(path, Executable);
}

// The order of programs is the order of preference: for the default terminal, x-terminal-emulator
// wins over xterm when both exist.
QString firstOnPath(const QStringList& programs, const QStringList& searchPath)
{
    for (const QString& program : programs) {
        const QString found = QStandardPaths::findExecutable(program, searchPath);
        if (!found.isEmpty())
            return found;
    }
    return {};
}

QByteArray launcherScript(const QString& program)
{
    return "#!/bin/sh\nexec " + ShellQuote::quote(program).toUtf8() + " \"$@\"\n";
}

} // namespace

QList<Launcher> KnownTerminals()
{
    return {{QStringLiteral("Warp.app"), {QStringLiteral("warp-terminal")}},
            {QStringLiteral("WezTerm.app"), {QStringLiteral("wezterm")}},
            {QStringLiteral("Alacritty.app"), {QStringLiteral("alacritty")}},
            {QStringLiteral("Ghostty.app"), {QStringLiteral("ghostty")}},
            {QStringLiteral("Hyper.app"), {QStringLiteral("hyper")}},
            {QStringLiteral("kitty.app"), {QStringLiteral("kitty")}}};
}

Launcher DefaultTerminal()
{
    return {QStringLiteral("Terminal.app"),
            {QStringLiteral("x-terminal-emulator"), QStringLiteral("gnome-terminal"),
             QStringLiteral("konsole"), QStringLiteral("xfce4-terminal"), QStringLiteral("xterm")}};
}

QString Root(const QString& applicationDataFolder)
{
    return QDir(applicationDataFolder)
        .filePath(QString::fromLatin1(Bundle::Identifier) + QStringLiteral("/StandIns"));
}

QString ApplicationsFolder(const QString& root)
{
    return QDir(root).filePath(QStringLiteral("Applications"));
}

QString OpenProgramFolder(const QString& root)
{
    return QDir(root).filePath(QStringLiteral("bin"));
}

bool Build(const QString& root, const QStringList& searchPath, const QString& openProgram)
{
    const QDir applications(ApplicationsFolder(root));
    const QDir utilities(applications.filePath(QStringLiteral("Utilities")));
    const QDir bin(OpenProgramFolder(root));
    for (const QDir& dir : {applications, utilities, bin}) {
        if (!QDir().mkpath(dir.path())) {
            qWarning().noquote() << "cannot make" << dir.path();
            return false;
        }
    }

    bool ok = true;
    // The write comes before && ok so that an earlier failure never skips the later launchers.
    auto place = [&](const QDir& dir, const Launcher& launcher) {
        const QString path = dir.filePath(launcher.bundle);
        const QString program = firstOnPath(launcher.programs, searchPath);
        if (program.isEmpty())
            QFile::remove(path); // a program removed since the last run loses its entry
        else
            ok = writeExecutable(path, launcherScript(program)) && ok;
    };
    for (const Launcher& launcher : KnownTerminals())
        place(applications, launcher);
    place(utilities, DefaultTerminal());

    // PlaceProgram is called first so that bin/open is copied even when a launcher could not be
    // written.
    return PlaceProgram(root, openProgram, QStringLiteral("open")) && ok;
}

bool PlaceProgram(const QString& root, const QString& program, const QString& name)
{
    const QDir bin(OpenProgramFolder(root));
    if (!QDir().mkpath(bin.path())) {
        qWarning().noquote() << "cannot make" << bin.path();
        return false;
    }
    QFile source(program);
    if (!source.open(QIODevice::ReadOnly)) {
        qWarning().noquote() << "cannot read" << program << ":" << source.errorString();
        return false;
    }
    return writeExecutable(bin.filePath(name), source.readAll());
}

} // namespace AppStandIns
