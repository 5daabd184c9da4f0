#pragma once
// The one application object: state that outlives any window, the start-up and
// shutdown order, and the report of failures that nothing else caught.
//
// Shared instances: a class whose single instance is reached "through an
// accessor of the same name" offers a static instance() (App::instance(),
// Window_Main::instance(), ...). Where a caller must not create the instance
// as a side effect, the class also offers existing(), which may return null.

#include "core/AppException.h"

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
    QString mTerminalPath;
    QString mTerminalProgram;
    bool mRegServerListIsDirty = false;
    std::unique_ptr<KeyChainHandleCLass> mKeyChainHandle;

    // Events.
    virtual void Event_Opening();
    virtual void Event_Closing();
    // Shows the fixed failure message; always answers false (not handled).
    bool Event_UnhandledException(const QString& message, int errorNumber);

    // Menu handlers, registered by item name at early start-up.
    bool _File_SaveAsShell_Action();
    bool _HelpAboutQuillmere_Action(int index);

    // "(Ver. 2.05.0 Build 155)" from the version data.
    QString VersionText() const;

protected:
    // The steps of Event_Opening, in order; protected so a test can watch the order.
    virtual void AddApplVersionToAboutMenu();
    virtual void SetMountRoot();
    virtual void CreateKeyChainHandle();
};
