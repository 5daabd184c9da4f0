#pragma once
// What the hover-watching controls (the password field with reveal and the
// button with a second caption) have in common: a repeating timer whose
// action is attached and detached at run time, the condition "enabled and
// Option held", and the hit test of the pointer against a control's bounds.
//
// Coordinates are those of the window's content area: for a main window with
// a central widget that widget, otherwise the top-level window itself.

#include <QMetaObject>
#include <QPoint>
#include <QRect>
#include <QTimer>

#include <functional>

class QWidget;

class HoverWatch
{
public:
    static constexpr int InitialPeriodMs = 20;

    // The timer starts repeating, 20 ms, with no action attached.
    HoverWatch();
    // Disables the timer and detaches the action while it is attached.
    ~HoverWatch();
    HoverWatch(const HoverWatch&) = delete;
    HoverWatch& operator=(const HoverWatch&) = delete;

    QTimer& Timer() { return mTimer; }
    const QTimer& Timer() const { return mTimer; }
    bool HandlerInstalled() const { return mHandlerInstalled; }

    void SetPeriod(int ms) { mTimer.setInterval(ms); }
    // Attaches the action (once) and enables the timer.
    void Attach(std::function<void()> action);
    // Detaches the action and disables the timer.
    void Detach();

    // True when the control is enabled and the Option key is down; a
    // disabled control answers false without reading the keyboard.
    static bool Condition(const QWidget& control);
    // The same with the key that reveals a password (the platform's
    // revealKeyDown).
    static bool RevealCondition(const QWidget& control);

    // The content area of the control's window.
    static QWidget* ContentArea(const QWidget& control);
    // The pointer's position in that content area's coordinates.
    static QPoint PointerInWindow(const QWidget& control);
    // The control's bounds (left, top, width, height) in those coordinates.
    static QRect BoundsInWindow(const QWidget& control);
    // left <= p.x <= left + width and top <= p.y <= top + height: the edges
    // count as inside (unlike QRect::contains, which leaves out the right and
    // bottom ones and the line past them).
    static bool InsideInclusive(const QRect& bounds, const QPoint& p);

private:
    QTimer mTimer;
    QMetaObject::Connection mConnection;
    bool mHandlerInstalled = false;
};
