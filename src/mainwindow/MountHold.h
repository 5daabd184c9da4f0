#pragma once
// The main window's side of its actions: while the mount library's call
// runs, the user's input is kept away from every window (windows keep
// painting) and the busy cursor shows; the windows whose closing was asked
// for while an action was under way (the call, or a dialog or message of an
// action) are closed once it is over.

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
    // window asked to close while an action runs: it is closed once the
    // action is over.
    void CloseWhenOver(QWidget* window);
    // The action is over (a mount with its result reported): closes the
    // windows that asked meanwhile.
    void ActionOver();

private:
    std::unique_ptr<InputHold> mHold;
    QList<QPointer<QWidget>> mCloseWhenOver;
};
