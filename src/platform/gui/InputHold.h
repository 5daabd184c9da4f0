#pragma once
// Keeps the user's input away from every window of the application while it
// lives, and shows the busy cursor: windows go on painting and timers go on
// running, but clicks, keys, wheel turns and window closings are dropped.
// Closing a window is remembered instead (closeRequested) so that the holder
// can close it afterwards.

#include <QObject>
#include <QPointer>
#include <QWidget>

class InputHold : public QObject
{
    Q_OBJECT
public:
    InputHold();
    ~InputHold() override;

    // The windows whose closing was asked for (and dropped) while held.
    QList<QPointer<QWidget>> closeRequested() const { return mCloseRequested; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QList<QPointer<QWidget>> mCloseRequested;
};
