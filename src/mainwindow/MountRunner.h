#pragma once
// The main window's direct mount: owns the mount wrapper, keeps the user's
// input away from every window while the library call runs (windows keep
// painting), and closes afterwards the windows whose closing was asked for
// meanwhile.

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class InputHold;
class sshfswrapper;

class MountRunner
{
public:
    // passwordSource is read afresh at each mount.
    explicit MountRunner(std::function<QString()> passwordSource);
    ~MountRunner();
    MountRunner(const MountRunner&) = delete;
    MountRunner& operator=(const MountRunner&) = delete;

    sshfswrapper* Wrapper() const { return mWrapper.get(); }
    bool IsMounting() const;

    // Mounts with the wrapper's values. Does nothing while a mount runs.
    // Throws as the wrapper does when the library can't be loaded.
    void Mount();
    // A window asks to close: true when it has to wait for the running mount,
    // in which case it is closed once the call is over.
    bool DeferClose(QWidget* window);

private:
    void Busy(bool busy);

    std::unique_ptr<sshfswrapper> mWrapper;
    std::unique_ptr<InputHold> mHold;
    QList<QPointer<QWidget>> mCloseAfterMount;
};
