#pragma once
// One started process, seen from the program that started it: bytes in,
// bytes out, whether it still runs, and its end. PtyProcess runs it on a
// pseudo-terminal, PlainProcess on pipes; tests put a scripted channel in
// their place.
//
// Every process runs in a session of its own. Close hands that session to
// the SessionReaper and returns at once.

#include "platform/TerminalReaders.h"

#include <QByteArray>
#include <QObject>
#include <QProcessEnvironment>
#include <QStringList>

class ProcessChannel : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Starts program (a path) with arguments and exactly env. False when it
    // cannot be started.
    virtual bool Start(const QString& program, const QStringList& arguments,
                       const QProcessEnvironment& env) = 0;
    // Sends bytes to the process's input, unchanged.
    virtual void Write(const QByteArray& bytes) = 0;
    // Delivers output that is waiting and notices a process that has ended.
    virtual void Poll() = 0;
    virtual bool IsRunning() = 0;
    // Waits until the process has ended, for a bounded time (the
    // synchronous mode only).
    virtual void WaitForEnd() = 0;
    // Ends the process and what it started (see SessionReaper); returns at once.
    virtual void Close() = 0;
    // The running process's id (its session's id too), or 0.
    virtual qint64 Pid() const = 0;
    // The bytes written to the process that nothing has read yet; once it has
    // ended, those it never read (0 when that is not known). On a terminal in
    // line mode, a line not yet ended does not count; bytes just written
    // count at once where nothing else waited unread, else a moment later.
    virtual qint64 UnreadInput() const { return 0; }
    // Throws away what was written to the process and has not been read yet
    // (keys typed ahead among it).
    virtual void DiscardUnreadInput() {}
    // The process group that holds the terminal's foreground now (the
    // process's own id while it reads the terminal itself), or 0 when the
    // process has no terminal.
    virtual qint64 ForegroundGroup() const { return 0; }
    // Whether the terminal is set as a program reading a password sets it:
    // echo off and line mode on (false without a terminal). An idle line
    // editor has echo off too, but reads key by key.
    virtual bool ReadsHiddenLine() const { return false; }
    // Whether the terminal is set as a line editor sets it: line mode and
    // echo off, and a carriage return kept apart from a line feed (false
    // without a terminal). A program's read of a password or of single
    // keys leaves the last one on.
    virtual bool LineEditorModes() const { return false; }
    // What the process itself (its main thread) waits in now with its
    // terminal (see TerminalReaders::MainThreadWait; Other without one).
    virtual TerminalReaders::Wait ProcessWait() const { return {}; }
    // Whether a process of the terminal's foreground group waits in a read
    // of the terminal now (see TerminalReaders; Nobody without a terminal).
    virtual TerminalReaders::Reader ForegroundReading() const
    {
        return TerminalReaders::Reader::Nobody;
    }

signals:
    // Output (standard output and error together) as it arrives.
    void bytesArrived(const QByteArray& bytes);
    // The process has ended (exitCode -1 when it was killed); session is the
    // session it led, in which something may still run.
    void ended(int exitCode, qint64 session);
};
