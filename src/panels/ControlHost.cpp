/*
 * Keeps each host's controls in registration order with their owner's handlers, and steps them
 * through one open and one close. A state field lets each step run at most once; closing a host
 * that never opened only marks it closed. Open sets Opening before the loop, so a nested Open call
 * from a handler returns at once.
 */
#include "panels/ControlHost.h"

void ControlHost::Register(QObject* control, Openable* self, Handler opening, Handler closing)
{
    mControls.push_back(Entry{control, self, std::move(opening), std::move(closing)});
}

void ControlHost::Open()
{
    if (mState != State::Created)
        return;
    mState = State::Opening;
    // Index loop: an opening handler may register further controls.
    for (std::size_t i = 0; i < mControls.size(); ++i) {
        // A control deleted since registration reads null through its QPointer and is skipped; the
        // check is repeated before the handler in case the control's own Open deleted it.
        if (!mControls[i].control)
            continue;
        if (mControls[i].self)
            mControls[i].self->Open();
        if (mControls[i].opening && mControls[i].control)
            mControls[i].opening();
    }
    mState = State::Open;
    Event_Opening();
}

void ControlHost::Close()
{
    if (mState == State::Closed)
        return;
    const bool wasOpen = mState == State::Open;
    // The state is set before any handler runs, so a handler that calls Close again returns at
    // once.
    mState = State::Closed;
    if (!wasOpen)
        return;
    for (std::size_t i = 0; i < mControls.size(); ++i) {
        if (!mControls[i].control)
            continue;
        if (mControls[i].closing)
            mControls[i].closing();
        if (mControls[i].self && mControls[i].control)
            mControls[i].self->Close();
    }
    Event_Closing();
}

QList<QObject*> ControlHost::Controls() const
{
    QList<QObject*> out;
    for (const Entry& e : mControls)
        if (e.control)
            out << e.control.data();
    return out;
}
