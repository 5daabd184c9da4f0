#pragma once
// A shell process: runs a command synchronously, asynchronously or
// interactively, delivers what the process prints and takes what is written
// to it.
//
// - Synchronous: Execute runs the command with the backend shell
//   ("<backend> -c <command line>") and returns when it has ended; its whole
//   output is then waiting for ReadAll.
// - Asynchronous: the same, but Execute returns at once; output arrives while
//   the command runs.
// - Interactive: Execute starts the command (normally a shell such as "bash")
//   on a pseudo-terminal, so that programs that ask for passwords on their
//   terminal (ssh, sudo, umount) ask here and Write/WriteLine answer them.
//   A bash started this way reads no start-up files and keeps no history: the
//   password dialog types passwords into it.
//
// Output (standard output and standard error together) is decoded as UTF-8
// with a decoder that keeps its state between reads, so a character split
// between two reads arrives whole. Each arrival raises Event_DataAvailable.
//
// Every process runs in a session of its own. Close (and destroying the
// object) hangs up that session, kills what is left after a short grace and
// reaps the process.

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringDecoder>

#include <memory>

#include <sys/types.h>

class QProcess;
class QProcessEnvironment;
class QSocketNotifier;

class ShellProcess : public QObject
{
    Q_OBJECT
public:
    enum ExecuteModes
    {
        Synchronous = 0,
        Asynchronous = 1,
        Interactive = 2,
    };

    explicit ShellProcess(QObject* parent = nullptr);
    ~ShellProcess() override;

    ExecuteModes ExecuteMode() const { return mMode; }
    void SetExecuteMode(ExecuteModes mode) { mMode = mode; }
    // The shell that runs commands in the synchronous and asynchronous modes
    // ("/bin/sh" when empty).
    QString Backend() const { return mBackend; }
    void SetBackend(const QString& backend) { mBackend = backend; }
    // Extra words for every run: given to the backend before "-c", or, in
    // interactive mode, after the command's own words.
    QString Arguments() const { return mArguments; }
    void SetArguments(const QString& arguments) { mArguments = arguments; }
    // A folder searched before the inherited PATH by processes started from
    // now on (empty: PATH as inherited).
    QString PathPrefix() const { return mPathPrefix; }
    void SetPathPrefix(const QString& folder) { mPathPrefix = folder; }

    // Runs command; with a parameter, the command, one blank (unless the
    // command ends with one) and the parameter. Does nothing while a process
    // still runs. A program that cannot be started leaves the object not
    // running.
    void Execute(const QString& command);
    void Execute(const QString& command, const QString& parameter);

    // The output that has arrived and not yet been read; empties it.
    QString ReadAll();
    // Sends text (as UTF-8) to the running process's input, unchanged.
    void Write(const QString& text);
    // Sends text followed by LineEnd().
    void WriteLine(const QString& text);
    // Delivers output that is waiting and notices a process that has ended.
    void Poll();
    bool IsRunning();
    // Asynchronous mode: waits up to ms for the running command to end,
    // delivering its output meanwhile; answers whether it has ended.
    bool WaitForEnd(int ms);
    // Ends the process and everything it started; returns once it is reaped.
    void Close();

    // The running process's id, or 0.
    qint64 PID() const;
    // The exit status of the last process that ended (-1 when it was killed).
    int ExitCode() const { return mExitCode; }
    // The line end that WriteLine adds.
    static QString LineEnd() { return QStringLiteral("\n"); }

    // How long Close waits after the hang-up before it kills.
    static constexpr int HangUpGraceMs = 500;

protected:
    // Raised each time output has arrived; ReadAll takes it.
    virtual void Event_DataAvailable();

private:
    QProcessEnvironment Environment() const;
    QString ResolveProgram(const QString& program, const QProcessEnvironment& env) const;
    void StartTerminal(const QString& commandLine);
    void StartProcess(const QString& commandLine);
    void ReadTerminal();
    void FlushWrites();
    bool ReapTerminal(bool wait);
    void ReleaseTerminal();
    void Deliver(const QByteArray& bytes);
    // Hangs up session sid, kills what is left after the grace, and waits
    // (bounded) until reaped() says its leader is collected and no member lives.
    template <typename Reaped> void EndSession(pid_t sid, Reaped reaped);
    // Remembers session sid when its leader has ended but members still live.
    void NoteLeftovers(qint64 sid);

    ExecuteModes mMode = Synchronous;
    QString mBackend;
    QString mArguments;
    QString mPathPrefix;
    int mExitCode = 0;

    QStringDecoder mDecoder;
    QString mPending;

    // Interactive mode.
    int mMaster = -1;
    qint64 mPid = 0;
    std::unique_ptr<QSocketNotifier> mReadNotifier;
    std::unique_ptr<QSocketNotifier> mWriteNotifier;
    QByteArray mWriteBuffer;

    // Synchronous and asynchronous modes.
    std::unique_ptr<QProcess> mProcess;
    qint64 mProcessSid = 0;

    // Sessions of ended processes in which something still ran; Close ends them.
    QList<qint64> mLeftSessions;
};
