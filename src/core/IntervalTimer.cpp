/*
 * Keeps a repeating QTimer's ticks on wall-clock millisecond marks, with the nominal interval held
 * apart from the current period.
 */
#include "core/IntervalTimer.h"

#include "platform/Platform.h"

#include <QDateTime>

IntervalTimer::IntervalTimer(QObject* parent) : QTimer(parent)
{
    setInterval(DefaultPeriod);
    // The interval is read back from the timer, so it matches the period actually set.
    mInterval = interval();
    setSingleShot(false);
}

void IntervalTimer::SetPeriod(int milliseconds)
{
    setInterval(milliseconds);
    mInterval = milliseconds;
}

void IntervalTimer::UpdatePeriod()
{
    // Without an installed platform or its clock, the system clock is used.
    const QDateTime now = Platform::isInstalled() && Platform::get().clock
                              ? Platform::get().clock->now()
                              : QDateTime::currentDateTime();
    const int ms = now.time().msec();
    // Example with interval 1000: at millisecond 250 the period is 750, at 0 it is 1000; with
    // interval 200 at millisecond 250 it stays 0.
    int period = 0;
    if (ms == 0)
        period = mInterval;
    else if (ms < mInterval)
        period = mInterval - ms;
    setInterval(period);
}
