/*
 * Masks or shows the field's text: entering and leaving act at once, and while the watch runs each
 * tick tests the pointer against the field's bounds in its window together with RevealCondition.
 * Each tick masks the field unless both hold. The field starts masked from construction.
 */
#include "panels/DesclosePassword_TextField.h"

#include "platform/Platform.h"

DesclosePassword_TextField::DesclosePassword_TextField(QWidget* parent) : QLineEdit(parent)
{
    SetMasked(true);
}

DesclosePassword_TextField::~DesclosePassword_TextField() = default;

void DesclosePassword_TextField::SetMasked(bool masked)
{
    const EchoMode mode = masked ? QLineEdit::Password : QLineEdit::Normal;
    // Skipped when the mode already matches, so a tick that confirms the current state leaves the
    // field untouched.
    if (echoMode() != mode)
        setEchoMode(mode);
}

void DesclosePassword_TextField::StartTimer(int periodMs)
{
    mWatch.SetPeriod(periodMs);
    mWatch.Attach([this] { TimerAction(); });
}

void DesclosePassword_TextField::StopTimer()
{
    mWatch.Detach();
}

void DesclosePassword_TextField::Close()
{
    // Detaching only while attached makes Close do nothing for a field whose watch never started.
    if (mWatch.HandlerInstalled())
        StopTimer();
}

bool DesclosePassword_TextField::TimerActionCondition() const
{
    return HoverWatch::RevealCondition(*this);
}

void DesclosePassword_TextField::TimerAction()
{
    const QPoint p = HoverWatch::PointerInWindow(*this);
    const bool inside = HoverWatch::InsideInclusive(HoverWatch::BoundsInWindow(*this), p);
    SetMasked(!(inside && TimerActionCondition()));
}

void DesclosePassword_TextField::Event_MouseEnter()
{
    // The enabled state is left to the next tick.
    if (Platform::get().keys->revealKeyDown())
        SetMasked(false);
}

void DesclosePassword_TextField::Event_MouseExit()
{
    SetMasked(true);
}

void DesclosePassword_TextField::enterEvent(QEnterEvent* event)
{
    QLineEdit::enterEvent(event);
    Event_MouseEnter();
}

void DesclosePassword_TextField::leaveEvent(QEvent* event)
{
    QLineEdit::leaveEvent(event);
    Event_MouseExit();
}
