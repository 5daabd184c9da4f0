#include "core/gui/App.h"

#include "core/BMString.h"
#include "core/GlobalsShell.h"
#include "mount/KeyChainHandleCLass.h"
#include "platform/Platform.h"

namespace {
App* gApp = nullptr;
}

App::App()
{
    gApp = this;
}

App::~App()
{
    if (gApp == this)
        gApp = nullptr;
}

App* App::instance()
{
    return gApp;
}

void App::SetVersionData()
{
    mMajorVersion = QUILLMERE_VERSION_MAJOR;
    mMinorVersion = QUILLMERE_VERSION_MINOR;
    mPatchVersion = QUILLMERE_VERSION_PATCH;
    mNonReleaseVersion = QUILLMERE_VERSION_BUILD;
    mStageCode = 3;
    mLongVersion = QStringLiteral("Quillmere, an sshfs front end. Free software, see the README.");
    mShortVersion = QStringLiteral("2.05.0 (142)");
    mPackageInfo.clear();
}

QString App::VersionText() const
{
    return BMString::FormatString(QStringLiteral("(Ver. %s.%s.%s Build %s)"),
                                  {QString::number(mMajorVersion),
                                   QStringLiteral("%1").arg(mMinorVersion, 2, 10, QLatin1Char('0')),
                                   QString::number(mPatchVersion),
                                   QString::number(mNonReleaseVersion)});
}

void App::Event_Opening()
{
    AddApplVersionToAboutMenu();
    StartBackgroundShell();
    QueueShellStartupCommands();
    SetMountRoot();
    mRegServerListIsDirty = false;
    CreateKeyChainHandle();
}

void App::AddApplVersionToAboutMenu()
{
    // The About item arrives with the menu bar.
}

void App::StartBackgroundShell()
{
    Globals::CreateAsyncShell(ShellProcess::Interactive);
    Globals::mAsyncShell->StartTimer(200);
}

void App::QueueShellStartupCommands()
{
    AsyncShellClass& shell = *Globals::mAsyncShell;
    shell.RequestExecCMD(QStringLiteral("PROMPT='$ '"), QString());
    shell.RequestExecCMD(BMString::FormatString(QStringLiteral("cd %s"),
                                                {Platform::get().folders->homeFolderShellPath()}),
                         QString());
    shell.RequestExecCMD(QStringLiteral("pwd"), QString());
}

void App::SetMountRoot()
{
    QString root = Platform::get().folders->volumesFolder();
    if (!root.endsWith(QLatin1Char('/')))
        BMString::AppendString(root, {QStringLiteral("/")});
    mMountPath = root;
}

void App::CreateKeyChainHandle()
{
    mKeyChainHandle = std::make_unique<KeyChainHandleCLass>();
}

void App::Event_Closing()
{
    ReleaseKeyChainHandle();
    CloseBackgroundShell();
}

void App::ReleaseKeyChainHandle()
{
    if (mKeyChainHandle)
        mKeyChainHandle.reset();
}

void App::CloseBackgroundShell()
{
    Globals::DisposeAsyncShell();
}

bool App::Event_UnhandledException(const QString& message, int errorNumber)
{
    const QString detail =
        BMString::FormatString(QStringLiteral("%s : %s"), {message, QString::number(errorNumber)});
    Platform::get().messageBox->showMessage(
        QStringLiteral("ハンドル出来ていない例外が発生しました") + QLatin1Char('\n') + detail);
    return false;
}

bool App::_HelpAboutQuillmere_Action(int /*index*/)
{
    // The About window arrives with its own window class.
    return true;
}
