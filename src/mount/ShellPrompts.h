#pragma once
// Password prompts in the background shell's output, and who may be answered.

#include <QString>

namespace ShellPrompts {

// The prompt kind the console queues for the password dialog.
constexpr int PasswordPrompt = 2;

// Whether chunk (shell output, control strings removed) holds a password
// prompt: "Password" or "パスワード", letter case ignored. One chunk is one
// prompt, however many of the words it holds.
bool HoldsPasswordPrompt(const QString& chunk);

// text without the carriage returns and line feeds at its two ends; blanks,
// tabs and everything inside stay.
QString TrimLineEnds(const QString& text);

// Whether a password may be written to the shell's terminal now: only while
// a program other than the shell holds the terminal's foreground (foreground
// is the terminal's foreground process group, shell the shell's process id)
// and has set the terminal as a password reader does, echo off and line mode
// on (hiddenLine). Otherwise the password would show, and the shell would
// read it as a command line once that program has ended.
bool MayAnswer(qint64 foreground, qint64 shell, bool hiddenLine);

// Whether answer can't be written as one line: it holds a line end or
// another control character (below code 32, DEL, or code 128 to 159), which
// the terminal would take as a key.
bool AnswerRefused(const QString& answer);

} // namespace ShellPrompts
