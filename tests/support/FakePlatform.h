#pragma once
// A platform for tests: every service answers from fields the test sets, and
// records what the program asked of it.

#include "platform/Platform.h"

#include <QHash>
#include <QStringList>

#include <functional>

class FakeKeyState : public KeyStateService
{
public:
    // One Option key serves presses and the password reveal alike here.
    bool option = false;
    bool command = false;
    bool optionKeyDown() const override { return option; }
    bool revealKeyDown() const override { return option; }
    bool commandKeyDown() const override { return command; }
};

class FakePointer : public PointerService
{
public:
    QPoint pos;
    QPoint position() const override { return pos; }
};

class FakeBeep : public BeepService
{
public:
    int count = 0;
    void beep() override { ++count; }
};

class FakeMessageBox : public MessageBoxService
{
public:
    QStringList shown;
    // Runs while a message shows, as the events do while a box waits.
    std::function<void()> whileShown;
    void showMessage(const QString& text) override
    {
        shown << text;
        if (whileShown)
            whileShown();
    }
};

class FakeFileDialogs : public FileDialogService
{
public:
    // Answers given in order; an empty answer means "cancelled".
    QStringList nextOpenAnswers;
    QStringList nextSaveAnswers;
    int openCalls = 0;
    int saveCalls = 0;
    bool lastShowHidden = false;
    QString lastOpenDirectory;
    QString lastOpenFilter;
    QString lastSuggestedName;
    QString openFile(QWidget*, const QString&, const QString& directory, const QString& filter,
                     bool showHidden) override
    {
        ++openCalls;
        lastShowHidden = showHidden;
        lastOpenDirectory = directory;
        lastOpenFilter = filter;
        return nextOpenAnswers.isEmpty() ? QString() : nextOpenAnswers.takeFirst();
    }
    QString saveFile(QWidget*, const QString&, const QString&, const QString& suggested) override
    {
        ++saveCalls;
        lastSuggestedName = suggested;
        return nextSaveAnswers.isEmpty() ? QString() : nextSaveAnswers.takeFirst();
    }
};

class FakeClipboard : public ClipboardService
{
public:
    QString content;
    // A primary selection as X11 keeps one; none unless the test says so.
    bool hasSelection = false;
    QString selection;
    QString text() const override { return content; }
    void setText(const QString& text) override { content = text; }
    bool supportsSelection() const override { return hasSelection; }
    void setSelectionText(const QString& text) override { selection = text; }
};

class FakeClock : public ClockService
{
public:
    QDateTime fixed = QDateTime(QDate(2026, 12, 14), QTime(9, 5, 7, 250));
    QDateTime now() const override { return fixed; }
};

class FakeEnvironment : public EnvironmentService
{
public:
    QHash<QString, QString> values;
    QString osVersion = QStringLiteral("13.0");
    QString value(const QString& name) const override { return values.value(name); }
    QString operatingSystemVersion() const override { return osVersion; }
};

class FakeFolders : public FolderService
{
public:
    QString home;
    QString appData;
    QString volumes;
    QStringList applications;
    QString resources;
    QString frameworks;
    QString homeFolder() const override { return home; }
    QString applicationDataFolder() const override { return appData; }
    QString volumesFolder() const override { return volumes; }
    QStringList applicationsFolders() const override { return applications; }
    QString resourcesFolder() const override { return resources; }
    QString frameworksFolder() const override { return frameworks; }
};

class FakeAppearance : public AppearanceService
{
public:
    bool dark = false;
    bool isDarkAppearance() const override { return dark; }
    QColor namedColor(const QString& name) const override;
};

class FakeIcons : public SystemIconService
{
public:
    QPixmap alertIcon(Kind kind, int size) const override;
};

class FakeDisplays : public DisplayService
{
public:
    // A common desktop, unless the test says otherwise; none means no display.
    std::optional<QRect> area = QRect(0, 0, 1920, 1050);
    std::optional<QRect> firstDisplayAvailableArea() const override { return area; }
};

class FakeUrls : public UrlService
{
public:
    QList<QUrl> opened;
    bool openUrl(const QUrl& url) override
    {
        opened << url;
        return true;
    }
};

class FakeKeychains : public KeychainService
{
public:
    struct Entry
    {
        QByteArray name;
        int status = 0;
    };
    QList<Entry> entries;
    int count() const override { return static_cast<int>(entries.size()); }
    int getName(int index, std::uint8_t (&buffer)[256]) const override;
};

class FakeLauncher : public LauncherService
{
public:
    QString folder;
    // Paths at which no application is found; every other one opens.
    QStringList unopenable;
    QString openProgramFolder() const override { return folder; }
    bool canOpen(const QString& applicationPath) const override
    {
        return !unopenable.contains(applicationPath);
    }
};

class FakeMountTable : public MountTableService
{
public:
    QStringList points;
    QStringList mountPoints() const override { return points; }
};

// Each program runs as the words set for it; unless a test sets them, a
// program prints nothing ("true").
class FakeNetworkTools : public NetworkToolsService
{
public:
    QHash<QString, QStringList> words;
    bool versionNumbering = true;
    bool versionDecidesNumbering() const override { return versionNumbering; }
    QStringList programWords(const QString& program) const override
    {
        return words.value(program, {QStringLiteral("true")});
    }
    // The application's own stand-in, as built with the project.
    static QString StandIn() { return QStringLiteral(QM_BINARY_DIR "/bin/quillmere-netinfo"); }
    // Every program runs through the real stand-in.
    void useStandIn()
    {
        versionNumbering = false;
        for (const char* p : {"ifconfig", "networksetup", "dns-sd"})
            words.insert(QString::fromLatin1(p), {StandIn(), QString::fromLatin1(p)});
    }
};

// Installs a fresh fake platform and gives typed access to its services.
// Temporary folders (home, application data, volumes) are made per instance.
class FakePlatform
{
public:
    FakePlatform();
    ~FakePlatform();

    FakeKeyState& keys;
    FakePointer& pointer;
    FakeBeep& beeper;
    FakeMessageBox& messageBox;
    FakeFileDialogs& fileDialogs;
    FakeClipboard& clipboard;
    FakeClock& clock;
    FakeEnvironment& environment;
    FakeFolders& folders;
    FakeAppearance& appearance;
    FakeIcons& icons;
    FakeDisplays& displays;
    FakeUrls& urls;
    FakeKeychains& keychains;
    FakeLauncher& launcher;
    FakeMountTable& mounts;
    FakeNetworkTools& networkTools;

    // A scratch folder removed with the fake.
    QString scratch() const;

private:
    struct Parts;
    std::unique_ptr<Parts> mParts;
};
