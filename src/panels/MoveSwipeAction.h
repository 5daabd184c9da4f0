#pragma once
// Slides one option panel across its window: from a start point to an end
// point in a number of equal steps, one step every 10 ms, ending exactly on
// the end point. The timer runs exactly while a slide runs.

#include <QPointF>
#include <QPointer>
#include <QTimer>

class Container_Panel;

class MoveSwipeAction : public QTimer
{
    Q_OBJECT
public:
    static constexpr int TickPeriodMs = 10;

    explicit MoveSwipeAction(QObject* parent = nullptr);

    // One tick: a step towards the end point (see the .cpp).
    void Event_Action();
    // True exactly when lo <= v < hi.
    static bool InRange(double v, double lo, double hi);
    void SetStartPos(double x, double y);
    void SetEndPos(double x, double y);
    // The panel to move from now on.
    void SetControl(Container_Panel* control);
    // Starts the slide (the first step follows one period later); without a
    // panel it does nothing.
    void StartMoving();
    // Start, end and the per-tick speeds for a slide in the given number of
    // steps; the arrival windows become twice the speeds. A step count below
    // 1 counts as 1: the slide then arrives at its first tick.
    void SetFromToPos(double x0, double y0, double x1, double y1, int steps);
    // Replaces the arrival windows (half-widths around the end point).
    void SetRange(double rangeX, double rangeY);
    bool IsSwipeProgress() const { return mProgress; }

    // Read access for the owner and for tests.
    QPointF CurrentPos() const { return mCurrentPos; }
    QPointF EndPos() const { return mEndPos; }
    double SpeedX() const { return mSpeed_X; }
    double SpeedY() const { return mSpeed_Y; }
    double RangeX() const { return mRangeX; }
    double RangeY() const { return mRangeY; }

private:
    void PlaceControl(double x, double y);

    QPointF mCurrentPos;
    QPointF mEndPos;
    double mSpeed_X = 0;
    double mSpeed_Y = 0;
    double mRangeX = 0;
    double mRangeY = 0;
    QPointer<Container_Panel> mDesktopControl;
    bool mProgress = false;
};
