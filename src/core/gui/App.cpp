/*
 * Runs the application's start-up and shut-down sequences. Event_Opening fills the About caption,
 * starts the shared background shell and queues its first commands, picks a terminal, sets the
 * mount root, loads the server list and creates the keychain handle. Event_Closing releases the
 * handle and then disposes of the shell. A single static pointer makes the most recently
 * constructed App reachable through instance(). The menu actions forward either to the main
 * window's command-line actions or to a higher layer that shows the About window.
 */
#include "core/gui/App.h"

#include "core/AppVersion.h"
#include "core/BMString.h"
#include "core/CommandLineActions.h"
#include "core/GlobalsShell.h"
#include "core/gui/AppMainWindow.h"
#include "mount/KeyChainHandleCLass.h"
#include "platform/Platform.h"

#include <QAction>
#include <QDir>
#include <QMenu>

namespace {
App* gApp = nullptr;
}

App::App()
{
    // The latest App constructed takes the pointer. The destructor clears it only if it still
    // points here, so destroying an older instance leaves a newer one reachable.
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
    mMajorVersion = AppVersion::Major;
    mMinorVersion = AppVersion::Minor;
    mPatchVersion = AppVersion::Patch;
    mNonReleaseVersion = AppVersion::NonRelease;
    mStageCode = 3;
    mLongVersion = QStringLiteral("Quillmere, an sshfs front end. Free software, see the README.");
    mShortVersion = QStringLiteral("2.05.0 (142)");
    mPackageInfo.clear();
}

QString App::VersionText() const
{
    return AppVersion::Format(QStringLiteral("(Ver. %s.%s.%s Build %s)"), mMajorVersion,
                              mMinorVersion, mPatchVersion, mNonReleaseVersion);
}

void App::Event_Opening()
{
    AddApplVersionToAboutMenu();
    // This must run before QueueShellStartupCommands, which dereferences Globals::mAsyncShell
    // created here.
    StartBackgroundShell();
    QueueShellStartupCommands();
    SearchKnownTerm();
    SetMountRoot();
    LoadRegisterServer();
    // Cleared after loading, so the list just read counts as unchanged.
    mRegServerListIsDirty = false;
    CreateKeyChainHandle();
}

void App::AddApplVersionToAboutMenu()
{
    if (!mMenuBar)
        return;
    QMenu* help = mMenuBar->findChild<QMenu*>(QStringLiteral("HelpMenu"));
    QAction* about =
        help ? help->findChild<QAction*>(QStringLiteral("HelpAboutQuillmere")) : nullptr;
    if (!about)
        return;
    // Fills the "%s" in the action's current text with VersionText.
    about->setText(BMString::FormatString(about->text(), {VersionText()}));
}

void App::StartBackgroundShell()
{
    Globals::CreateAsyncShell(ShellProcess::Interactive);
    // Where the system has no `open`, our own comes first on the shell's PATH.
    if (Platform::get().launcher)
        Globals::mAsyncShell->SetPathPrefix(Platform::get().launcher->openProgramFolder());
    Globals::mAsyncShell->StartTimer(200);
}

void App::QueueShellStartupCommands()
{
    AsyncShellClass& shell = *Globals::mAsyncShell;
    shell.AddStartupRequest(QStringLiteral("PROMPT='$ '"), QString());
    shell.AddStartupRequest(
        BMString::FormatString(QStringLiteral("cd %s"),
                               {Platform::get().folders->homeFolderShellPath()}),
        QString());
    shell.AddStartupRequest(QStringLiteral("pwd"), QString());
}

void App::SearchKnownTerm()
{
    mTerminalProgram.clear();
    mTerminalPath.clear();
    const QStringList folders = Platform::get().folders->applicationsFolders();
    // Only the first applications folder is searched. With no folders, value(0) is an empty path
    // and only the system terminal is found. The first entry found becomes the default terminal.
    mTermList.append(TerminalDiscovery::Search(folders.value(0)));
    mTerminalPath = mTermList.constFirst().first;
    mTerminalProgram = mTermList.constFirst().second;
}

void App::SetMountRoot()
{
    QString root = Platform::get().folders->volumesFolder();
    // Ensures a trailing slash so that names can be appended directly, for example "/Volumes"
    // becomes "/Volumes/".
    if (!root.endsWith(QLatin1Char('/')))
        BMString::AppendString(root, {QStringLiteral("/")});
    mMountPath = root;
}

void App::LoadRegisterServer()
{
    mServerRegList->Load();
}

void App::SaveRegsterServer()
{
    mServerRegList->Save();
}

void App::CreateKeyChainHandle()
{
    mKeyChainHandle = std::make_unique<KeyChainHandleCLass>();
}

void App::Event_Closing()
{
    // Reverses the opening order: the keychain handle goes first, then the shell.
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
    // Returns false after showing the message, which has the error number added after " : ".
    return false;
}

bool App::SaveAsShellScript()
{
    // The command line is the main window's; without one there is nothing to save.
    AppMainWindow* main = AppMainWindow::Current();
    CommandLineActions* actions = main ? main->Actions() : nullptr;
    // False when there is no main window or it has no actions; otherwise the result of the
    // actions' own save.
    return actions && actions->SaveAsShellScript();
}

bool App::_File_SaveAsShell_Action()
{
    return SaveAsShellScript();
}

bool App::_HelpAboutQuillmere_Action(int /*index*/)
{
    // The About window belongs to a higher layer, which answers the request.
    emit AboutWindowRequested();
    return true;
}
