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
            mCloseAfterMount << window;
        mHold.reset();
    }
}

void MountHold::CloseAfterMount(QWidget* window)
{
    mCloseAfterMount << QPointer<QWidget>(window);
}

void MountHold::MountOver()
{
    const QList<QPointer<QWidget>> closing = std::exchange(mCloseAfterMount, {});
    for (const QPointer<QWidget>& window : closing) {
        if (window)
            window->close();
    }
}
