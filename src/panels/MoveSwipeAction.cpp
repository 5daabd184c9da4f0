/*
 * A repeating timer that moves a panel by a fixed step each tick until it comes near the end
 * point, then puts it on the end point and stops. SetFromToPos derives the steps and arrival
 * windows, and SetControl picks the panel. StartMoving then starts the ticks, which Event_Action
 * handles.
 */
#include "panels/MoveSwipeAction.h"

#include "panels/Container_Panel.h"

#include <cmath>

MoveSwipeAction::MoveSwipeAction(QObject* parent) : QTimer(parent)
{
    setSingleShot(false);
    setInterval(TickPeriodMs);
    connect(this, &QTimer::timeout, this, &MoveSwipeAction::Event_Action);
}

bool MoveSwipeAction::InRange(double v, double lo, double hi)
{
    return lo <= v && v < hi;
}

void MoveSwipeAction::SetStartPos(double x, double y)
{
    mCurrentPos = QPointF(x, y);
}

void MoveSwipeAction::SetEndPos(double x, double y)
{
    mEndPos = QPointF(x, y);
}

void MoveSwipeAction::SetControl(Container_Panel* control)
{
    mDesktopControl = control;
}

void MoveSwipeAction::SetFromToPos(double x0, double y0, double x1, double y1, int steps)
{
    SetStartPos(x0, y0);
    SetEndPos(x1, y1);
    const double n = steps < 1 ? 1.0 : static_cast<double>(steps);
    mSpeed_X = (x1 - x0) / n;
    mSpeed_Y = (y1 - y0) / n;
    // For 0 to 100 in 10 steps the speed is 10 and the window 20, so x arrives anywhere in [80,
    // 120).
    mRangeX = 2.0 * std::abs(mSpeed_X);
    mRangeY = 2.0 * std::abs(mSpeed_Y);
}

void MoveSwipeAction::SetRange(double rangeX, double rangeY)
{
    mRangeX = rangeX;
    mRangeY = rangeY;
}

void MoveSwipeAction::StartMoving()
{
    if (!mDesktopControl)
        return;
    // The panel's controls lose the focus before it starts to move.
    mDesktopControl->ClearFocusAllControls();
    mProgress = true;
    start();
}

void MoveSwipeAction::PlaceControl(double x, double y)
{
    if (!mDesktopControl)
        return;
    // Top first, then left; fractions are cut towards zero.
    mDesktopControl->SetTop(static_cast<int>(y));
    mDesktopControl->SetLeft(static_cast<int>(x));
}

void MoveSwipeAction::Event_Action()
{
    if (!mDesktopControl) {
        // The panel is gone: nothing left to slide.
        stop();
        mProgress = false;
        return;
    }
    mCurrentPos.rx() += mSpeed_X;
    mCurrentPos.ry() += mSpeed_Y;
    PlaceControl(mCurrentPos.x(), mCurrentPos.y());

    // Each axis stops on its own once inside its half-open window and stays stopped. In the
    // example above x reaches 80 on the eighth tick, y's speed is already 0, so the panel is put
    // on (100, 0).
    if (InRange(mCurrentPos.x(), mEndPos.x() - mRangeX, mEndPos.x() + mRangeX))
        mSpeed_X = 0;
    if (InRange(mCurrentPos.y(), mEndPos.y() - mRangeY, mEndPos.y() + mRangeY))
        mSpeed_Y = 0;

    if (mSpeed_X == 0 && mSpeed_Y == 0) {
        stop();
        PlaceControl(mEndPos.x(), mEndPos.y());
        mProgress = false;
    }
}
