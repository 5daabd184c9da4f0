#include "platform/PlainProcess.h"

#include "platform/SessionReaper.h"

#include <QProcess>

#include <memory>

#include <unistd.h>

PlainProcess::PlainProcess(QObject* parent) : ProcessChannel(parent) {}

PlainProcess::~PlainProcess()
{
    Close();
}

bool PlainProcess::Start(const QString& program, const QStringList& arguments,
                         const QProcessEnvironment& env)
{
    if (IsRunning())
        return false;
    mProcess = std::make_unique<QProcess>();
    QProcess* process = mProcess.get();
    process->setProcessEnvironment(env);
    process->setProcessChannelMode(QProcess::MergedChannels);
    process->setChildProcessModifier([] { ::setsid(); });
    process->setProgram(program);
    process->setArguments(arguments);
    connect(process, &QProcess::readyRead, this, [this, process] {
        const QByteArray bytes = process->readAll();
        if (!bytes.isEmpty())
            emit bytesArrived(bytes);
    });
    connect(process, &QProcess::finished, this, [this, process](int code, QProcess::ExitStatus st) {
        const QByteArray bytes = process->readAll();
        if (!bytes.isEmpty())
            emit bytesArrived(bytes);
        emit ended(st == QProcess::NormalExit ? code : -1, mSid);
    });
    process->start(QIODevice::ReadWrite);
    mSid = process->processId(); // the child makes itself a session leader
    return process->state() != QProcess::NotRunning;
}

qint64 PlainProcess::Pid() const
{
    if (mProcess && mProcess->state() != QProcess::NotRunning)
        return mProcess->processId();
    return 0;
}

void PlainProcess::Write(const QByteArray& bytes)
{
    if (mProcess && mProcess->state() == QProcess::Running)
        mProcess->write(bytes);
}

void PlainProcess::Poll()
{
    if (mProcess && mProcess->state() != QProcess::NotRunning) {
        mProcess->waitForReadyRead(0);
        mProcess->waitForFinished(0);
    }
}

bool PlainProcess::IsRunning()
{
    if (!mProcess)
        return false;
    if (mProcess->state() != QProcess::NotRunning)
        mProcess->waitForFinished(0);
    return mProcess->state() != QProcess::NotRunning;
}

void PlainProcess::WaitForEnd()
{
    // A synchronous run holds up its caller (the user-interface thread):
    // a program that never ends is given up on after a while, and what it
    // printed so far is what the run returns; Close ends it.
    constexpr int Limit = 10000; // ms
    if (mProcess && mProcess->state() != QProcess::NotRunning)
        mProcess->waitForFinished(Limit);
}

void PlainProcess::Close()
{
    if (!mProcess)
        return;
    mProcess->disconnect(this);
    if (mProcess->state() == QProcess::NotRunning || mSid <= 1) {
        if (mProcess->state() != QProcess::NotRunning)
            mProcess->kill();
        mProcess.reset();
        return;
    }
    // The reaper keeps the process object until it has collected the process.
    std::shared_ptr<QProcess> process(mProcess.release(), [](QProcess* p) {
        if (p->state() == QProcess::NotRunning) {
            delete p;
            return;
        }
        // Given up on while still running (stuck in the kernel): deleting it
        // now would wait for it on this thread. It goes when it ends.
        QObject::connect(p, &QProcess::finished, p, &QObject::deleteLater);
    });
    SessionReaper::End(mSid, [process] {
        return process->state() == QProcess::NotRunning || process->waitForFinished(0);
    });
    emit ended(-1, 0);
}
