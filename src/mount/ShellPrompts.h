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

// Whether answer can't be written as one line: it holds a line end or
// another control character (ControlCharacters::IsControl: C0, DEL or C1),
// which the terminal would take as a key.
bool AnswerRefused(const QString& answer);

// The longest line a terminal in line mode passes on whole, its line end
// included: the bytes beyond it are dropped without a word.
constexpr qsizetype MaxLineBytes = 4096;

// Whether answer, as UTF-8, and lineEnd make a longer line than that.
bool AnswerTooLong(const QString& answer, const QString& lineEnd);

} // namespace ShellPrompts
