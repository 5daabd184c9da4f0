#include "core/AsyncShellClass.h"

#include "platform/Platform.h"
#include "platform/SecretWipe.h"

#include <QTimer>

#include <algorithm>

#include <typeinfo>

namespace {

QString environmentShell()
{
    if (Platform::isInstalled() && Platform::get().environment)
        return Platform::get().environment->value(QStringLiteral("SHELL"));
    return qEnvironmentVariable("SHELL");
}
} // namespace

AsyncShellClass::AsyncShellClass(ExecuteModes mode)
{
    const QString shell = environmentShell();
    mTimer = std::make_unique<QTimer>();
    mTimer->setInterval(250);
    mTimer->setSingleShot(false);
    connect(mTimer.get(), &QTimer::timeout, this, [this] { TimerAction(mTimer.get()); });
    SetExecuteMode(mode);
    SetArguments(QString());
    mPassedCmdLine.clear();
    SetBackend(shell);
    mQueue = std::make_unique<PreemptiveQueue>();
    mReturnDataQueue = std::make_unique<PreemptiveQueue>();
}

AsyncShellClass::~AsyncShellClass()
{
    mTimer->stop();
    mTimer->disconnect(this);
    mTimer.reset();
    if (mReturnDataQueue->DataAvailable())
        mReturnDataQueue->RemoveAll();
    mReturnDataQueue.reset();
    if (mQueue->DataAvailable())
        mQueue->RemoveAll();
    mQueue.reset();
}

void AsyncShellClass::RequestExecCMD(const QString& command, const QString& parameter)
{
    mPassedCmdLine = command;
    mPassedParam = parameter;
    mQueue->EnQueue(QVariant::fromValue(Request{command, parameter}));
    if (!mTimer->isActive())
        mTimer->start(); // a running pump keeps its rhythm
}

quint64 AsyncShellClass::RequestExecLine(const QString& line)
{
    const quint64 id = ++mLastRequestId;
    mQueue->EnQueue(QVariant::fromValue(Request{line, QString(), true, id}));
    if (!mTimer->isActive())
        mTimer->start();
    return id;
}

bool AsyncShellClass::RequestQueued(quint64 id) const
{
    if (id == 0)
        return false;
    const PreemptiveQueue::Sequence queue = mQueue->GetArray();
    return std::any_of(queue->cbegin(), queue->cend(), [id](const QVariant& item) {
        return item.metaType() == QMetaType::fromType<Request>() && item.value<Request>().id == id;
    });
}

void AsyncShellClass::WriteKeys(const QString& keys)
{
    if (keys.isEmpty())
        return;
    if (mTypedLineDiscard) {
        // They follow once what was left before them is gone.
        QByteArray bytes = keys.toUtf8();
        SecretWipe::append(mKeysAfterDiscard, bytes.constData(), bytes.size());
        SecretWipe::wipe(bytes);
        return;
    }
    mKeysTyped = true;
    mLastKey.start();
    Write(keys);
}

void AsyncShellClass::DiscardTypedLine()
{
    if (ExecuteMode() != Interactive || !mKeysTyped || !IsRunning())
        return;
    mTypedLineDiscard = true;
    if (!mTimer->isActive())
        mTimer->start();
}

bool AsyncShellClass::TypedLineGone()
{
    switch (DiscardTyped()) {
    case Discard::Wait:
        return false;
    case Discard::Gone:
        return true;
    case Discard::RequestsUnread:
        // The shell is about to read requests written before: they go
        // first. A job that holds the terminal may never read them: what
        // was left is left then.
        return ForegroundProcessGroup() != PID();
    case Discard::CommandRuns:
        // What the command has not read goes. The shell's own line is
        // thrown away before the next request, as ever.
        DiscardUnreadInput();
        return true;
    }
    return true;
}

void AsyncShellClass::StartTimer(int milliseconds)
{
    mTimer->setInterval(milliseconds);
    mTimer->start();
}

int AsyncShellClass::TimerPeriod() const
{
    return mTimer->interval();
}

bool AsyncShellClass::TimerEnabled() const
{
    return mTimer->isActive();
}

std::pair<bool, int> AsyncShellClass::HasShellResponse() const
{
    const bool waiting = mReturnDataQueue->DataAvailable();
    return {waiting, mReturnDataQueue->Count()};
}

QString AsyncShellClass::ReadReturnData()
{
    if (!mReturnDataQueue->DataAvailable())
        return QString();
    return mReturnDataQueue->DeQueue().toString();
}

void AsyncShellClass::Event_DataAvailable()
{
    mReturnDataQueue->EnQueue(ReadAll());
}

void AsyncShellClass::TimerAction(QTimer* /*timer*/)
{
    Poll();
    if (IsRunning()) {
        // A plain command that still runs keeps the next request waiting;
        // only the interactive shell takes requests while it runs.
        if (ExecuteMode() == Interactive) {
            if (mTypedLineDiscard && TypedLineGone()) {
                mTypedLineDiscard = false;
                if (!mKeysAfterDiscard.isEmpty()) {
                    mKeysTyped = true;
                    mLastKey.start();
                    Write(QString::fromUtf8(mKeysAfterDiscard));
                    SecretWipe::wipe(mKeysAfterDiscard);
                }
            }
            if (!mTypedLineDiscard)
                ProcessNextCmd();
        }
    } else if (ExecuteMode() != Interactive) {
        ProcessNextCmd();
    } else {
        // Start-up requests the ended shell never got are sent to the next
        // one anyway, as the first of its own.
        const PreemptiveQueue::Sequence queue = mQueue->GetArray();
        queue->remove(0, std::min(std::exchange(mStartupQueued, 0), queue->size()));
        RequeueUnread();
        // Nothing has been typed into the new shell, nor written; keys
        // typed for the one that ended are not for it.
        mKeysTyped = false;
        mDiscardSent = false;
        mTypedLineDiscard = false;
        SecretWipe::wipe(mKeysAfterDiscard);
        mRequestsWrittenUpTo = 0;
        Execute(Backend());
        if (IsRunning()) {
            for (const Request& request : std::as_const(mStartupRequests))
                queue->insert(mStartupQueued++, QVariant::fromValue(request));
        }
    }
}

