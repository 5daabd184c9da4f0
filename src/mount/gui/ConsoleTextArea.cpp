#include "mount/gui/ConsoleTextArea.h"

#include "core/GlobalsShell.h"
#include "mount/ShellPrompts.h"
#include "mount/gui/Window_CliantPasswordDialog.h"
#include "platform/Platform.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QScrollBar>
#include <QTextCursor>
#include <QTimer>
#include <QWindow>

#include <utility>

namespace {
using PromptEntry = std::pair<int, QString>;
}

ConsoleTextArea::ConsoleTextArea(QWidget* parent)
    : QPlainTextEdit(parent), mTimer(std::make_unique<QTimer>()),
      mCmdQueue(std::make_unique<PreemptiveQueue>()), mCmdTimer(std::make_unique<QTimer>())
{
    // Typed keys go to the shell; the text is only ever added to at its end.
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setUndoRedoEnabled(false);
    setFocusPolicy(Qt::StrongFocus);

    mTimer->setInterval(OutputPeriodMs);
    mTimer->setSingleShot(false);
    connect(mTimer.get(), &QTimer::timeout, this, [this] { TimerAction(); });
    mCmdTimer->setInterval(PromptPeriodMs);
    mCmdTimer->setSingleShot(false);
    connect(mCmdTimer.get(), &QTimer::timeout, this, [this] { TimerCmdAction(); });
    // Some window managers (xfwm4) give the keyboard to the main window once
    // a password dialog has gone, also well after the console's window asked
    // for it (TakeKeyboardBack); the main window is blocked, so keys typed
    // next would reach nothing. While the console's window is the modal one,
    // a window it blocks that takes the keyboard hands it back.
    connect(qApp, &QGuiApplication::focusWindowChanged, this,
            [this](QWindow* now) { KeyboardMoved(now); });
}

ConsoleTextArea::~ConsoleTextArea()
{
    mTimer->stop();
    mTimer->disconnect(this);
    mCmdQueue->RemoveAll();
    mCmdTimer->stop();
    mCmdTimer->disconnect(this);
}

void ConsoleTextArea::StartTimer()
{
    mTimer->start();
    mCmdTimer->start();
}

void ConsoleTextArea::StopTimer()
{
    mTimer->stop();
    mCmdTimer->stop();
}

void ConsoleTextArea::AppendText(const QString& text)
{
    // A line end from the terminal is a carriage return and a line feed; a
    // carriage return on its own returns to the line's start, which plain
    // text can't show: both show as the line feed alone. Lines are kept
    // LinesPerBlock to a paragraph, joined by line separators (they look the
    // same and read back as line feeds): a paragraph per line would make a
    // flood of output cost many times more. A paragraph is laid out again
    // whole each time it grows, so it is kept short: it ends at a line end
    // once it holds MaxPieceCharacters, and a longer line goes on in a new
    // paragraph, in pieces of MaxPieceCharacters (a character is never cut
    // in two). A piece is begun only with the character that needs it, so
    // the text never ends with an empty one.
    QString shown;
    shown.reserve(text.size() + text.size() / MaxPieceCharacters + 1);
    const auto endParagraph = [this, &shown] {
        shown += QLatin1Char('\n');
        mLinesInBlock = 0;
        mCharactersInBlock = 0;
    };
    for (const QChar c : text) {
        if (c == QLatin1Char('\r'))
            continue;
        mAtLineStart = c == QLatin1Char('\n');
        if (c == QLatin1Char('\n')) {
            mCharactersInLine = 0;
            if (++mLinesInBlock < LinesPerBlock && mCharactersInBlock < MaxPieceCharacters) {
                shown += QChar(QChar::LineSeparator);
                ++mCharactersInBlock;
            } else {
                endParagraph();
            }
            continue;
        }
        if (mCharactersInLine >= MaxPieceCharacters && !c.isLowSurrogate()) {
            endParagraph();
            mCharactersInLine = 0;
        }
        shown += c;
        ++mCharactersInLine;
        ++mCharactersInBlock;
    }
    if (!shown.isEmpty()) {
        QTextCursor end(document());
        end.movePosition(QTextCursor::End);
        end.insertText(shown);
    }
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

void ConsoleTextArea::AppendNotice(const QString& line)
{
    AppendText((mAtLineStart ? QString() : QStringLiteral("\n")) + line + QLatin1Char('\n'));
}

void ConsoleTextArea::TimerAction()
{
    AsyncShellClass* shell = Globals::mAsyncShell.get();
    if (!shell)
        return;
    const auto [waiting, count] = shell->HasShellResponse();
    if (!waiting)
        return;
    // The chunks waiting when the tick began, added in one piece; under a
    // flood of output a tick stops at MaxCharactersPerTick and leaves the
    // rest, in order, to the next ones, so that the window never stalls.
    QString batch;
    int bells = 0;
    for (int i = 0; i < count && batch.size() < MaxCharactersPerTick; ++i) {
        // Whole sequences (also those cut between chunks, and the bell that
        // ends a string) and every control character but the line ends go:
        // that covers the fixed openings, backspaces and tabs too.
        const QString chunk = mPlainText.Take(shell->ReadReturnData(), bells);
        if (ShellPrompts::HoldsPasswordPrompt(chunk))
            mCmdQueue->EnQueue(
                QVariant::fromValue(PromptEntry(ShellPrompts::PasswordPrompt, chunk)));
        batch += chunk;
    }
    AppendText(batch);
    if (bells > 0)
        Platform::get().beeper->beep();
}

void ConsoleTextArea::TimerCmdAction()
{
    if (mDialogOpen || !mCmdQueue->DataAvailable())
        return;
    const PromptEntry entry = mCmdQueue->DeQueue().value<PromptEntry>();
    const QString text = ShellPrompts::TrimLineEnds(entry.second);
    if (entry.first != ShellPrompts::PasswordPrompt || !Globals::mPromptStack)
        return;
    Globals::mPromptStack->Push(text);

    QPointer<ConsoleTextArea> self(this);
    mDialogOpen = true;
    Window_CliantPasswordDialog* dialog = Window_CliantPasswordDialog::instance();
    // The dialog belongs to the console's window, so that the window
    // manager stacks it there and gives that window the keyboard back.
    QWidget* owner = window();
    if (owner != this && dialog->parentWidget() != owner)
        dialog->setParent(owner, dialog->windowFlags());
    connect(dialog, &Window_CliantPasswordDialog::AnswerGiven, this,
            [this](PasswordAnswer* answer) {
                connect(answer, &PasswordAnswer::Finished, this,
                        [this](PasswordAnswer::Outcome outcome) { TellOutcome(outcome); });
            });
    dialog->exec();
    if (self) {
        mDialogOpen = false;
        TakeKeyboardBack();
    }
}

void ConsoleTextArea::KeyboardMoved(QWindow* now)
{
    QWidget* owner = window();
    if (!now || owner == this || !owner->isVisible() ||
        QApplication::activeModalWidget() != owner || now == owner->windowHandle())
        return;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->windowHandle() != now)
            continue;
        // A popup, or a window of the dialog's own, keeps it.
        if (top->windowType() == Qt::Popup || owner->isAncestorOf(top))
            return;
        owner->raise();
        owner->activateWindow();
        return;
    }
}

