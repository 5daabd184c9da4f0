/*
 * Hides Qt's library paths while the first window is built and painted: the constructor saves and
 * clears them, the window's first paint or update request schedules Release, and Release or the
 * destructor restores the saved paths once.
 */
#include "app/ImagePluginHold.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

ImagePluginHold::ImagePluginHold() : mPaths(QCoreApplication::libraryPaths()), mHolding(true)
{
    QCoreApplication::setLibraryPaths({});
}

ImagePluginHold::~ImagePluginHold()
{
    Release();
}

void ImagePluginHold::ReleaseAfterFirstPaint(QWidget* window)
{
    if (!mHolding || !window)
        return;
    mWindow = window;
    window->installEventFilter(this);
}

void ImagePluginHold::Release()
{
    if (mWindow)
        mWindow->removeEventFilter(this);
    // Release can run from both the timer and the destructor, and mHolding keeps the restore to
    // one time.
    if (!mHolding)
        return;
    mHolding = false;
    QCoreApplication::setLibraryPaths(mPaths);
}

bool ImagePluginHold::eventFilter(QObject* watched, QEvent* event)
{
    // The painting runs when this returns: release on the next turn.
    const QEvent::Type type = event->type();
    if (watched == mWindow && (type == QEvent::Paint || type == QEvent::UpdateRequest))
        QTimer::singleShot(0, this, [this] { Release(); });
    return QObject::eventFilter(watched, event);
}
