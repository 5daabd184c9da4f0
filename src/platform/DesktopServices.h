#pragma once
// Implementations of the platform services that need no widgets. They serve
// Linux and macOS alike; where the two differ the difference is spelt out in
// the implementation.

#include "platform/Platform.h"

class DesktopKeyState : public KeyStateService
{
public:
    bool optionKeyDown() const override;
    bool revealKeyDown() const override;
    bool commandKeyDown() const override;
};

class DesktopPointer : public PointerService
{
public:
    QPoint position() const override;
};

class DesktopClipboard : public ClipboardService
{
public:
    QString text() const override;
    void setText(const QString& text) override;
    bool supportsSelection() const override;
    void setSelectionText(const QString& text) override;
};

class SystemClock : public ClockService
{
public:
    QDateTime now() const override;
};

class ProcessEnvironment : public EnvironmentService
{
public:
    QString value(const QString& name) const override;
    QString operatingSystemVersion() const override;
};

class DesktopFolders : public FolderService
{
public:
    QString homeFolder() const override;
    QString applicationDataFolder() const override;
    QString volumesFolder() const override;
    QStringList applicationsFolders() const override;
    QString resourcesFolder() const override;
    QString frameworksFolder() const override;
};

class PaletteAppearance : public AppearanceService
{
public:
    bool isDarkAppearance() const override;
    QColor namedColor(const QString& name) const override;
};

class GuiDisplays : public DisplayService
{
public:
    std::optional<QRect> firstDisplayAvailableArea() const override;
};

class DesktopUrls : public UrlService
{
public:
    bool openUrl(const QUrl& url) override;
};

// Linux: the keyring collections of the secret service, one file each under
// the user's data folder ("keyrings/<name>.keyring").
class KeyringFolderKeychains : public KeychainService
{
public:
    explicit KeyringFolderKeychains(QString folder = {});
    int count() const override;
    int getName(int index, std::uint8_t (&buffer)[256]) const override;

private:
    QStringList files() const;
    QString mFolder;
};

// The system's own `open` (macOS).
class SystemLauncher : public LauncherService
{
public:
    QString openProgramFolder() const override { return {}; }
    // An application bundle is a folder.
    bool canOpen(const QString& applicationPath) const override;
};

// Linux: the stand-ins of AppStandIns in the user's application-data folder.
class StandInLauncher : public LauncherService
{
public:
    explicit StandInLauncher(QString root);
    // Makes the stand-ins afresh from the programs on PATH, with the `open`
    // found in resourcesFolder.
    void prepare(const QString& resourcesFolder);
    QString openProgramFolder() const override;
    // As our `open` (resources/quillmere-open) finds it: an executable file at
    // the path, or, for a path in the system's utilities folder, which does
    // not exist here, the stand-in of that name.
    bool canOpen(const QString& applicationPath) const override;

private:
    QString mRoot;
};

// Linux: /proc/self/mountinfo; elsewhere: nothing is known to be mounted.
class SystemMountTable : public MountTableService
{
public:
    QStringList mountPoints() const override;
};

// The system's own `ifconfig`, `networksetup` and `dns-sd` (macOS).
class SystemNetworkTools : public NetworkToolsService
{
public:
    QStringList programWords(const QString& program) const override { return {program}; }
    bool versionDecidesNumbering() const override { return true; }
};

// Linux: the stand-in program that prints the macOS formats, run with the
// macOS program's name as its first argument.
class StandInNetworkTools : public NetworkToolsService
{
public:
    explicit StandInNetworkTools(QString standInProgram);
    QStringList programWords(const QString& program) const override;
    bool versionDecidesNumbering() const override { return false; }

    // The stand-in's name; it is installed beside the executable.
    static QString ProgramName() { return QStringLiteral("quillmere-netinfo"); }

private:
    QString mProgram;
};
