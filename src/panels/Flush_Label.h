#pragma once
// A label that blinks between its saved text and an alternate text (empty,
// so the alternate phase blanks it) on a timer of its own.

#include "panels/ControlHost.h"

#include <QLabel>

#include <memory>

class IntervalTimer;

class Flush_Label : public QLabel, public Openable
{
    Q_OBJECT
public:
    static constexpr int DefaultPeriodMs = 200;

    explicit Flush_Label(QWidget* parent = nullptr);
    Flush_Label(const QString& text, QWidget* parent = nullptr);
    // Shows the saved text and stops the timer.
    ~Flush_Label() override;

    // One tick: alternates between the saved and the alternate text.
    // Subclasses that override it receive the ticks.
    virtual void TimerAction(IntervalTimer* timer);
    // The text shown in the saved phase and whenever blinking stops; the
    // shown text does not change.
    void SetSavedText(const QString& text);
    void SetIntervalPeriod(int ms);
    // Stops blinking and shows the saved text; does nothing when not blinking.
    void StopFlush();
    // Starts blinking unless it blinks already (the period is not restarted).
    void StartFlush();

    bool DisplayFlag() const { return mDisplayFlag; }
    QString SavedText() const { return mSavedText; }
    const IntervalTimer& Timer() const { return *mTimer; }

    // The owner opens it; closing the owner stops the blinking.
    void Open() override {}
    void Close() override { StopFlush(); }

private:
    void Construct();

    QString mAltText;
    std::unique_ptr<IntervalTimer> mTimer;
    bool mDisplayFlag = false;
    QString mSavedText;
    QMetaObject::Connection mConnection;
};
