/*
 * Routes mouse-wheel input from a container and from its controls to one virtual handler,
 * Event_MouseWheel, with the position mapped into the container and the deltas normalised by
 * WheelDeltas. Open installs the container as event filter on every descendant widget, and
 * childEvent does the same for children added later. eventFilter then takes the sideways wheel
 * events whose nearest owning container is this one. Nothing is handled unless the ControlHost
 * state is open.
 */
#include "panels/ContainerControl.h"

#include <QChildEvent>
#include <QWheelEvent>

namespace {
constexpr int WheelStepUnits = 120;
constexpr int PointsPerWheelStep = 60;

// The container whose controls include w (the nearest one above it).
ContainerControl* OwningContainer(QWidget* w)
{
    // The search begins at the parent, so a container passed in is not its own owner; with nested
    // containers, the innermost one above w wins.
    for (QWidget* p = w ? w->parentWidget() : nullptr; p; p = p->parentWidget())
        if (auto* c = qobject_cast<ContainerControl*>(p))
            return c;
    return nullptr;
}
} // namespace

ContainerControl::ContainerControl(QWidget* parent) : QWidget(parent) {}

void ContainerControl::SetLeft(int left)
{
    move(left, y());
}

void ContainerControl::SetTop(int top)
{
    move(x(), top);
}

void ContainerControl::Open()
{
    // Its work runs at most once: a container that is already open or already closed returns at
    // once.
    if (IsOpen() || IsClosed())
        return;
    const QList<QWidget*> controls = findChildren<QWidget*>();
    for (QWidget* w : controls)
        WatchWheelOf(w);
    ControlHost::Open();
}

QPoint ContainerControl::WheelDeltas(const QWheelEvent& event)
{
    const QPoint pixels = event.pixelDelta();
    if (!pixels.isNull())
        return -pixels;
    const QPoint angle = event.angleDelta();
    // One step of 120 angle units gives 60 points. An upward step (angle y 120) becomes y -60, and
    // a half step of 60 units becomes -30, with integer division truncating toward zero.
    return QPoint(-angle.x() * PointsPerWheelStep / WheelStepUnits,
                  -angle.y() * PointsPerWheelStep / WheelStepUnits);
}

bool ContainerControl::Event_MouseWheel(int, int, int, int)
{
    return false;
}

bool ContainerControl::DispatchWheel(QWheelEvent& event, const QPoint& pos)
{
    if (!IsOpen())
        return false;
    const QPoint d = WheelDeltas(event);
    return Event_MouseWheel(pos.x(), pos.y(), d.x(), d.y());
}

void ContainerControl::wheelEvent(QWheelEvent* event)
{
    if (DispatchWheel(*event, event->position().toPoint()))
        event->accept();
    else
        event->ignore();
}

bool ContainerControl::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Wheel && IsOpen()) {
        auto* w = qobject_cast<QWidget*>(watched);
        auto* wheel = static_cast<QWheelEvent*>(event);
        const bool sideways = wheel->angleDelta().x() != 0 || wheel->pixelDelta().x() != 0;
        // The filter also sits on the controls of nested containers, because findChildren is
        // recursive, so comparing the owner keeps the event for the nearest container. Events left
        // unhandled go on to the control.
        if (w && sideways && OwningContainer(w) == this) {
            const QPoint pos = w->mapTo(this, wheel->position().toPoint());
            if (DispatchWheel(*wheel, pos)) {
                wheel->accept();
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ContainerControl::childEvent(QChildEvent* event)
{
    QWidget::childEvent(event);
    // Only direct children report here; WatchWheelOf covers the descendants they already have at
    // that moment.
    if (event->added() && event->child()->isWidgetType())
        WatchWheelOf(static_cast<QWidget*>(event->child()));
}

void ContainerControl::WatchWheelOf(QWidget* control)
{
    // Installing twice keeps one filter: Qt moves it to the front.
    control->installEventFilter(this);
    for (QWidget* w : control->findChildren<QWidget*>())
        w->installEventFilter(this);
}
