#include "platform/DesktopServices.h"

#include "platform/AppStandIns.h"
#include "voskel3/MountTable.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QCursor>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPalette>
#include <QScreen>
#include <QStandardPaths>
#include <QSysInfo>

#include <cerrno>
#include <cstring>

// Qt reports the Option key of macOS as Alt. Which keys stand for it on
// Linux, and why, is told with KeyStateService.
bool DesktopKeyState::optionKeyDown() const
{
    // The modifiers are asked of the window system at the time of the call, not taken from the
    // last input event.
    const Qt::KeyboardModifiers held = QGuiApplication::queryKeyboardModifiers();
#ifdef Q_OS_MACOS
    return held.testFlag(Qt::AltModifier);
#else
    // Outside macOS, Shift also counts as the Option key.
    return held.testFlag(Qt::AltModifier) || held.testFlag(Qt::ShiftModifier);
#endif
}

bool DesktopKeyState::revealKeyDown() const
{
    // Only Alt, on every platform: unlike optionKeyDown, Shift never counts here.
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::AltModifier);
}

bool DesktopKeyState::commandKeyDown() const
{
    // Qt maps the Command key to ControlModifier on macOS, so one test serves both.
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier);
}

QPoint DesktopPointer::position() const
{
    return QCursor::pos();
}

QString DesktopClipboard::text() const
{
    return QGuiApplication::clipboard()->text();
}

void DesktopClipboard::setText(const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
}

bool DesktopClipboard::supportsSelection() const
{
    return QGuiApplication::clipboard()->supportsSelection();
}

void DesktopClipboard::setSelectionText(const QString& text)
{
    QGuiApplication::clipboard()->setText(text, QClipboard::Selection);
}

QDateTime SystemClock::now() const
{
    return QDateTime::currentDateTime();
}

QString ProcessEnvironment::value(const QString& name) const
{
    return qEnvironmentVariable(name.toLocal8Bit().constData());
}

QString ProcessEnvironment::operatingSystemVersion() const
{
    return QSysInfo::productVersion();
}

QString DesktopFolders::homeFolder() const
{
    return QDir::homePath();
}

QString DesktopFolders::applicationDataFolder() const
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

QString DesktopFolders::volumesFolder() const
{
    // An empty or unset override falls back to /Volumes on every platform.
    const QString overridden = qEnvironmentVariable("QM_VOLUMES_DIR");
    return overridden.isEmpty() ? QStringLiteral("/Volumes") : overridden;
}

QStringList DesktopFolders::applicationsFolders() const
{
    const QString overridden = qEnvironmentVariable("QM_APPLICATIONS_DIR");
    // An override replaces the whole list with that one folder.
    if (!overridden.isEmpty())
        return {overridden};
#ifdef Q_OS_MACOS
    return {QStringLiteral("/Applications")};
#else
    // No bundles here: the stand-ins made at start play the applications folder.
    return {AppStandIns::ApplicationsFolder(AppStandIns::Root(applicationDataFolder()))};
#endif
}

QString DesktopFolders::resourcesFolder() const
{
    const QString overridden = qEnvironmentVariable("QM_RESOURCES_DIR");
    if (!overridden.isEmpty())
        return overridden;
    const QString appDir = QCoreApplication::applicationDirPath();
#ifdef Q_OS_MACOS
    return QDir::cleanPath(appDir + QStringLiteral("/../Resources"));
#else
    // With the executable in prefix/bin this gives prefix/share/quillmere; cleanPath removes the
    // "..".
    return QDir::cleanPath(appDir + QStringLiteral("/../share/quillmere"));
#endif
}

QString DesktopFolders::frameworksFolder() const
{
    const QString appDir = QCoreApplication::applicationDirPath();
#ifdef Q_OS_MACOS
    return QDir::cleanPath(appDir + QStringLiteral("/../Frameworks"));
#else
    // Installed layout: the library sits beside the executable.
    return appDir;
#endif
}

bool PaletteAppearance::isDarkAppearance() const
{
    // Qt 6.4 has no colour-scheme query: a dark window background means dark.
    const QPalette pal = QGuiApplication::palette();
    // Lightness runs from 0 to 255: a window background of #303030 has lightness 48 and counts as
    // dark.
    return pal.color(QPalette::Window).lightness() < 128;
}

