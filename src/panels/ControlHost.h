#pragma once
// Opening and closing of windows and containers.
//
// A window or container runs an explicit open step once its controls exist:
// first every control's opening, in the order in which the controls were
// created (a control that opens itself, such as an embedded container, runs
// its own open step, then the owner's handler for that control's opening
// runs), and after all of them the host's own Event_Opening. The close step
// runs the owner's closing handlers and the controls' own close steps in the
// same order, then the host's Event_Closing. After the close step nothing of
// the host runs again: its timers are stopped or gone, and opening it again
// does nothing.

#include <QObject>
#include <QPointer>

#include <functional>
#include <vector>

// Something that has its own opening and closing.
class Openable
{
public:
    virtual ~Openable() = default;
    virtual void Open() = 0;
    virtual void Close() = 0;
};

class ControlHost : public Openable
{
public:
    using Handler = std::function<void()>;

    ControlHost() = default;
    ControlHost(const ControlHost&) = delete;
    ControlHost& operator=(const ControlHost&) = delete;

    // Registers a control in creation order, with the owner's handlers for its
    // opening and closing (either may be empty). Returns the control.
    template <typename C> C* AddControl(C* control, Handler opening = {}, Handler closing = {})
    {
        Register(control, dynamic_cast<Openable*>(control), std::move(opening), std::move(closing));
        return control;
    }

    // Runs once: the controls' openings in creation order, then Event_Opening.
    void Open() override;
    // Runs once, after Open: the controls' closings in creation order, then
    // Event_Closing. A host closed before it opened only becomes closed.
    void Close() override;

    bool IsOpen() const { return mState == State::Open; }
    bool IsClosed() const { return mState == State::Closed; }

    // The registered controls that still exist, in creation order.
    QList<QObject*> Controls() const;

protected:
    virtual void Event_Opening() {}
    virtual void Event_Closing() {}

private:
    enum class State
    {
        Created,
        Opening,
        Open,
        Closed
    };
    struct Entry
    {
        QPointer<QObject> control;
        Openable* self = nullptr;
        Handler opening;
        Handler closing;
    };
    void Register(QObject* control, Openable* self, Handler opening, Handler closing);

    std::vector<Entry> mControls;
    State mState = State::Created;
};