void AsyncShellClass::AddStartupRequest(const QString& command, const QString& parameter)
{
    mStartupRequests.append(Request{command, parameter});
    if (IsRunning() && ExecuteMode() == Interactive) {
        // For the shell that runs now, after the start-up requests still
        // waiting and counted with them, so that it is not sent again when
        // that shell ends before reading it.
        mQueue->GetArray()->insert(mStartupQueued++,
                                   QVariant::fromValue(Request{command, parameter}));
    } else if (!mTimer->isActive())
        mTimer->start();
}

void AsyncShellClass::RequeueUnread()
{
    const QList<Sent> sent = std::exchange(mSent, {});
    const qint64 readUpTo = BytesWritten() - UnreadInput();
    int front = 0;
    for (const Sent& request : sent) {
        // Start-up requests come again with the next shell's own.
        if (request.start >= readUpTo && !request.startup)
            mQueue->GetArray()->insert(front++, QVariant::fromValue(request.request));
    }
}

QString AsyncShellClass::RequestText(const QString& command, const QString& parameter)
{
    QString line = command;
    qsizetype lead = 0;
    while (lead < line.size() && line.at(lead) == QLatin1Char(' '))
        ++lead;
    line.remove(0, lead);
    if (!parameter.isEmpty()) {
        if (!line.isEmpty() && !line.endsWith(QLatin1Char(' ')))
            line += QLatin1Char(' ');
        line += parameter;
    }
    if (!line.isEmpty() && !line.endsWith(QLatin1Char(' ')))
        line += QLatin1Char(' ');
    return line;
}

AsyncShellClass::Discard AsyncShellClass::DiscardTyped()
{
    if (mDiscardSent) {
        if (!ShellLineDiscarded())
            return Discard::Wait;
        mDiscardSent = false;
    }
    if (!mKeysTyped)
        return Discard::Gone;
    // A password answer waiting in the terminal would go with what is
    // dropped; it is settled within moments.
    if ((mLastKey.isValid() && !mLastKey.hasExpired(KeysSettleMs)) || InputHeld())
        return Discard::Wait;
    // The discard drops the input the shell has not read: the requests
    // written before must have been read by then.
    if (BytesWritten() - UnreadInput() < mRequestsWrittenUpTo)
        return Discard::RequestsUnread;
    switch (DiscardShellLine()) {
    case LineDiscard::Sent:
        mKeysTyped = false;
        mDiscardSent = true;
        return Discard::Wait;
    case LineDiscard::Busy:
        return Discard::CommandRuns;
    case LineDiscard::NotNow:
        return Discard::Wait; // the shell is still starting
    case LineDiscard::Never:
        break;
    }
    mKeysTyped = false;
    return Discard::Gone;
}

bool AsyncShellClass::LineClear()
{
    const Discard step = DiscardTyped();
    if (step == Discard::CommandRuns)
        NoteWaiting(true);
    return step == Discard::Gone;
}

void AsyncShellClass::NoteWaiting(bool forProgram)
{
    quint64 front = 0;
    if (forProgram && mQueue->DataAvailable()) {
        const QVariant item = mQueue->GetArray()->constFirst();
        if (item.metaType() == QMetaType::fromType<Request>())
            front = item.value<Request>().id;
    }
    if (front == mWaitingForProgram)
        return;
    mWaitingForProgram = front;
    if (front != 0)
        emit RequestWaitsForProgram(front);
}

void AsyncShellClass::ProcessNextCmd()
{
    if (!mQueue->DataAvailable())
        return;
    if (ExecuteMode() == Interactive && !LineClear())
        return; // the request waits for a later tick
    NoteWaiting(false);
    const QVariant item = mQueue->DeQueue();
    if (item.metaType() != QMetaType::fromType<Request>())
        throw std::bad_cast();
    const Request request = item.value<Request>();
    const bool startup = mStartupQueued > 0;
    if (startup)
        --mStartupQueued;
    if (ExecuteMode() == Interactive) {
        const QString text =
            request.lineAlone ? request.command : RequestText(request.command, request.parameter);
        // What the shell has begun to read has run: only the rest is kept.
        const qint64 readUpTo = BytesWritten() - UnreadInput();
        while (!mSent.isEmpty() && mSent.constFirst().start < readUpTo)
            mSent.removeFirst();
        mSent.append({BytesWritten(), request, startup});
        if (request.lineAlone) {
            WriteLine(text);
        } else {
            if (!text.isEmpty())
                Write(text);
            WriteLine(LineEnd());
        }
        mRequestsWrittenUpTo = BytesWritten();
        if (request.id != 0)
            emit RequestWritten(request.id);
    } else {
        Execute(request.command, request.parameter);
    }
}
