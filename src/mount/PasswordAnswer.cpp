#include "mount/PasswordAnswer.h"

#include "mount/ShellPrompts.h"
#include "platform/ShellProcess.h"

PasswordAnswer::PasswordAnswer(ShellProcess* shell) : QObject(shell), mShell(shell)
{
    mWatch.setInterval(WatchPeriodMs);
    mWatch.setSingleShot(false);
    connect(&mWatch, &QTimer::timeout, this, [this] { Watch(); });
}

void PasswordAnswer::Send(const QString& answer)
{
    if (ShellPrompts::AnswerRefused(answer))
        return Finish(Outcome::Refused); // a line end inside would start a second line
    if (ShellPrompts::AnswerTooLong(answer, ShellProcess::LineEnd()))
        return Finish(Outcome::TooLong); // the terminal would cut it short
    if (!mShell || !mShell->IsRunning())
        return Finish(Outcome::Dropped);
    const qint64 group = mShell->ForegroundProcessGroup();
    if (group <= 0 || !mShell->TerminalReadsHiddenLine() ||
        mShell->ForegroundReading() == TerminalReaders::Reader::Nobody)
        return Finish(Outcome::Dropped);

    // What is thrown away now may hold an earlier answer still waiting.
    for (PasswordAnswer* earlier :
         mShell->findChildren<PasswordAnswer*>(Qt::FindDirectChildrenOnly))
        if (earlier != this && earlier->Watching())
            earlier->Finish(Outcome::TakenBack);
    mShell->DiscardUnreadInput();
    mShell->WriteLine(answer); // one line end: a second would answer the next prompt
    mGroup = group;
    mSince.start();
    mWatch.start();
}

void PasswordAnswer::Watch()
{
    if (!mShell->IsRunning())
        return Finish(Outcome::TakenBack); // the terminal went with the shell
    if (mShell->UnreadInput() == 0)
        return Finish(Outcome::Read);
    if (mShell->ForegroundProcessGroup() != mGroup || !mShell->TerminalReadsHiddenLine() ||
        mSince.elapsed() >= TakeBackAfterMs) {
        mShell->DiscardUnreadInput();
        Finish(Outcome::TakenBack);
    }
}

void PasswordAnswer::Finish(Outcome outcome)
{
    mWatch.stop();
    emit Finished(outcome);
    deleteLater();
}
