#pragma once
// A canvas that blinks: a timer of its own inverts the public drawing flag
// every 400 ms and repaints the canvas at once, so that its owner's paint
// handler draws one phase and leaves it out in the other. It blinks from its
// opening to its closing.

#include "panels/ControlHost.h"

#include <QPainter>
#include <QRegion>
#include <QWidget>

#include <memory>

class IntervalTimer;

class Flush_Canvas : public QWidget, public Openable
{
    Q_OBJECT
public:
    static constexpr int PeriodMs = 400;

    explicit Flush_Canvas(QWidget* parent = nullptr);
    ~Flush_Canvas() override;

    // The blink phase, read by the owner's paint handler; true at creation.
    bool mDrawingFlag = true;

    void StartFlush();
    void StopFlush();
    // One tick: inverts the flag and repaints at once. Subclasses that
    // override it receive the ticks.
    virtual void TimerAction(IntervalTimer* timer);

    const IntervalTimer& Timer() const { return *mTimer; }

    void Open() override { Event_Opening(); }
    void Close() override { Event_Closing(); }

signals:
    // Asks the owner to draw the canvas: g paints on it, areas need drawing.
    void Paint(Flush_Canvas* canvas, QPainter* g, const QRegion& areas);

protected:
    virtual void Event_Opening();
    virtual void Event_Closing();
    void paintEvent(QPaintEvent* event) override;

private:
    std::unique_ptr<IntervalTimer> mTimer;
    QMetaObject::Connection mConnection;
};
