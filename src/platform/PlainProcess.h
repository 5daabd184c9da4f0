#pragma once
// A process on plain pipes, in a session of its own: output (standard output
// and error together) arrives through bytesArrived, its end through ended,
// and Close ends it and everything it started without waiting (see
// SessionReaper). The runner for programs whose output is read, such as the
// local-network browser.

#include "platform/ProcessChannel.h"

#include <memory>

class QProcess;

class PlainProcess : public ProcessChannel
{
    Q_OBJECT
public:
    explicit PlainProcess(QObject* parent = nullptr);
    ~PlainProcess() override;

    bool Start(const QString& program, const QStringList& arguments,
               const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment()) override;
    void Write(const QByteArray& bytes) override;
    void Poll() override;
    bool IsRunning() override;
    void WaitForEnd() override;
    void Close() override;
    qint64 Pid() const override;

private:
    std::unique_ptr<QProcess> mProcess;
    qint64 mSid = 0;
};
