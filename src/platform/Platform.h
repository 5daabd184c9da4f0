#pragma once
// The platform layer: every service the program asks of the operating system
// goes through one small interface here. Each has a Linux implementation, a
// macOS one where that is a thin call, and a fake in tests/support. The
// implementations are chosen in one place, createPlatform() (platform/gui).

#include <QColor>
#include <QDateTime>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <cstdint>
#include <memory>
#include <optional>

class QWidget;

// The Option and Command keys. macOS has keys of these names. On Linux the
// Command key is Ctrl and the Option key is Alt or Shift: window managers
// commonly take Alt+click to move windows (openbox, xfwm4 and KDE Plasma 5 do
// by default), so a click with Alt would never reach the application, while
// they leave Shift+click alone. Shift also types capitals, however, and the
// password reveal acts while the pointer rests on a field that is being typed
// into: it follows Alt alone, which needs no click to reach the application.
class KeyStateService
{
public:
    virtual ~KeyStateService() = default;
    // The Option key of the roads a press takes with Option (and of the
    // second captions that announce them).
    virtual bool optionKeyDown() const = 0;
    // The Option key that shows a password field's text under the pointer.
    virtual bool revealKeyDown() const = 0;
    virtual bool commandKeyDown() const = 0;
};

class PointerService
{
public:
    virtual ~PointerService() = default;
    // The pointer's position on the screen.
    virtual QPoint position() const = 0;
};

class BeepService
{
public:
    virtual ~BeepService() = default;
    virtual void beep() = 0;
};

class MessageBoxService
{
public:
    virtual ~MessageBoxService() = default;
    // A simple message box that shows one text and waits until it is dismissed.
    virtual void showMessage(const QString& text) = 0;
};

class FileDialogService
{
public:
    virtual ~FileDialogService() = default;
    // Both return the chosen native path, or an empty text when cancelled.
    virtual QString openFile(QWidget* parent, const QString& title, const QString& directory,
                             const QString& filter, bool showHidden) = 0;
    virtual QString saveFile(QWidget* parent, const QString& title, const QString& directory,
                             const QString& suggestedName) = 0;
};

class ClipboardService
{
public:
    virtual ~ClipboardService() = default;
    virtual QString text() const = 0;
    virtual void setText(const QString& text) = 0;
    // Whether the system also keeps a primary selection (X11): the text that
    // a middle click and Shift+Insert paste, which terminals such as xterm
    // paste in place of the clipboard.
    virtual bool supportsSelection() const = 0;
    virtual void setSelectionText(const QString& text) = 0;
};

class ClockService
{
public:
    virtual ~ClockService() = default;
    // The current local date and time.
    virtual QDateTime now() const = 0;
};

class EnvironmentService
{
public:
    virtual ~EnvironmentService() = default;
    virtual QString value(const QString& name) const = 0;
    virtual QString operatingSystemVersion() const = 0;
};

class FolderService
{
public:
    virtual ~FolderService() = default;
    virtual QString homeFolder() const = 0;
    // The home folder's path quoted for a POSIX shell.
    QString homeFolderShellPath() const;
    // Where per-user application data lives (~/Library/Application Support on
    // macOS, the XDG data home on Linux).
    virtual QString applicationDataFolder() const = 0;
    // The system's volumes folder: "/Volumes" unless QM_VOLUMES_DIR says otherwise.
    virtual QString volumesFolder() const = 0;
    // Folders searched for terminal applications, most specific first; the
    // first is the system's applications folder.
    virtual QStringList applicationsFolders() const = 0;
    // Files installed with the application (the bundle's Resources folder).
    virtual QString resourcesFolder() const = 0;
    // Where the mount library lives (the bundle's Frameworks folder).
    virtual QString frameworksFolder() const = 0;
};

class AppearanceService
{
public:
    virtual ~AppearanceService() = default;
    virtual bool isDarkAppearance() const = 0;
    // Named system colours such as "contentBackgroundColor".
    virtual QColor namedColor(const QString& name) const = 0;
};

