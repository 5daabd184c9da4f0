#pragma once
// The signals that ask the program to end: SIGTERM (what a logout or a system
// shutdown sends), SIGHUP (a closing terminal) and SIGINT (Ctrl+C in one).
// While a watcher lives, they no longer end the process on the spot: each is
// handed to the event loop of the thread that made the watcher as received(),
// so that the run can end in order from there. The handler does nothing but
// write the signal's number to a pipe, all that is safe to do inside one; a
// socket notifier on the pipe's other end reads it in the event loop.
//
// One watcher at a time. Its end puts the handlers back that it found.

#include <QObject>

#include <csignal>
#include <iterator>

class QSocketNotifier;

class TerminationSignals : public QObject
{
    Q_OBJECT
public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

signals:
    // A signal arrived (its number), once per signal the kernel delivered.
    void received(int signalNumber);

private:
    void ReadPending();

    static constexpr int Watched[] = {SIGTERM, SIGHUP, SIGINT};
    struct sigaction mPrevious[std::size(Watched)] = {};
    int mPipe[2] = {-1, -1};
    QSocketNotifier* mNotifier = nullptr;
    bool mWatching = false;
};
