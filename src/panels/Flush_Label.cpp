/*
 * Blinks by swapping the label's text between the saved text and mAltText, which Construct clears,
 * on each tick of its own timer; stopping the blink and destroying the label put the saved text
 * back.
 */
#include "panels/Flush_Label.h"

#include "core/IntervalTimer.h"

Flush_Label::Flush_Label(QWidget* parent) : QLabel(parent)
{
    Construct();
}

Flush_Label::Flush_Label(const QString& text, QWidget* parent) : QLabel(text, parent)
{
    Construct();
}

void Flush_Label::Construct()
{
    mAltText.clear();
    mSavedText = text();
    mTimer = std::make_unique<IntervalTimer>();
    mTimer->SetPeriod(DefaultPeriodMs);
    // Through the virtual TimerAction, so a subclass's override gets the ticks.
    mConnection =
        connect(mTimer.get(), &QTimer::timeout, this, [this] { TimerAction(mTimer.get()); });
}

Flush_Label::~Flush_Label()
{
    setText(mSavedText);
    mTimer->stop();
    disconnect(mConnection);
}

void Flush_Label::TimerAction(IntervalTimer*)
{
    // mDisplayFlag starts false, so the first tick shows the saved text and the second blanks the
    // label.
    if (!mDisplayFlag) {
        mDisplayFlag = true;
        setText(mSavedText);
    } else {
        mDisplayFlag = false;
        setText(mAltText);
    }
}

void Flush_Label::SetSavedText(const QString& text)
{
    mSavedText = text;
}

void Flush_Label::SetIntervalPeriod(int ms)
{
    mTimer->SetPeriod(ms);
}

void Flush_Label::StopFlush()
{
    if (!mTimer->isActive())
        return;
    mTimer->stop();
    setText(mSavedText);
}

void Flush_Label::StartFlush()
{
    if (!mTimer->isActive())
        mTimer->start();
}
