#pragma once
// The main window's side of its actions: while the mount library's call
// runs, the busy cursor shows (the windows go on taking input; the main
// window keeps Mount It disabled meanwhile); the windows whose closing was
// asked for while an action was under way (the call, or a dialog or message
// of an action) are closed once it is over.

#include <QList>
#include <QPointer>
#include <QWidget>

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
    bool mBusy = false;
    QList<QPointer<QWidget>> mCloseWhenOver;
};
