/*
 * Blinks by inverting its drawing flag on each tick of its own timer and repainting; the drawing
 * itself is left to whoever handles Paint, given a painter open on the canvas. Opening starts the
 * timer, closing stops it.
 */
#include "panels/Flush_Canvas.h"

#include "core/IntervalTimer.h"

#include <QPaintEvent>
#include <QPainter>

Flush_Canvas::Flush_Canvas(QWidget* parent) : QWidget(parent)
{
    mDrawingFlag = true;
    mTimer = std::make_unique<IntervalTimer>();
    mTimer->SetPeriod(PeriodMs);
    mConnection =
        connect(mTimer.get(), &QTimer::timeout, this, [this] { TimerAction(mTimer.get()); });
}

Flush_Canvas::~Flush_Canvas()
{
    mTimer->stop();
    disconnect(mConnection);
}

void Flush_Canvas::Event_Opening()
{
    StartFlush();
}

void Flush_Canvas::Event_Closing()
{
    StopFlush();
}

void Flush_Canvas::StartFlush()
{
    if (!mTimer->isActive())
        mTimer->start();
}

void Flush_Canvas::StopFlush()
{
    if (mTimer->isActive())
        mTimer->stop();
}

void Flush_Canvas::TimerAction(IntervalTimer*)
{
    mDrawingFlag = !mDrawingFlag;
    // repaint rather than update, so the new phase is drawn before the tick returns.
    repaint();
}

void Flush_Canvas::paintEvent(QPaintEvent* event)
{
    QPainter g(this);
    emit Paint(this, &g, event->region());
}
