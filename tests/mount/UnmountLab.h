#pragma once
// What the unmount tests share: the real background shell (bash on a
// pseudo-terminal) started in a lab folder, a stand-in user that answers
// password dialogs as they come up (see ModalSteps.h for acting inside a
// modal dialog).

#include "ModalSteps.h"
#include "core/GlobalsShell.h"
#include "mount/gui/ConsoleTextArea.h"
#include "mount/gui/Window_CliantPasswordDialog.h"
#include "panels/DesclosePassword_TextField.h"
#include "platform/ShellQuote.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

namespace UnmountLab {

constexpr int Wait = 15000;

// Starts the background shell: bash (or backend), with pathPrefix first on
// its PATH, in folder. Closed again by StopShell.
inline void StartShell(const QString& folder, const QString& pathPrefix = QString(),
                       const QString& backend = QString())
{
    Globals::CreateAsyncShell(ShellProcess::Interactive);
    if (!backend.isEmpty())
        Globals::mAsyncShell->SetBackend(backend);
    if (!pathPrefix.isEmpty())
        Globals::mAsyncShell->SetPathPrefix(pathPrefix);
    Globals::mAsyncShell->StartTimer(20);
    Globals::mAsyncShell->RequestExecCMD(QStringLiteral("cd ") + ShellQuote::quote(folder),
                                         QString());
    // Ready once it has run the requests (their output is read away here).
    Globals::mAsyncShell->RequestExecCMD(QStringLiteral("echo SHELL_READY"), QString());
    QString seen;
    QElapsedTimer clock;
    clock.start();
    while (!seen.contains(QLatin1String("SHELL_READY\n")) && clock.elapsed() < Wait) {
        QTest::qWait(20);
        while (Globals::mAsyncShell->HasShellResponse().first)
            seen += Globals::mAsyncShell->ReadReturnData().remove(QLatin1Char('\r'));
    }
    QVERIFY2(seen.contains(QLatin1String("SHELL_READY\n")), qPrintable(seen));
}

inline void StopShell()
{
    Globals::DisposeAsyncShell();
}

// Types line into the background shell (one line end).
inline void Type(const QString& line)
{
    Globals::mAsyncShell->WriteLine(line);
}

// Waits until the console shows mark on a line of its own: everything the
// shell printed before it has been read.
inline bool ConsoleReached(ConsoleTextArea* console, const QString& mark)
{
    Type(QStringLiteral("echo ") + mark);
    const QString& line = mark; // the typed line shows with the prompt before it
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < Wait) {
        const QStringList lines = console->toPlainText().split(QLatin1Char('\n'));
        if (lines.contains(line))
            return true;
        QTest::qWait(20);
    }
    return false;
}

// Answers password dialogs as they come up, one answer each, in order; it
// records each dialog's prompt text and how many dialogs were open at once.
class Answerer : public QObject
{
public:
    struct Answer
    {
        QString password;
        // Answered only once this holds (checked at each turn).
        std::function<bool()> when;
        // Submitted with the Return key instead of a click.
        bool byReturn = false;
        // Run at once after the submit.
        std::function<void()> after = {};
    };

    explicit Answerer(QList<Answer> answers) : mAnswers(std::move(answers))
    {
        connect(&mPoll, &QTimer::timeout, this, [this] { Turn(); });
        mPoll.start(20);
    }

    QStringList prompts;
    int mostOpenAtOnce = 0;
    int answered = 0;

private:
    void Turn()
    {
        int open = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<Window_CliantPasswordDialog*>(w) && w->isVisible())
                ++open;
        mostOpenAtOnce = std::max(mostOpenAtOnce, open);
        Window_CliantPasswordDialog* dialog = Window_CliantPasswordDialog::existing();
        if (!dialog || !dialog->isVisible() || mAnswers.isEmpty())
            return;
        if (mAnswers.first().when && !mAnswers.first().when())
            return;
        const Answer answer = mAnswers.takeFirst();
        prompts << dialog->TextField_ServerPrompt()->text();
        dialog->TextField_Password()->setText(answer.password);
        if (answer.byReturn)
            QTest::keyClick(dialog->TextField_Password(), Qt::Key_Return);
        else
            QTest::mouseClick(dialog->Btn_Submit(), Qt::LeftButton);
        if (answer.after)
            answer.after();
        ++answered;
    }

    QList<Answer> mAnswers;
    QTimer mPoll;
};

} // namespace UnmountLab
