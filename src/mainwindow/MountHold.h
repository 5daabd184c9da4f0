#pragma once
// The main window's side of a direct mount: while the mount library's call
// runs, the user's input is kept away from every window (windows keep
// painting) and the busy cursor shows; the windows whose closing was asked
// for meanwhile are closed once the mount is over.

#include <QList>
#include <QPointer>
#include <QWidget>

#include <memory>

class InputHold;

class MountHold
{
public:
    MountHold();
    ~MountHold();
    MountHold(const MountHold&) = delete;
    MountHold& operator=(const MountHold&) = delete;

    // The library call starts (true) or is over (false).
    void Busy(bool busy);
    // window asked to close while the mount runs: it is closed once the
    // mount is over.
    void CloseAfterMount(QWidget* window);
    // The mount is over and its result reported: closes the windows that
    // asked meanwhile.
    void MountOver();

private:
    std::unique_ptr<InputHold> mHold;
    QList<QPointer<QWidget>> mCloseAfterMount;
};
