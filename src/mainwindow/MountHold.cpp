/*
 * Tracks the busy cursor and holds close requests until the current action is over.
 */
#include "mainwindow/MountHold.h"

#include <QApplication>

#include <utility>

MountHold::MountHold() = default;

MountHold::~MountHold()
{
    // Pops the cursor still pushed.
    if (mBusy)
        QApplication::restoreOverrideCursor();
}

void MountHold::Busy(bool busy)
{
    // Keeps one override push per pop when Busy repeats a state.
    if (busy == mBusy)
        return;
    mBusy = busy;
    if (busy)
        QApplication::setOverrideCursor(Qt::BusyCursor);
    else
        QApplication::restoreOverrideCursor();
}

void MountHold::CloseWhenOver(QWidget* window)
{
    if (!mCloseWhenOver.contains(window))
        mCloseWhenOver << QPointer<QWidget>(window);
}

void MountHold::ActionOver()
{
    // The list is emptied first, so new requests made while closing wait for the next action.
    const QList<QPointer<QWidget>> closing = std::exchange(mCloseWhenOver, {});
    for (const QPointer<QWidget>& window : closing) {
        if (window)
            window->close();
    }
}
