#pragma once
// The one application object: state that outlives any window, the start-up and
// shutdown order, and the report of failures that nothing else caught.
//
// Shared instances: a class whose single instance is reached "through an
// accessor of the same name" offers a static instance() (App::instance(),
// Window_Main::instance(), ...). Where a caller must not create the instance
// as a side effect, the class also offers existing(), which may return null.

#include "core/AppException.h"
#include "core/RegisteredServerList.h"
#include "core/TerminalDiscovery.h"

#include <QList>
#include <QMenuBar>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

class KeyChainHandleCLass;

class App : public QObject
{
    Q_OBJECT
public:
    App();
    ~App() override;

    // The application object, or null before it is created.
    static App* instance();

    // Version data, stored at early start-up.
    int mMajorVersion = 0;
    int mMinorVersion = 0;
    int mPatchVersion = 0;
    int mNonReleaseVersion = 0;
    int mStageCode = 0;
    QString mLongVersion;
    QString mShortVersion;
    QString mPackageInfo;
    void SetVersionData();

    // The application's menu bar (the shared MainMenuBar), set at early start-up.
    QPointer<QMenuBar> mMenuBar;

    // State that outlives the windows.
    QString mMountPath;
    // The chosen terminal: its folder and its name without ".app".
    QString mTerminalPath;
    QString mTerminalProgram;
    // The terminal programs found at start-up, in discovery order.
    QList<TerminalEntry> mTermList;
    // The working list of registered servers, loaded from the store at the
    // opening; the main window shows this very list and changes it.
    const std::shared_ptr<RegisteredServerList> mServerRegList =
        std::make_shared<RegisteredServerList>();
    // The list has changed since it was loaded (the list's own flag).
    bool& mRegServerListIsDirty = mServerRegList->mIsDirty;
    std::unique_ptr<KeyChainHandleCLass> mKeyChainHandle;

    // Events.
    virtual void Event_Opening();
    virtual void Event_Closing();
    // Shows the fixed failure message; always answers false (not handled).
    bool Event_UnhandledException(const QString& message, int errorNumber);

    // Writes the working list to the registered-server store when the list
    // changed in this run and the store does not hold it yet (a list that an
    // earlier save of this run wrote is not written again); tells the user
    // when that fails, and the next save tries again. The main window's
    // closing and an unhandled failure call it.
    virtual void SaveRegsterServer();

    // The main window's save: writes the command line the option panels
    // describe now into a new executable script chosen in a save dialog, or,
    // with the Option key held, appends it to an existing start-up file chosen
    // in an open dialog that shows hidden files (see CommandLineActions).
    // False when a required field of the Basic panel is empty (after the beep
    // and the focus) or no main window is open, true otherwise, whether or not
    // a file was written; a file that can't be written is reported to the user.
    virtual bool SaveAsShellScript();

    // Menu handlers, registered by item name at early start-up.
    bool _File_SaveAsShell_Action();
    bool _HelpAboutQuillmere_Action(int index);

    // "(Ver. 2.05.0 Build 155)" from the version data.
    QString VersionText() const;

signals:
    // The About command: whoever answers shows the About window and returns
    // once it has closed.
    void AboutWindowRequested();

private:
    // The steps of Event_Opening, in order.
    void AddApplVersionToAboutMenu();
    // Makes the background shell and starts its request pump (200 ms).
    void StartBackgroundShell();
    // Queues the shell's start-up requests: the prompt, "cd" to the home
    // folder, "pwd"; a shell started again after its bash has ended gets
    // them too.
    void QueueShellStartupCommands();
    // Fills mTermList and chooses its first entry.
    void SearchKnownTerm();
    void SetMountRoot();
    // Reads the registered-server store into mServerRegList.
    void LoadRegisterServer();
    void CreateKeyChainHandle();
    // The steps of Event_Closing, in order.
    void ReleaseKeyChainHandle();
    void CloseBackgroundShell();
};