class SystemIconService
{
public:
    virtual ~SystemIconService() = default;
    enum class Kind
    {
        Note = 0,
        Stop = 1,
        Caution = 2
    };
    virtual QPixmap alertIcon(Kind kind, int size) const = 0;
};

// The displays attached to the machine.
class DisplayService
{
public:
    virtual ~DisplayService() = default;
    // The first display's available area (without the desktop's bars and
    // docks), in screen coordinates; none when there is no display.
    virtual std::optional<QRect> firstDisplayAvailableArea() const = 0;
};

class UrlService
{
public:
    virtual ~UrlService() = default;
    virtual bool openUrl(const QUrl& url) = 0;
};

// The user's keychains (on Linux: the keyring collections of the desktop's
// secret service).
class KeychainService
{
public:
    virtual ~KeychainService() = default;
    virtual int count() const = 0;
    // Writes the keychain's name as a length-prefixed text (one length byte,
    // then the bytes) into buffer and returns 0, or returns a non-zero status.
    virtual int getName(int index, std::uint8_t (&buffer)[256]) const = 0;
};

// Starting applications with `open` from the background shell. The system's
// own `open` serves where there is one; elsewhere a stand-in does (see
// AppStandIns).
class LauncherService
{
public:
    virtual ~LauncherService() = default;
    // A folder the background shell searches before its inherited PATH, so
    // that the `open` in it is found first; empty when the system's own serves.
    virtual QString openProgramFolder() const = 0;
    // Whether that `open` finds an application to start at applicationPath.
    virtual bool canOpen(const QString& applicationPath) const = 0;
};

// The system's table of mounts: which folders are mount points now. Read
// without touching the mounted file systems, so a dead mount or one that the
// user may not list (another user's FUSE mount) is still seen.
class MountTableService
{
public:
    virtual ~MountTableService() = default;
    // The absolute paths of the mount points.
    virtual QStringList mountPoints() const = 0;
    // Whether path (absolute; a trailing "/" is ignored) is a mount point.
    bool isMountPoint(const QString& path) const;
};

// The programs the local-network search reads: `ifconfig`, `networksetup` and
// `dns-sd` on macOS. Linux has no `networksetup` or `dns-sd` and its
// `ifconfig` prints another layout, so there the application's own stand-in
// (quillmere-netinfo, beside the executable) runs in their place and prints
// the macOS formats from Linux's own sources.
class NetworkToolsService
{
public:
    virtual ~NetworkToolsService() = default;
    // The words that run program ("ifconfig", "networksetup" or "dns-sd"),
    // before the program's own arguments; each word is one shell word.
    virtual QStringList programWords(const QString& program) const = 0;
    // Whether the system's version decides how `ifconfig` blocks are numbered
    // (macOS 27 and later number active interfaces differently); the Linux
    // stand-in always numbers block n for interface index n.
    virtual bool versionDecidesNumbering() const = 0;
};

class Platform
{
public:
    std::unique_ptr<KeyStateService> keys;
    std::unique_ptr<PointerService> pointer;
    std::unique_ptr<BeepService> beeper;
    std::unique_ptr<MessageBoxService> messageBox;
    std::unique_ptr<FileDialogService> fileDialogs;
    std::unique_ptr<ClipboardService> clipboard;
    std::unique_ptr<ClockService> clock;
    std::unique_ptr<EnvironmentService> environment;
    std::unique_ptr<FolderService> folders;
    std::unique_ptr<AppearanceService> appearance;
    std::unique_ptr<SystemIconService> icons;
    std::unique_ptr<DisplayService> displays;
    std::unique_ptr<UrlService> urls;
    std::unique_ptr<KeychainService> keychains;
    std::unique_ptr<LauncherService> launcher;
    std::unique_ptr<MountTableService> mounts;
    std::unique_ptr<NetworkToolsService> networkTools;

    // The installed platform. Installing replaces the previous one.
    static Platform& get();
    static void install(std::unique_ptr<Platform> platform);
    static bool isInstalled();
};
