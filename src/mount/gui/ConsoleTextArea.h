#pragma once
// A small terminal on the background shell: a fast timer copies the shell's
// output into the area, cleaned of terminal control strings and shown as
// plain text (escape sequences and control characters are left out, not
// interpreted; a bell rings once for the bells of one tick), and watches it
// for password prompts; a slow timer turns each prompt seen into a password
// dialog; keys typed into the area go to the shell instead of into the text,
// so what the user sees of typing is what the shell prints back. Tab and
// Shift+Tab go to the shell too (a tab, and the terminal's back-tab);
// Ctrl+Tab moves the focus on, and Escape is left to the dialog (it cancels
// it). The console's own notices (what became of a password) start on a line
// of their own.
//
// Each output chunk that holds a prompt queues one entry, and no second
// password dialog opens while one is open. The text only grows at its end. A
// line longer than MaxPieceCharacters shows in pieces of that length, each
// on a line of its own, so that the area stays quick whatever the line's
// length; every character is kept.

#include "core/Preemptive.h"
#include "mount/PasswordAnswer.h"
#include "mount/PlainTerminalText.h"
#include "panels/ControlHost.h"

#include <QPlainTextEdit>

#include <memory>

class QTimer;
class QWindow;

class ConsoleTextArea : public QPlainTextEdit, public Openable
{
    Q_OBJECT
public:
    static constexpr int OutputPeriodMs = 20;
    static constexpr int PromptPeriodMs = 500;
    // The most output one tick of the output timer adds (more waits for the
    // next tick).
    static constexpr int MaxCharactersPerTick = 256 * 1024;
    // The most characters of one line a paragraph of the text holds: a
    // longer line shows in pieces of this length, each a paragraph of its
    // own (see AppendText).
    static constexpr int MaxPieceCharacters = 2048;

    explicit ConsoleTextArea(QWidget* parent = nullptr);
    ~ConsoleTextArea() override;

    // Enables the output timer, then the prompt timer.
    void StartTimer();
    // Disables both; the prompt queue and the text stay.
    void StopTimer();

    // Adds text at the end and brings the end into view.
    void AppendText(const QString& text);
    // Adds line (with a line end) on a line of its own.
    void AppendNotice(const QString& line);

    // The key handler: writes key (its text) to the background shell as
    // typed keys (see AsyncShellClass::WriteKeys); answers true (the key
    // never enters the text).
    bool Event_KeyDown(const QString& key);
    // The area takes the keyboard focus.
    void Event_Opening();

    const QTimer& OutputTimer() const { return *mTimer; }
    const QTimer& PromptTimer() const { return *mCmdTimer; }
    // Prompt entries waiting for a password dialog.
    int PendingPrompts() const { return mCmdQueue->Count(); }
    // Whether a password dialog shown by this console is open.
    bool PasswordDialogOpen() const { return mDialogOpen; }

    void Open() override { Event_Opening(); }
    void Close() override { StopTimer(); }

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void TimerAction();
    void TimerCmdAction();
    static QString KeyText(const QKeyEvent& event);
    // Tells in a notice what became of a password, unless it was read.
    void TellOutcome(PasswordAnswer::Outcome outcome);
    // After a password dialog: the console's window is the active one again,
    // with the keyboard in the console.
    void TakeKeyboardBack();
    // The keyboard moved to window now: one that the console's window blocks
    // as the modal window gives it back to the console's window.
    void KeyboardMoved(QWindow* now);

    std::unique_ptr<QTimer> mTimer;
    std::unique_ptr<PreemptiveQueue> mCmdQueue;
    std::unique_ptr<QTimer> mCmdTimer;
    bool mDialogOpen = false;
    // Lines in the text's last paragraph, its characters and those of its
    // last line (see AppendText).
    static constexpr int LinesPerBlock = 16;
    int mLinesInBlock = 0;
    int mCharactersInBlock = 0;
    int mCharactersInLine = 0;
    // Whether the text ends with a line end (or is empty).
    bool mAtLineStart = true;
    // The shell's output as plain text, sequences cut between chunks too.
    PlainTerminalText mPlainText;
};
