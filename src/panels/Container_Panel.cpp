/*
 * Moves a panel between its hide and show positions. Hide and Show move it at once, while FadeIn,
 * FadeOut and SnapBack hand the positions to its MoveSwipeAction. The controls' focus policies
 * follow whether the panel counts as in view. Sideways wheel deltas add up to a gesture: each
 * event drags the panel in view and restarts the gesture timer. A sum beyond GestureThreshold asks
 * the Basic/Expert switch to change panel, and a gesture that stops short snaps the panel back.
 * The animator and the timer exist only between Event_Opening and Event_Closing, so the methods
 * that use them first check for null.
 */
#include "panels/Container_Panel.h"

#include "panels/Container_BevelBtn.h"
#include "panels/ControlFonts.h"
#include "panels/MainWindowServices.h"
#include "panels/MoveSwipeAction.h"

#include <QApplication>
#include <QFocusEvent>
#include <QPointer>
#include <QTimer>

#include <cmath>

// A new panel counts as in view, with its show position at (20, 250) and its hide position at (20,
// -300), above the window's top edge.
Container_Panel::Container_Panel(QWidget* parent)
    : ContainerControl(parent), mHidePos(20, -300), mShowPos(20, 250)
{
    // The controls that name no font of their own take the layout's default.
    setFont(ControlFonts::System());
}

Container_Panel::~Container_Panel() = default;

void Container_Panel::MoveTo(const QPointF& pos)
{
    // Coordinates are truncated to whole pixels, and repaint draws at once instead of waiting for
    // the event loop.
    SetTop(static_cast<int>(pos.y()));
    SetLeft(static_cast<int>(pos.x()));
    repaint();
}

void Container_Panel::Hide()
{
    // Focus leaves the controls before the panel moves out of sight.
    SetInView(false);
    MoveTo(mHidePos);
}

void Container_Panel::Show()
{
    SetInView(true);
    MoveTo(mShowPos);
}

namespace {
// Where a control of a panel out of view keeps its own focus policy.
const char* const InViewFocusPolicy = "quillmereInViewFocusPolicy";
} // namespace

void Container_Panel::SetInView(bool inView)
{
    // Repeating the current state does nothing.
    if (mInView == inView)
        return;
    mInView = inView;
    const QList<QWidget*> controls = findChildren<QWidget*>();
    for (QWidget* w : controls) {
        // A pop-up of a control is a window of its own.
        if (w->window() != window())
            continue;
        // When the panel leaves view, each control's own policy is kept in a dynamic property.
        // When the panel returns, the policy is restored and the property removed. A control that
        // already has a kept value is not overwritten, so NoFocus never becomes its kept policy.
        const QVariant kept = w->property(InViewFocusPolicy);
        if (inView) {
            if (kept.isValid()) {
                w->setFocusPolicy(static_cast<Qt::FocusPolicy>(kept.toInt()));
                w->setProperty(InViewFocusPolicy, QVariant());
            }
        } else {
            if (!kept.isValid())
                w->setProperty(InViewFocusPolicy, static_cast<int>(w->focusPolicy()));
            w->setFocusPolicy(Qt::NoFocus);
        }
    }
    if (!inView) {
        // If the focus was inside the panel, the main window takes it first. A control that still
        // holds the focus then loses it directly.
        QWidget* focus = QApplication::focusWidget();
        if (focus && isAncestorOf(focus)) {
            ClearFocusAllControls();
            focus = QApplication::focusWidget();
            if (focus && isAncestorOf(focus))
                focus->clearFocus();
        }
    }
}

void Container_Panel::BringIntoView()
{
    MainWindowServices* main = MainWindowServices::Current();
    // The two known panels are shown through the switch, so its buttons and the other panel
    // follow. Any other panel, or a missing switch, is simply moved to its show position.
    Container_BevelBtn* sw = main ? main->Container_BevelBtn1() : nullptr;
    if (sw && main->Container_BasicPanel1() == this)
        sw->SwipeToBasic();
    else if (sw && main->Container_ExpeartPanel1() == this)
        sw->SwipeToExpeart();
    else
        Show();
}

bool Container_Panel::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn && !mInView) {
        auto* control = qobject_cast<QWidget*>(watched);
        if (control && isAncestorOf(control)) {
            // The program put the focus here: show the panel, whose slide
            // takes the focus to the window, then give it back.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            // QPointer guards against the control being deleted while the panel comes into view.
            // Returning true swallows the first FocusIn, because setFocus sends a fresh one once
            // the panel is in view.
            QPointer<QWidget> target(control);
            BringIntoView();
            if (target && mInView) {
                target->setFocus(reason);
                return true;
            }
        }
    }
    return ContainerControl::eventFilter(watched, event);
}

void Container_Panel::SetShowPos(int x, int y)
{
    mShowPos = QPointF(x, y);
}

void Container_Panel::SetHidePos(int x, int y)
{
    mHidePos = QPointF(x, y);
}

void Container_Panel::SetControl(Container_Panel* control)
{
    // The animator exists from the panel's opening to its closing.
    if (mMoveObject)
        mMoveObject->SetControl(control);
}

