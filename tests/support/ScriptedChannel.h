#pragma once
// A process channel that runs nothing: it records what is written to it and
// ends, prints or leaves input unread when the test says so. Put it into a
// ShellProcess (or the background shell) with SetChannelMaker to test what
// the shell does with its process, without a process.

#include "platform/ProcessChannel.h"

#include <QList>
#include <QPointer>

#include <memory>

class ScriptedChannel : public ProcessChannel
{
    Q_OBJECT
public:
    bool Start(const QString& program, const QStringList& arguments,
               const QProcessEnvironment&) override
    {
        this->program = program;
        this->arguments = arguments;
        running = true;
        return true;
    }
    void Write(const QByteArray& bytes) override { written += bytes; }
    void Poll() override {}
    bool IsRunning() override { return running; }
    void WaitForEnd() override {}
    void Close() override
    {
        if (running)
            End(-1);
        closed = true;
    }
    qint64 Pid() const override { return running ? 4242 : 0; }
    qint64 UnreadInput() const override { return unread; }

    // The process prints bytes.
    void Print(const QByteArray& bytes) { emit bytesArrived(bytes); }
    // The process ends, leaving the last unreadBytes of what was written unread
    // (while it runs, UnreadInput answers unread as the test sets it), and
    // session as the session it led.
    void End(int exitCode, qint64 unreadBytes = 0, qint64 session = 0)
    {
        running = false;
        unread = unreadBytes;
        emit ended(exitCode, session);
    }

    QString program;
    QStringList arguments;
    QByteArray written;
    bool running = false;
    bool closed = false;
    qint64 unread = 0;
};

// Makes scripted channels for a shell and keeps them, oldest first.
struct ScriptedChannels
{
    QList<QPointer<ScriptedChannel>> made;
    ScriptedChannel* last() const { return made.isEmpty() ? nullptr : made.last().data(); }
    template <typename Shell> void installIn(Shell& shell)
    {
        shell.SetChannelMaker([this](auto) {
            auto channel = std::make_unique<ScriptedChannel>();
            made << channel.get();
            return std::unique_ptr<ProcessChannel>(std::move(channel));
        });
    }
};
