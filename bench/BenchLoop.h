#pragma once
// What the benchmarks that watch the event loop share: running it until a
// condition holds, and the largest gap between two of its turns.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>

namespace BenchLoop {

// Runs the event loop until done() answers true or ms have passed; answers
// whether done() did.
template <typename Done> bool spin(int ms, Done done)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    }
    return true;
}

struct GapMeter
{
    QTimer beat;
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 largest = 0;
    void start()
    {
        beat.setInterval(0);
        QObject::connect(&beat, &QTimer::timeout, [this] {
            const qint64 now = clock.nsecsElapsed();
            largest = std::max(largest, now - last);
            last = now;
        });
        clock.start();
        last = 0;
        largest = 0;
        beat.start();
    }
    double stopMs()
    {
        beat.stop();
        return static_cast<double>(largest) / 1e6;
    }
};

} // namespace BenchLoop
