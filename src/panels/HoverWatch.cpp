/*
 * Runs a repeating timer with at most one connected action, and answers hover questions in the
 * coordinates of the window's content area: a main window's central widget when it holds the
 * control, else the top-level window. Both the pointer's screen position and the control's origin
 * are mapped into that area, so InsideInclusive can compare them directly.
 */
#include "panels/HoverWatch.h"

#include "platform/Platform.h"

#include <QMainWindow>
#include <QWidget>

HoverWatch::HoverWatch()
{
    mTimer.setSingleShot(false);
    mTimer.setInterval(InitialPeriodMs);
}

HoverWatch::~HoverWatch()
{
    mTimer.stop();
    if (mHandlerInstalled) {
        QObject::disconnect(mConnection);
        mHandlerInstalled = false;
    }
}

void HoverWatch::Attach(std::function<void()> action)
{
    // A second Attach while attached keeps the first action and drops the new one; it only
    // restarts the timer.
    if (!mHandlerInstalled)
        mConnection = QObject::connect(&mTimer, &QTimer::timeout, std::move(action));
    mHandlerInstalled = true;
    mTimer.start();
}

void HoverWatch::Detach()
{
    QObject::disconnect(mConnection);
    mHandlerInstalled = false;
    mTimer.stop();
}

bool HoverWatch::Condition(const QWidget& control)
{
    if (!control.isEnabled())
        return false;
    return Platform::get().keys->optionKeyDown();
}

bool HoverWatch::RevealCondition(const QWidget& control)
{
    if (!control.isEnabled())
        return false;
    return Platform::get().keys->revealKeyDown();
}

QWidget* HoverWatch::ContentArea(const QWidget& control)
{
    QWidget* top = control.window();
    if (auto* main = qobject_cast<QMainWindow*>(top)) {
        QWidget* central = main->centralWidget();
        if (central && (central == &control || central->isAncestorOf(&control)))
            return central;
    }
    return top;
}

QPoint HoverWatch::PointerInWindow(const QWidget& control)
{
    const QPoint screen = Platform::get().pointer->position();
    return screen - ContentArea(control)->mapToGlobal(QPoint(0, 0));
}

QRect HoverWatch::BoundsInWindow(const QWidget& control)
{
    QWidget* content = ContentArea(control);
    const QPoint topLeft =
        &control == content ? QPoint(0, 0) : control.mapTo(content, QPoint(0, 0));
    return QRect(topLeft, control.size());
}

bool HoverWatch::InsideInclusive(const QRect& bounds, const QPoint& p)
{
    // For bounds (10, 10, 100, 20), x from 10 to 110 counts as inside, one past QRect::right(),
    // which is 109.
    return bounds.left() <= p.x() && p.x() <= bounds.left() + bounds.width() &&
           bounds.top() <= p.y() && p.y() <= bounds.top() + bounds.height();
}
