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
// requests written before have been read, the shell waits at its prompt
// (ShellProcess::ShellAtPrompt) and has taken the discard, one tick or more.
// While a command runs (a job holds the terminal, or the shell itself runs
// a builtin, a loop or a function), the request waits
// (RequestWaitsForProgram) until the command has ended; RequestWritten tells
// when a request has gone out.
//
// When the console the keys were typed into closes, what they left is
// thrown away too (DiscardTypedLine), so that it never joins what is typed
// next; keys typed meanwhile wait and follow once it is gone.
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
    // command), and (re)enables the pump. Returns the request's number
    // (never 0), which RequestWritten and RequestWaitsForProgram name.
    quint64 RequestExecLine(const QString& line);
    // Whether the request numbered id waits in the queue.
    bool RequestQueued(quint64 id) const;
    // Interactive mode: writes keys the user typed at once, as they are
    // (while a DiscardTypedLine is under way, once it is done).
    void WriteKeys(const QString& keys);
    // Interactive mode: throws away what keys typed so far left unfinished
    // in the shell's line editor, as it is before a request (the keys must
    // settle, earlier requests be read; a discard shows as ^C and a new
    // prompt); what a running command has not read of them is dropped at
    // once. Keys typed meanwhile wait, and then go on.
    void DiscardTypedLine();
    // The number of the request at the queue's front when it waits because a
    // command runs in the shell, else 0.
    quint64 RequestWaitingForProgram() const { return mWaitingForProgram; }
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

signals:
    // Request id (of RequestExecLine) has been written to the shell.
    void RequestWritten(quint64 id);
    // Request id waits until a job started in the shell has ended: it holds
    // the terminal. Raised once per request.
    void RequestWaitsForProgram(quint64 id);

protected:
    void Event_DataAvailable() override;

private:
    struct Request
    {
        QString command;
        QString parameter;
        bool lineAlone = false; // RequestExecLine's: the line and one line end
        quint64 id = 0;
    };
    void ProcessNextCmd();
    // Whether the shell's line holds nothing typed, so that a request may be
    // written now; begins or follows the discard of what the user left.
    bool LineClear();
    // Puts the requests the ended shell never read back at the queue's front.
    void RequeueUnread();
    // One step towards throwing away what typed keys left: Gone once
    // nothing is left; else what it waits for.
    enum class Discard
    {
        Wait,           // keys to settle, an answer, the shell to take a discard
        Gone,           // nothing typed is left
        RequestsUnread, // requests written before are still unread
        CommandRuns,    // a job holds the terminal, or the shell runs a command
    };
    Discard DiscardTyped();
    // One step of DiscardTypedLine; true once it is done.
    bool TypedLineGone();
    // Notes that the front request waits for the shell's line (for a
    // command that runs, or not).
    void NoteWaiting(bool forProgram);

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
    // DiscardTypedLine is under way; the keys typed meanwhile.
    bool mTypedLineDiscard = false;
    QByteArray mKeysAfterDiscard;
    quint64 mLastRequestId = 0;
    quint64 mWaitingForProgram = 0;
};
