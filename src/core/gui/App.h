#pragma once
// The one application object: state that outlives any window, the start-up and
// shutdown order, and the report of failures that nothing else caught.
//
// Shared instances: a class whose single instance is reached "through an
// accessor of the same name" offers a static instance() (App::instance(),
// Window_Main::instance(), ...). Where a caller must not create the instance
// as a side effect, the class also offers existing(), which may return null.

#include "core/AppException.h"

#include <QObject>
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

    // State that outlives the windows.
    QString mMountPath;
    QString mTerminalPath;
    QString mTerminalProgram;
    bool mRegServerListIsDirty = false;
    std::unique_ptr<KeyChainHandleCLass> mKeyChainHandle;

    // Events.
    virtual void Event_Opening();
    virtual void Event_Closing();
    // Shows the fixed failure message; always answers false (not handled).
    bool Event_UnhandledException(const QString& message, int errorNumber);

    // Menu handlers.
    bool _HelpAboutQuillmere_Action(int index);

    // "(Ver. 2.05.0 Build 155)" from the version data.
    QString VersionText() const;

protected:
    // The steps of Event_Opening, in order; protected so a test can watch the order.
    virtual void AddApplVersionToAboutMenu();
    // Makes the background shell and starts its request pump (200 ms).
    virtual void StartBackgroundShell();
    // Queues the shell's start-up requests: the prompt, "cd" to the home
    // folder, "pwd".
    virtual void QueueShellStartupCommands();
    virtual void SetMountRoot();
    virtual void CreateKeyChainHandle();
    // The steps of Event_Closing, in order.
    virtual void ReleaseKeyChainHandle();
    virtual void CloseBackgroundShell();
};
