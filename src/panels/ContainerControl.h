#pragma once
// An embeddable group of controls that its window can move at run time
// (left and top in integer points within the parent), with an explicit open
// and close step (ControlHost) and a mouse-wheel event.
//
// Wheel events reach Event_MouseWheel with the pointer position in the
// container's coordinates and integer deltas, positive to the right and
// downwards. A wheel event with a horizontal part that is sent to one of the
// container's controls goes to the container instead: Qt would otherwise
// leave it with the control (a pop-up menu, for one, takes every wheel event).
// Only an open container handles wheel events.

#include "panels/ControlHost.h"

#include <QPoint>
#include <QWidget>

class QWheelEvent;

class ContainerControl : public QWidget, public ControlHost
{
    Q_OBJECT
public:
    explicit ContainerControl(QWidget* parent = nullptr);

    int Left() const { return x(); }
    int Top() const { return y(); }
    void SetLeft(int left);
    void SetTop(int top);

    void Open() override;

    // The deltas of a wheel event as Event_MouseWheel receives them: the
    // pixel deltas when the platform reports them (trackpads), otherwise the
    // angle deltas converted at one wheel step (120 units) to 60 points; the
    // signs are turned so that scrolling right and down is positive.
    static QPoint WheelDeltas(const QWheelEvent& event);

protected:
    // x and y: the pointer in the container's coordinates. Returns true when
    // the event was handled. The container itself handles nothing.
    virtual bool Event_MouseWheel(int x, int y, int deltaX, int deltaY);

    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void childEvent(QChildEvent* event) override;

private:
    void WatchWheelOf(QWidget* control);
    bool DispatchWheel(QWheelEvent& event, const QPoint& pos);
};
