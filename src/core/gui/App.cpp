#include "core/gui/App.h"

#include "core/BMString.h"
#include "mount/KeyChainHandleCLass.h"
#include "platform/Platform.h"

#include <QAction>
#include <QMenu>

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
    SetMountRoot();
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
    about->setText(BMString::FormatString(about->text(), {VersionText()}));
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
    if (mKeyChainHandle)
        mKeyChainHandle.reset();
}

bool App::Event_UnhandledException(const QString& message, int errorNumber)
{
    const QString detail =
        BMString::FormatString(QStringLiteral("%s : %s"), {message, QString::number(errorNumber)});
    Platform::get().messageBox->showMessage(
        QStringLiteral("ハンドル出来ていない例外が発生しました") + QLatin1Char('\n') + detail);
    return false;
}

bool App::_File_SaveAsShell_Action()
{
    // Saving the command line as a shell script arrives with the command-line
    // builder; until then the item handles nothing.
    return false;
}

bool App::_HelpAboutQuillmere_Action(int /*index*/)
{
    // The About window arrives with its own window class.
    return true;
}