void Container_Panel::Slide(const QPointF& from, const QPointF& to, int steps, double range)
{
    if (!mMoveObject)
        return;
    mMoveObject->SetFromToPos(from.x(), from.y(), to.x(), to.y(), steps);
    mMoveObject->SetRange(range, range);
    mMoveObject->StartMoving();
}

void Container_Panel::FadeIn()
{
    SetInView(true);
    // SetInView comes first in both methods, so focus policies change as a slide starts, not when
    // it ends.
    Slide(mHidePos, mShowPos, FadeSteps, FadeRange);
}

void Container_Panel::FadeOut()
{
    SetInView(false);
    Slide(mShowPos, mHidePos, FadeSteps, FadeRange);
}

void Container_Panel::SnapBack()
{
    // Starts from wherever the gesture dragged the panel and ends at its show position.
    Slide(QPointF(Left(), Top()), mShowPos, SnapBackSteps, SnapBackRange);
}

void Container_Panel::ClearFocusAllControls()
{
    if (MainWindowServices* main = MainWindowServices::Current())
        main->SetFocus();
}

void Container_Panel::TriggerClearTimer()
{
    if (!mAccumurateClearTimer)
        return;
    // Restarting a running single-shot timer pushes its timeout back, so it fires GestureTimeoutMs
    // after the last wheel event that was counted.
    mAccumurateClearTimer->setSingleShot(true);
    mAccumurateClearTimer->start();
}

bool Container_Panel::Event_MouseWheel(int, int, int deltaX, int)
{
    // During a slide the wheel is swallowed without being added up. A delta of -1, 0 or 1 is
    // swallowed too, and does not restart the timer.
    if (!mMoveObject || mMoveObject->IsSwipeProgress())
        return true;
    const double d = deltaX;
    if (std::abs(d) <= 1)
        return true;

    TriggerClearTimer();
    mAccumulatedDeltaX += d;
    // Each event moves the panel by the whole sum so far. For example, deltas of 20 and 20 move it
    // 20 and then 40 more.
    AdaptiveMove(static_cast<int>(mAccumulatedDeltaX));

    // For example, deltas of 20, 20 and 15 add up to 55, past 50, and with Basic on they swipe to
    // Expert. A sum of -55 with Expert on swipes to Basic. The sum is reset either way, even when
    // its direction points at the panel already in view.
    if (std::abs(mAccumulatedDeltaX) > GestureThreshold) {
        MainWindowServices* main = MainWindowServices::Current();
        Container_BevelBtn* sw = main ? main->Container_BevelBtn1() : nullptr;
        if (sw) {
            if (mAccumulatedDeltaX > 0 && sw->IsBasicPanel())
                sw->SwipeToExpeart();
            else if (mAccumulatedDeltaX <= 0 && !sw->IsBasicPanel())
                sw->SwipeToBasic();
        }
        mAccumulatedDeltaX = 0;
    }
    return true;
}

void Container_Panel::AdaptiveMove(int shift)
{
    MainWindowServices* main = MainWindowServices::Current();
    Container_BevelBtn* sw = main ? main->Container_BevelBtn1() : nullptr;
    if (!sw)
        return;
    // The panel in view follows the gesture, whichever panel received it.
    if (sw->IsBasicPanel()) {
        // With Basic in view only positive sums move it, to the left; with Expert in view only
        // negative sums move it, to the right.
        if (shift >= 1)
            if (Container_Panel* basic = main->Container_BasicPanel1())
                basic->SetLeft(basic->Left() - shift);
    } else {
        if (shift <= -1)
            if (Container_Panel* expert = main->Container_ExpeartPanel1())
                expert->SetLeft(expert->Left() - shift);
    }
}

void Container_Panel::TimerAction()
{
    // A gesture that ended with a sum of at most 50 in size snaps back. A sum already reset by a
    // switch leaves the panel to the swipe.
    if (mAccumulatedDeltaX != 0 && std::abs(mAccumulatedDeltaX) <= GestureThreshold) {
        mAccumulatedDeltaX = 0;
        SnapBack();
    }
}

void Container_Panel::Event_Opening()
{
    // Every panel opens out of view with its controls unfocusable, and stays so until Show or
    // FadeIn.
    mMoveObject = std::make_unique<MoveSwipeAction>();
    Hide();
    mAccumurateClearTimer = std::make_unique<QTimer>();
    mAccumurateClearTimer->setSingleShot(true);
    mAccumurateClearTimer->setInterval(GestureTimeoutMs);
    connect(mAccumurateClearTimer.get(), &QTimer::timeout, this, &Container_Panel::TimerAction);
}

void Container_Panel::Event_Closing()
{
    mMoveObject.reset();
    if (mAccumurateClearTimer) {
        // Stopped and disconnected before it is destroyed, so no timeout can reach TimerAction
        // after closing.
        mAccumurateClearTimer->stop();
        mAccumurateClearTimer->disconnect(this);
        mAccumurateClearTimer.reset();
    }
}