QColor PaletteAppearance::namedColor(const QString& name) const
{
    const QPalette pal = QGuiApplication::palette();
    // Each name maps to an active palette role; any name not matched gets the window colour.
    if (name == QLatin1String("contentBackgroundColor"))
        return pal.color(QPalette::Active, QPalette::Base);
    if (name == QLatin1String("secondaryContentBackgroundColor"))
        return pal.color(QPalette::Active, QPalette::AlternateBase);
    // darker(110) divides the brightness by 1.1, giving about 91% of the window colour.
    if (name == QLatin1String("underPageBackgroundColor"))
        return pal.color(QPalette::Active, QPalette::Window).darker(110);
    if (name == QLatin1String("windowBackgroundColor"))
        return pal.color(QPalette::Active, QPalette::Window);
    if (name == QLatin1String("textColor") || name == QLatin1String("labelColor"))
        return pal.color(QPalette::Active, QPalette::WindowText);
    if (name == QLatin1String("selectedContentBackgroundColor"))
        return pal.color(QPalette::Active, QPalette::Highlight);
    return pal.color(QPalette::Active, QPalette::Window);
}

std::optional<QRect> GuiDisplays::firstDisplayAvailableArea() const
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    // No screen at all gives no area rather than an empty rectangle.
    if (screens.isEmpty())
        return std::nullopt;
    return screens.first()->availableGeometry();
}

bool DesktopUrls::openUrl(const QUrl& url)
{
    return QDesktopServices::openUrl(url);
}

KeyringFolderKeychains::KeyringFolderKeychains(QString folder) : mFolder(std::move(folder))
{
    // An empty folder stands for keyrings under the generic data location.
    if (mFolder.isEmpty())
        mFolder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                  QStringLiteral("/keyrings");
}

QStringList KeyringFolderKeychains::files() const
{
    QDir dir(mFolder);
    // Sorting by name makes an index mean the same file in count and getName while the folder's
    // contents stay the same.
    return dir.entryList({QStringLiteral("*.keyring")}, QDir::Files, QDir::Name);
}

int KeyringFolderKeychains::count() const
{
    return static_cast<int>(files().size());
}

int KeyringFolderKeychains::getName(int index, std::uint8_t (&buffer)[256]) const
{
    const QStringList list = files();
    // Answers -1 for an index out of range, the open error for an unreadable file, and 0 with the
    // name filled in.
    if (index < 0 || index >= list.size())
        return -1;
    const QString path = QDir(mFolder).filePath(list.at(index));
    QFile f(path);
    // The file is opened only to prove it readable; when errno is 0 after a failure, EACCES is
    // reported.
    if (!f.open(QIODevice::ReadOnly))
        return errno != 0 ? errno : EACCES;
    // The name is stored length-first: for "login.keyring", completeBaseName gives "login",
    // buffer[0] is 5 and bytes 1 to 5 hold the name; at most 255 bytes fit.
    const QByteArray name = QFileInfo(path).completeBaseName().toUtf8().left(255);
    buffer[0] = static_cast<std::uint8_t>(name.size());
    std::memcpy(buffer + 1, name.constData(), static_cast<size_t>(name.size()));
    return 0;
}

StandInLauncher::StandInLauncher(QString root) : mRoot(std::move(root)) {}

void StandInLauncher::prepare(const QString& resourcesFolder)
{
    // PATH is split on colons with empty entries dropped; a failure of Build or PlaceProgram is
    // only logged by them and not passed on.
    AppStandIns::Build(mRoot,
                       qEnvironmentVariable("PATH").split(QLatin1Char(':'), Qt::SkipEmptyParts),
                       QDir(resourcesFolder).filePath(QStringLiteral("quillmere-open")));
    AppStandIns::PlaceProgram(mRoot,
                              QDir(resourcesFolder).filePath(QStringLiteral("quillmere-umount")),
                              QStringLiteral("umount"));
}

QString StandInLauncher::openProgramFolder() const
{
    return AppStandIns::OpenProgramFolder(mRoot);
}

bool StandInLauncher::canOpen(const QString& applicationPath) const
{
    static const QString systemUtilities = QStringLiteral("/System/Applications/Utilities/");
    QString target = applicationPath;
    if (target.startsWith(systemUtilities) && !QFileInfo::exists(target))
        target = QDir(AppStandIns::ApplicationsFolder(mRoot))
                     .filePath(QStringLiteral("Utilities/") + QFileInfo(target).fileName());
    const QFileInfo application(target);
    return application.isFile() && application.isExecutable();
}

bool SystemLauncher::canOpen(const QString& applicationPath) const
{
    return QFileInfo::exists(applicationPath);
}

QStringList SystemMountTable::mountPoints() const
{
    QStringList points;
#ifdef Q_OS_LINUX
    // The mount library's reader of the system's mount table.
    for (const std::string& point : voskel3::mountPoints())
        points << QString::fromStdString(point);
#endif
    return points;
}

StandInNetworkTools::StandInNetworkTools(QString standInProgram)
    : mProgram(std::move(standInProgram))
{
}

QStringList StandInNetworkTools::programWords(const QString& program) const
{
    return {mProgram, program};
}
