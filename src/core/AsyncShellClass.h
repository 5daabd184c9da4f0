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
// Keys the user types into the shell (WriteKeys) may leave something
// unfinished in its line editor: a word without its line end, an open quote
// continued on the next line, a search, a prefix key. Before the next
// request is written, that is thrown away (ShellProcess::DiscardShellLine),
// so that the request runs exactly as written, never glued to what was left
// nor run after it: the request waits until the keys have settled, the
// requests written before have been read, the shell itself holds the
// terminal (not a job it runs) and has taken the discard, one tick or more.
//
// Asynchronous mode: a tick that finds a request runs it with the backend
// shell; while a command still runs the next request waits in the queue.

#include "core/Preemptive.h"
#include "platform/ShellProcess.h"

#include <QElapsedTimer>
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
    // Interactive mode: queues line to be written as it is with a single
    // line end (no empty line after it, which would answer a prompt of the
    // command), and (re)enables the pump.
    void RequestExecLine(const QString& line);
    // Interactive mode: writes keys the user typed at once, as they are.
    void WriteKeys(const QString& keys);
    // How long after the last key typed a discard waits: a line editor
    // waits a while (bash's half a second) to tell a lone Escape from the
    // start of a sequence, and an interrupt in that wait is lost.
    static constexpr int KeysSettleMs = 1000;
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
    struct Request
    {
        QString command;
        QString parameter;
        bool lineAlone = false; // RequestExecLine's: the line and one line end
    };
    void ProcessNextCmd();
    // Whether the shell's line holds nothing typed, so that a request may be
    // written now; begins or follows the discard of what the user left.
    bool LineClear();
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
    // The bytes written to the running shell up to the end of the last request.
    qint64 mRequestsWrittenUpTo = 0;
    // Keys were typed since the shell's line was last discarded.
    bool mKeysTyped = false;
    QElapsedTimer mLastKey;
    // A discard was sent that the shell may not have taken yet.
    bool mDiscardSent = false;
};
