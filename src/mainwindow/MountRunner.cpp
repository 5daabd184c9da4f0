/*
 * Runs a mount through sshfswrapper, holding input while its call is busy and closing afterwards
 * any windows asked to close meanwhile.
 */
#include "mainwindow/MountRunner.h"

#include "mount/sshfswrapper.h"
#include "platform/gui/InputHold.h"

#include <utility>

MountRunner::MountRunner(std::function<QString()> passwordSource)
    : mWrapper(std::make_unique<sshfswrapper>())
{
    mWrapper->setPasswordSource(std::move(passwordSource));
    // The wrapper reports when its call starts and ends.
    mWrapper->setBusyHook([this](bool busy) { Busy(busy); });
}

MountRunner::~MountRunner() = default;

bool MountRunner::IsMounting() const
{
    return mWrapper->IsMounting();
}

void MountRunner::Busy(bool busy)
{
    if (busy) {
        mHold = std::make_unique<InputHold>();
        return;
    }
    if (mHold) {
        // Close requests made during the hold wait for Mount to end.
        for (const QPointer<QWidget>& window : mHold->closeRequested())
            mCloseAfterMount << window;
        mHold.reset();
    }
}

void MountRunner::Mount()
{
    // A second Mount during a running one is ignored.
    if (mWrapper->IsMounting())
        return;
    mWrapper->DoMount();
    // Windows asked to close while the call ran close now.
    const QList<QPointer<QWidget>> closing = std::exchange(mCloseAfterMount, {});
    for (const QPointer<QWidget>& window : closing) {
        if (window)
            window->close();
    }
}

bool MountRunner::DeferClose(QWidget* window)
{
    // False when no mount runs: the caller closes the window itself.
    if (!mWrapper->IsMounting())
        return false;
    mCloseAfterMount << QPointer<QWidget>(window);
    return true;
}
