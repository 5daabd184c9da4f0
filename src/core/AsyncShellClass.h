#pragma once
// A shell process that runs requests one at a time from a queue and collects
// what the process prints in a second queue, so that nobody waits on an
// outside process.
//
// RequestExecCMD queues a command and its parameter; the pump (a timer of the
// object) sends at most one request per tick; output is queued as it arrives,
// one chunk per arrival, and read back with HasShellResponse/ReadReturnData.
//
// Interactive mode: the first tick starts the backend (for the background
// shell: bash on a pseudo-terminal) and sends nothing; every later tick sends
// one request: the command and, when there is one, one blank and the
// parameter, both as given, a blank after the last word, and then the line end
// through WriteLine (which adds its own, so bash sees the line and an empty
// one). Nothing is quoted: callers quote outside input with ShellQuote. A
// shell that has ended is started again on the next tick; requests that were
// sent to it but that it never read (it ended first) go back to the front of
// the queue and run in the new shell. Start-up requests (AddStartupRequest)
// go first into every shell started, the first and each restarted one.
//
// Asynchronous mode: a tick that finds a request runs it with the backend
// shell; while a command still runs the next request waits in the queue.

#include "core/Preemptive.h"
#include "platform/ShellProcess.h"

#include <QList>
#include <QString>

#include <memory>
#include <utility>

class QTimer;

class AsyncShellClass : public ShellProcess
{
    Q_OBJECT
public:
    // The pump is made with a 250 ms period and left disabled; the backend is
    // the program named by the environment variable SHELL.
    explicit AsyncShellClass(ExecuteModes mode);
    // Stops the pump and drops both queues; ending the process is Close's job.
    ~AsyncShellClass() override;

    // Queues a request and (re)enables the pump. Returns at once.
    void RequestExecCMD(const QString& command, const QString& parameter);
    // Interactive mode: a request sent first to every shell the pump starts
    // from now on (after those added before it), so that a shell started
    // again after its predecessor ended is set up as the first was; a shell
    // running already gets it queued. Enables the pump.
    void AddStartupRequest(const QString& command, const QString& parameter);
    // Sets the pump's period and enables it.
    void StartTimer(int milliseconds);
    // (whether output chunks are waiting, how many).
    std::pair<bool, int> HasShellResponse() const;
    // The oldest waiting chunk, removed; the empty text when none waits.
    QString ReadReturnData();

    // One turn of the pump (what each tick runs).
    void TimerAction(QTimer* timer);

    // The pump's period in milliseconds and whether it runs.
    int TimerPeriod() const;
    bool TimerEnabled() const;

    // The text written for a request in interactive mode, before the line end.
    static QString RequestText(const QString& command, const QString& parameter);

protected:
    void Event_DataAvailable() override;

private:
    using Request = std::pair<QString, QString>;
    void ProcessNextCmd();
    // Puts the requests the ended shell never read back at the queue's front.
    void RequeueUnread();

    QString mPassedCmdLine;
    QString mPassedParam;
    std::unique_ptr<PreemptiveQueue> mQueue;           // pending (command, parameter) pairs
    std::unique_ptr<PreemptiveQueue> mReturnDataQueue; // output chunks
    std::unique_ptr<QTimer> mTimer;
    // The requests sent to the running shell that it may not have read yet,
    // each with the byte count written to it before the request.
    struct Sent
    {
        qint64 start = 0;
        Request request;
        bool startup = false;
    };
    QList<Sent> mSent;
    QList<Request> mStartupRequests;
    // How many start-up requests wait at the queue's front.
    qsizetype mStartupQueued = 0;
};
