#pragma once
// A password field that shows its text while the pointer rests on it with the
// Option key held and the field enabled, and masks it again as soon as one of
// these stops being true. The pointer's entering and leaving act at once; a
// repeating watch timer, started by the owner, re-tests all three each tick.
// The Option key here is the platform's reveal key (on Linux Alt, not Shift,
// which types capitals into the very field).

#include "panels/ControlHost.h"
#include "panels/HoverWatch.h"

#include <QLineEdit>

class DesclosePassword_TextField : public QLineEdit, public Openable
{
    Q_OBJECT
public:
    explicit DesclosePassword_TextField(QWidget* parent = nullptr);
    ~DesclosePassword_TextField() override;

    // Sets the watch period, attaches the watch and enables the timer.
    void StartTimer(int periodMs);
    // Detaches the watch and disables the timer.
    void StopTimer();
    // True when the field is enabled and the Option key is down.
    bool TimerActionCondition() const;
    // One tick of the watch.
    void TimerAction();

    bool IsMasked() const { return echoMode() == QLineEdit::Password; }
    const QTimer& WatchTimer() const { return mWatch.Timer(); }
    bool HandlerInstalled() const { return mWatch.HandlerInstalled(); }

    // The owner opens the watch; closing the owner stops it when it still runs.
    void Open() override {}
    void Close() override;

protected:
    void Event_MouseEnter();
    void Event_MouseExit();
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void SetMasked(bool masked);

    HoverWatch mWatch;
};
