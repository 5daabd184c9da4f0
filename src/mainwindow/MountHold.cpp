#include "mainwindow/MountHold.h"

#include "platform/gui/InputHold.h"

#include <utility>

MountHold::MountHold() = default;

MountHold::~MountHold() = default;

void MountHold::Busy(bool busy)
{
    if (busy) {
        mHold = std::make_unique<InputHold>();
        return;
    }
    if (mHold) {
        for (const QPointer<QWidget>& window : mHold->closeRequested())
            mCloseWhenOver << window;
        mHold.reset();
    }
}

void MountHold::CloseWhenOver(QWidget* window)
{
    mCloseWhenOver << QPointer<QWidget>(window);
}

void MountHold::ActionOver()
{
    const QList<QPointer<QWidget>> closing = std::exchange(mCloseWhenOver, {});
    for (const QPointer<QWidget>& window : closing) {
        if (window)
            window->close();
    }
}
