#include "mount/PasswordAnswer.h"

#include "mount/ShellPrompts.h"
#include "platform/AnswerGuard.h"
#include "platform/ShellProcess.h"

#include <utility>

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

    // What is thrown away below may hold an earlier answer still waiting.
    for (PasswordAnswer* earlier :
         mShell->findChildren<PasswordAnswer*>(Qt::FindDirectChildrenOnly)) {
        if (earlier == this)
            continue;
        if (earlier->Watching())
            earlier->Finish(Outcome::TakenBack);
        earlier->Complete();
    }
    // From before the look at the terminal to the end of the write, a shell
    // that takes the terminal back waits, and then reads away what is left.
    mGuard = mShell->ShellAnswerGuard();
    if (mGuard)
        mNumber = mGuard->Begin();
    // Until the answer is settled and the shell is done with it, the answer
    // is all the terminal holds: keys typed meanwhile wait, so that they are
    // neither counted as the answer nor read away with it. (Nothing is
    // written between here and the answer's own write.)
    const qint64 group = mShell->ForegroundProcessGroup();
    if (group <= 0 || !mShell->TerminalReadsHiddenLine() ||
        mShell->ForegroundReading() == TerminalReaders::Reader::Nobody) {
        Hold();
        return Finish(Outcome::Dropped);
    }

    mShell->DiscardUnreadInput();
    mShell->WriteLine(answer); // one line end: a second would answer the next prompt
    if (mGuard)
        mGuard->Written();
    Hold();
    mGroup = group;
    mSince.start();
    mWatch.start();
}

void PasswordAnswer::Hold()
{
    if (!mHolding) {
        mShell->HoldInput();
        mHolding = true;
    }
}

void PasswordAnswer::Watch()
{
    if (!mShell->IsRunning())
        return Finish(Outcome::TakenBack); // the terminal went with the shell
    // Looked at before the count: a reader that takes the answer and then
    // sets the terminal back is not taken for a change with the answer left.
    const bool leave = mShell->ForegroundProcessGroup() != mGroup ||
                       !mShell->TerminalReadsHiddenLine() || mSince.elapsed() >= TakeBackAfterMs;
    const qint64 unread = mShell->UnreadInput();
    // Looked at after the count: the shell begins its report before it reads
    // anything, so an answer gone without a report was read by the program.
    switch (mGuard ? mGuard->Report(mNumber) : AnswerGuard::Shell::Away) {
    case AnswerGuard::Shell::Away:
        break;
    case AnswerGuard::Shell::Clearing:
        // The shell is back and reads what is left; its report tells.
        if (!mClearing.isValid())
            mClearing.start();
        if (mClearing.elapsed() < TakeBackAfterMs)
            return;
        mShell->DiscardUnreadInput();
        return Finish(Outcome::TakenBack);
    case AnswerGuard::Shell::Clear:
        if (unread == 0)
            return Finish(Outcome::Read);
        mShell->DiscardUnreadInput();
        return Finish(Outcome::TakenBack);
    case AnswerGuard::Shell::Cleared:
        // What the program left was read away by the shell, never run.
        mShell->DiscardUnreadInput();
        return Finish(Outcome::TakenBack);
    }
    if (unread == 0)
        return Finish(Outcome::Read);
    if (leave) {
        mShell->DiscardUnreadInput();
        Finish(Outcome::TakenBack);
    }
}

void PasswordAnswer::Finish(Outcome outcome)
{
    if (mFinished)
        return;
    mFinished = true;
    mWatch.stop();
    if (mGuard)
        mGuard->End(mNumber);
    emit Finished(outcome);
    // A shell that had begun to read away what the terminal holds for this
    // answer is let finish before the keys typed meanwhile go on, or it
    // would read them away too. It takes a few milliseconds.
    if (mGuard && mHolding && mShell->IsRunning() && !mGuard->ShellDone(mNumber)) {
        mSince.start();
        connect(&mSettle, &QTimer::timeout, this, [this] {
            if (!mShell->IsRunning() || mGuard->ShellDone(mNumber) ||
                mSince.elapsed() >= SettleLimitMs)
                Complete();
        });
        mSettle.start(WatchPeriodMs);
        return;
    }
    Complete();
}

void PasswordAnswer::Complete()
{
    if (!mFinished || mCompleted)
        return;
    mCompleted = true;
    mSettle.stop();
    mGuard = nullptr;
    if (std::exchange(mHolding, false))
        mShell->ReleaseInput(); // the keys typed meanwhile go on
    deleteLater();
}
