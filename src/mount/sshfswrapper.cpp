/*
 * Mounts a remote folder through a function in a mount library. DoMount takes the password from
 * the source set by setPasswordSource and the options from OptionList. It loads the file named by
 * libraryFile and runs the resolved function on a separate thread while a local event loop waits.
 * Afterwards it wipes the password copies and unloads the library. The setters only store values,
 * each DoMount reads them afresh, and a non-zero code becomes one message box through
 * ReportResult.
 */
#include "mount/sshfswrapper.h"

#include "platform/SecretWipe.h"

#include "core/AppException.h"
#include "core/BMString.h"
#include "mount/MountStrings.h"
#include "platform/Platform.h"

#include <QDir>
#include <QEventLoop>
#include <QLibrary>

#include <thread>

namespace {

const QString kDefaultCommand = QStringLiteral("/usr/local/bin/sshfs ");

#ifdef Q_OS_MACOS
const QString kLibraryName = QStringLiteral("libvoskel3.dylib");
#else
const QString kLibraryName = QStringLiteral("libvoskel3.so");
#endif

using SecretWipe::wipe;

} // namespace

sshfswrapper::sshfswrapper() : mSshfsPath(kDefaultCommand) {}

sshfswrapper::~sshfswrapper()
{
    mOptionList.clear();
    // The password is wiped, not merely released; the option list is only cleared.
    wipe(mPasswordStr);
}

void sshfswrapper::UserAndHost(const QString& value)
{
    mUserAndHostStr = value;
}

void sshfswrapper::RemotePath(const QString& value)
{
    mRemotePath = value;
}

void sshfswrapper::MountPoint(const QString& value)
{
    mMountPoint = value;
}

void sshfswrapper::Command(const QString& nativePath)
{
    mSshfsPath = QFileInfo(nativePath);
}

QStringList& sshfswrapper::OptionList()
{
    return mOptionList;
}

void sshfswrapper::setPasswordSource(std::function<QString()> source)
{
    mPasswordSource = std::move(source);
}

void sshfswrapper::setBusyHook(std::function<void(bool)> hook)
{
    mBusyHook = std::move(hook);
}

void sshfswrapper::setLibraryFile(const QString& file)
{
    mLibraryFile = file;
}

QString sshfswrapper::libraryFile() const
{
    // An explicit file wins, made absolute against the current directory; otherwise the fixed
    // library name inside the frameworks folder is used.
    if (!mLibraryFile.isEmpty())
        return QFileInfo(mLibraryFile).absoluteFilePath();
    return QDir(Platform::get().folders->frameworksFolder()).absoluteFilePath(kLibraryName);
}

void sshfswrapper::DoMount()
{
    // Re-entry guard: the event loop below can deliver a second request while a call runs.
    if (mMounting)
        return;
    // If any required value is empty, it returns before loading anything, with no message.
    if (mUserAndHostStr.isEmpty() || mRemotePath.isEmpty() || mMountPoint.isEmpty())
        return;

    // Surrounding whitespace is trimmed. With no source, an empty password is still passed on.
    mPasswordStr = mPasswordSource ? mPasswordSource().trimmed() : QString();
    mExtraOptionsStr = mOptionList.join(QLatin1Char(' '));

    // Loaded from its one known place at every mount: never through a search
    // path (QLibrary is only given a file that exists).
    const QString file = libraryFile();
    QLibrary library(file);
    MountFunction mountFunction = nullptr;
    // The isFile check comes first, so QLibrary is never handed a missing name to search for.
    if (QFileInfo(file).isFile() && library.load())
        mountFunction = reinterpret_cast<MountFunction>(library.resolve(kFunctionName));
    if (!mountFunction) {
        // The password read above is wiped before the throw, and a library that loaded without the
        // function is unloaded.
        wipe(mPasswordStr);
        if (library.isLoaded())
            library.unload();
        throw AppException(
            QStringLiteral("Function not found: %1 in %2").arg(QLatin1String(kFunctionName), file),
            AppError::FunctionNotFound);
    }

    QByteArray userAndHost = mUserAndHostStr.toUtf8();
    QByteArray remotePath = mRemotePath.toUtf8();
    QByteArray mountPoint = mMountPoint.toUtf8();
    // These UTF-8 copies are locals, and the thread is joined before they go out of scope, so
    // their buffers stay valid for the whole call.
    QByteArray password = mPasswordStr.toUtf8();
    QByteArray options = mExtraOptionsStr.toUtf8();

    mMounting = true;
    if (mBusyHook)
        mBusyHook(true);
    std::int32_t code = 0;
    {
        // The loop ends when the call's thread says so, or at once when the
        // application is quitting; either way the thread is waited for.
        QEventLoop wait;
        std::thread call;
        try {
            call = std::thread([&] {
                code = mountFunction(userAndHost.constData(), remotePath.constData(),
                                     mountPoint.constData(), password.constData(),
                                     options.constData());
                // Queued, so quit runs on the waiting thread. If it is posted before exec starts,
                // the event still ends the loop once exec runs.
                QMetaObject::invokeMethod(&wait, &QEventLoop::quit, Qt::QueuedConnection);
            });
        } catch (...) {
            // No thread to be had: the window is given back and nothing is kept.
            mMounting = false;
            if (mBusyHook)
                mBusyHook(false);
            wipe(password);
            wipe(mPasswordStr);
            library.unload();
            throw;
        }
        // Returns on the posted quit or when the application quits; join then blocks until the
        // library call has really ended.
        wait.exec();
        call.join();
    }
    mMounting = false;
    if (mBusyHook)
        mBusyHook(false);

    wipe(password);
    userAndHost.clear();
    remotePath.clear();
    mountPoint.clear();
    options.clear();
    wipe(mPasswordStr);
    // Unloaded only after join, once the function pointer is no longer in use.
    library.unload();

    // Zero means success and reports nothing.
    if (code != 0)
        ReportResult(code);
}

void sshfswrapper::ReportResult(std::int32_t code)
{
    QString text;
    switch (code) {
    case VOSKEL3_NO_MOUNT_POINT:
        text = MountStrings::NoMountPoint();
        break;
    case VOSKEL3_START_FAILED:
        text = MountStrings::FailCallProcess();
        break;
    case VOSKEL3_AUTH_FAILED:
        text = MountStrings::FailAuth();
        break;
    case VOSKEL3_SSHFS_NOT_FOUND:
        text = MountStrings::CmdNotFound();
        break;
    case VOSKEL3_CONNECT_FAILED:
        text = MountStrings::FailConnect();
        break;
    case VOSKEL3_ALREADY_MOUNTED:
        text = MountStrings::AlreadyMounted();
        break;
    default:
        // Unlisted codes get the generic text. Every text is formatted with the numeric code as
        // its one argument.
        text = MountStrings::CantMount();
        break;
    }
    Platform::get().messageBox->showMessage(
        BMString::FormatString(text, QStringList{QString::number(code)}));
}
