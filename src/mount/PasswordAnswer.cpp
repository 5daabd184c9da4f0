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
    // Until it has been read or taken back, the answer is all the terminal
    // holds: keys typed meanwhile wait, so that they are neither counted as
    // the answer nor taken back with it.
    mShell->HoldInput();
    mGroup = group;
    mSince.start();
    mWatch.start();
}

void PasswordAnswer::Watch()
{
    if (!mShell->IsRunning())
        return Finish(Outcome::TakenBack); // the terminal went with the shell
    // Looked at before the count: a reader that takes the answer and then
    // sets the terminal back is not taken for a change with the answer left.
    const bool leave = mShell->ForegroundProcessGroup() != mGroup ||
                       !mShell->TerminalReadsHiddenLine() || mSince.elapsed() >= TakeBackAfterMs;
    if (mShell->UnreadInput() == 0)
        return Finish(Outcome::Read);
    if (leave) {
        mShell->DiscardUnreadInput();
        Finish(Outcome::TakenBack);
    }
}

void PasswordAnswer::Finish(Outcome outcome)
{
    if (mWatch.isActive()) {
        mWatch.stop();
        mShell->ReleaseInput(); // the keys typed meanwhile go on
    }
    emit Finished(outcome);
    deleteLater();
}
