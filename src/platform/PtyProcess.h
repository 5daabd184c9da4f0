#pragma once
// A process on a pseudo-terminal, so that programs that ask for passwords on
// their terminal ask here and Write answers them. Reading and writing never
// block: the terminal is watched by the event loop.
//
// The terminal stays open on our side until the process has been collected,
// so the input it never read can still be counted then (UnreadInput).
//
// What is written may be a password: bytes the terminal does not take at
// once wait in a buffer that is wiped as it empties.

#include "platform/ProcessChannel.h"

#include <memory>

class QSocketNotifier;

class PtyProcess : public ProcessChannel
{
    Q_OBJECT
public:
    explicit PtyProcess(QObject* parent = nullptr);
    ~PtyProcess() override;

    bool Start(const QString& program, const QStringList& arguments,
               const QProcessEnvironment& env) override;
    void Write(const QByteArray& bytes) override;
    void Poll() override;
    bool IsRunning() override;
    void WaitForEnd() override {}
    void Close() override;
    qint64 Pid() const override { return mPid; }
    qint64 UnreadInput() const override;
    void DiscardUnreadInput() override;
    qint64 ForegroundGroup() const override;
    bool ReadsHiddenLine() const override;
    TerminalReaders::Reader ForegroundReading() const override;
    bool LineEditorModes() const override;
    TerminalReaders::Wait ProcessWait() const override;

private:
    void Read();
    void FlushWrites();
    void Keep(const char* bytes, qsizetype size);
    void Consume(qsizetype size);
    void WipeBuffer();
    bool Reap();
    void Release();

    int mMaster = -1;
    int mSlave = -1;
    qint64 mPid = 0;
    qint64 mUnread = 0;
    std::unique_ptr<QSocketNotifier> mReadNotifier;
    std::unique_ptr<QSocketNotifier> mWriteNotifier;
    QByteArray mWriteBuffer;
};