void ConsoleTextArea::TakeKeyboardBack()
{
    // The console's window asks for the keyboard back (see KeyboardMoved).
    QWidget* owner = window();
    if (owner != this && owner->isVisible()) {
        owner->raise();
        owner->activateWindow();
    }
    setFocus(Qt::OtherFocusReason);
}

void ConsoleTextArea::TellOutcome(PasswordAnswer::Outcome outcome)
{
    switch (outcome) {
    case PasswordAnswer::Outcome::Read:
        return;
    case PasswordAnswer::Outcome::Refused:
        return AppendNotice(Window_CliantPasswordDialog::RefusedNotice());
    case PasswordAnswer::Outcome::TooLong:
        return AppendNotice(Window_CliantPasswordDialog::TooLongNotice());
    case PasswordAnswer::Outcome::Dropped:
        return AppendNotice(Window_CliantPasswordDialog::DroppedNotice());
    case PasswordAnswer::Outcome::TakenBack:
        return AppendNotice(Window_CliantPasswordDialog::TakenBackNotice());
    }
}

bool ConsoleTextArea::Event_KeyDown(const QString& key)
{
    AsyncShellClass* shell = Globals::mAsyncShell.get();
    if (!shell || key.isEmpty())
        return true;
    if (key == QLatin1String("\r") || key == QLatin1String("\n"))
        shell->WriteKeys(ShellProcess::LineEnd()); // one line end, as the Return key gives
    else
        shell->WriteKeys(key);
    return true;
}

void ConsoleTextArea::Event_Opening()
{
    setFocus();
}

QString ConsoleTextArea::KeyText(const QKeyEvent& event)
{
    // The arrow keys as a terminal sends them, for line editing and history.
    switch (event.key()) {
    case Qt::Key_Up:
        return QStringLiteral("\x1b[A");
    case Qt::Key_Down:
        return QStringLiteral("\x1b[B");
    case Qt::Key_Right:
        return QStringLiteral("\x1b[C");
    case Qt::Key_Left:
        return QStringLiteral("\x1b[D");
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return QStringLiteral("\r");
    default:
        return event.text();
    }
}

bool ConsoleTextArea::event(QEvent* event)
{
    // Tab and Shift+Tab are keys for the shell (completion), not a move to
    // the next control; Ctrl+Tab and Ctrl+Shift+Tab leave the console, as in
    // other text areas.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
        if (tab && !(key->modifiers() & (Qt::AltModifier | Qt::MetaModifier))) {
            const bool back =
                key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier);
            if (key->modifiers() & Qt::ControlModifier)
                QPlainTextEdit::focusNextPrevChild(!back);
            else
                Event_KeyDown(back ? QStringLiteral("\x1b[Z") : QStringLiteral("\t"));
            key->accept();
            return true;
        }
    }
    return QPlainTextEdit::event(event);
}

void ConsoleTextArea::keyPressEvent(QKeyEvent* event)
{
    // Escape is the dialog's cancel key: it goes on to the dialog, never to
    // the shell, whose line editor would take it as the start of a key of
    // its own.
    if (event->key() == Qt::Key_Escape) {
        event->ignore();
        return;
    }
    if (Event_KeyDown(KeyText(*event)))
        event->accept();
    else
        QPlainTextEdit::keyPressEvent(event);
}
