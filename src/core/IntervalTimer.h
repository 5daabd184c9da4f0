#pragma once
// A repeating timer that remembers its nominal interval apart from its current
// period, so that a tick handler can shorten the next period and keep the ticks
// on fixed millisecond marks of the wall clock instead of letting them drift.

#include <QTimer>

class IntervalTimer : public QTimer
{
    Q_OBJECT
public:
    // The period of a new timer. Never 0: a 0 ms timer fires continuously, and
    // UpdatePeriod with an interval of 0 would keep it doing so.
    static constexpr int DefaultPeriod = 1000;

    // Takes the timer's current period (DefaultPeriod) as the interval and
    // repeats. Neither starts the timer nor changes its period.
    explicit IntervalTimer(QObject* parent = nullptr);

    // Sets both the period and the interval.
    void SetPeriod(int milliseconds);

    // Sets the period of the next tick from the wall clock (the platform clock):
    // the interval at millisecond 0 of the current second, the time left until
    // the interval's millisecond mark while it lies ahead, and 0 (tick at the
    // first opportunity) once it has passed. The interval is not changed.
    void UpdatePeriod();

protected:
    // The nominal interval in milliseconds.
    int mInterval = 1;
};
