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
// is the terminal's foreground process group, shell the shell's process id).
// Otherwise the shell itself would read the password as a command line.
bool MayAnswer(qint64 foreground, qint64 shell);

} // namespace ShellPrompts
