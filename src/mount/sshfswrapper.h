#pragma once
// The mount wrapper: holds the connection values of the last built command
// line and mounts them directly through the mount library, without a
// terminal. The library is loaded at every mount from the application's
// frameworks folder; a non-zero result is reported in one message box.
//
// The library call (bounded by the library's own deadline) runs on a thread
// of its own while DoMount waits in an event loop, so that windows keep
// painting and taking input; the busy hook tells the caller when to show
// that it is busy and keep a second mount from being asked for. A second
// DoMount while one runs does nothing.

#include "voskel3/voskel3.h"

#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

class sshfswrapper
{
public:
    sshfswrapper();
    ~sshfswrapper();
    sshfswrapper(const sshfswrapper&) = delete;
    sshfswrapper& operator=(const sshfswrapper&) = delete;

    // Mounts with the stored values and the password of the Basic panel.
    // Throws AppException when the library or its function can't be found.
    // Returns once the call is over and its result reported; when the
    // application quits meanwhile, it still waits for the call to end.
    void DoMount();
    // Whether a DoMount is running.
    bool IsMounting() const { return mMounting; }
    // Called with true just before the library call starts and with false
    // once it is over, before the result is reported.
    void setBusyHook(std::function<void(bool)> hook);

    // Stored as given (the quoted renderings of the command line).
    void UserAndHost(const QString& value);
    void RemotePath(const QString& value);
    void MountPoint(const QString& value);
    // The sshfs program's native path; stored only, the library never gets it.
    void Command(const QString& nativePath);
    // The wrapper's own option list (the builder empties and fills it in place).
    QStringList& OptionList();

    // Where DoMount reads the password: the Basic panel's password field, set
    // by the main window's command-line actions. Without a source the password
    // is empty.
    void setPasswordSource(std::function<QString()> source);
    // The mount library to load: an absolute file, or empty for the library in
    // the frameworks folder.
    void setLibraryFile(const QString& file);
    // The file DoMount loads.
    QString libraryFile() const;

    static constexpr const char* kFunctionName = "quillmere_with_password";
    using MountFunction = decltype(&quillmere_with_password);

private:
    // The message box for a non-zero result code.
    static void ReportResult(std::int32_t code);

    QFileInfo mSshfsPath;
    QString mUserAndHostStr;
    QString mRemotePath;
    QString mMountPoint;
    QString mPasswordStr;
    QString mExtraOptionsStr;
    QStringList mOptionList;

    std::function<QString()> mPasswordSource;
    std::function<void(bool)> mBusyHook;
    QString mLibraryFile;
    bool mMounting = false;

    friend class TestSshfsWrapper;
};
