#pragma once
// One answer typed into a shell's terminal for a program that asked for a
// password, and the watch over it until that program has read it.
//
// The answer goes only to a program that reads it: it is written while the
// terminal is set as a password reader sets it (echo off, line mode on) and a
// process of the terminal's foreground group waits in a read of the terminal
// (the shell's own `read -s` too; the shell's line editor keeps line mode
// off). A process that only waits in poll or select is not reading. A
// process that can't be looked into, such as a set-user-ID program of
// another user, is trusted to be reading when it sleeps. Keys typed ahead
// that nothing has read are thrown away first, so that the reader gets the
// answer alone.
//
// Once written, the answer is watched: while it is unread, a change of the
// terminal's foreground or of its setting takes it back from the terminal's
// input at once, and so does TakeBackAfterMs passing. The shell itself never
// reads what is left of it as a command line, however fast it takes the
// terminal back: before its line editor reads, it reads away what the
// terminal holds while an answer may be outstanding (AnswerGuard), and says
// whether it found any; an answer of which it found something is taken
// back, as an unread one is. Meanwhile what else is written to the shell
// waits (ShellProcess::HoldInput), and goes on once the answer is settled
// and the shell has stopped reading away: no key typed meanwhile is ever
// read away with the answer's remains.

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

class AnswerGuard;
class ShellProcess;

class PasswordAnswer : public QObject
{
    Q_OBJECT
public:
    enum class Outcome
    {
        Read,      // the program read it
        Refused,   // it holds a line end or another control character
        TooLong,   // it is longer than a terminal line takes
        Dropped,   // nothing was reading: it was not written
        TakenBack, // written, but nothing read it (or only part): taken back
    };
    Q_ENUM(Outcome)

    // How often a written answer is looked at, and how long it may wait.
    static constexpr int WatchPeriodMs = 5;
    static constexpr int TakeBackAfterMs = 500;
    // How long a shell that reads away what an answer left may take before
    // the keys typed meanwhile go on all the same (it takes milliseconds;
    // this bounds a shell that was stopped).
    static constexpr int SettleLimitMs = 5000;

    // An answer for shell's terminal (none: it is dropped); the object is a
    // child of shell and deletes itself once Finished has been raised.
    explicit PasswordAnswer(ShellProcess* shell);

    // Writes answer with one line end when it may go; Finished tells what
    // became of it, raised once, before Send returns when it was not written.
    // An earlier answer still watched is taken back with the typed-ahead keys.
    void Send(const QString& answer);

    bool Watching() const { return mWatch.isActive(); }

signals:
    void Finished(PasswordAnswer::Outcome outcome);

private:
    void Watch();
    void Finish(Outcome outcome);
    void Hold();
    // Releases what was typed meanwhile and deletes the object.
    void Complete();

    ShellProcess* mShell = nullptr;
    AnswerGuard* mGuard = nullptr; // the shell's, while this answer is outstanding
    quint64 mNumber = 0;
    qint64 mGroup = 0;
    QTimer mWatch;
    QTimer mSettle;
    bool mHolding = false;
    bool mFinished = false;
    bool mCompleted = false;
    QElapsedTimer mSince;
    QElapsedTimer mClearing; // since the shell was first seen reading it away
};
