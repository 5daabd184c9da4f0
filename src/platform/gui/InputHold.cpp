/*
 * While an InputHold lives, an application-wide event filter swallows every user input event and
 * turns each top-level window close into a remembered request. A busy cursor is set as an override
 * for the same span. The constructor and destructor pair setOverrideCursor with
 * restoreOverrideCursor and installEventFilter with removeEventFilter.
 */
#include "platform/gui/InputHold.h"

#include <QApplication>
#include <QEvent>

namespace {
// The event types counted as user input; returning true for them in the filter drops them before
// any widget sees them.
bool isInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TabletMove:
    case QEvent::Drop:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::InputMethod:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonDblClick:
        return true;
    default:
        return false;
    }
}
} // namespace

InputHold::InputHold()
{
    QApplication::setOverrideCursor(Qt::BusyCursor);
    qApp->installEventFilter(this);
}

InputHold::~InputHold()
{
    qApp->removeEventFilter(this);
    QApplication::restoreOverrideCursor();
}

bool InputHold::eventFilter(QObject* watched, QEvent* event)
{
    if (isInput(event->type()))
        return true;
    // Only a top-level window's close is held back: it is ignored so the window stays open, and
    // recorded once. The QPointer turns null if the window is deleted meanwhile. Closes of child
    // widgets pass on.
    if (event->type() == QEvent::Close && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        if (widget->isWindow()) {
            if (!mCloseRequested.contains(widget))
                mCloseRequested << QPointer<QWidget>(widget);
            event->ignore();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
