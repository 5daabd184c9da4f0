#pragma once
// Quoting for POSIX shells (bash, zsh, dash).

#include <QString>

namespace ShellQuote {

// True when value holds a character that a shell treats specially: quotes,
// "$", backticks, ";", "&", "|", "<", ">", parentheses, "*", "?", "!", "#",
// "~", "^", braces, brackets, backslash, blanks and control characters.
bool needsQuoting(const QString& value);

// value in single quotes, each "'" written as '\''. Always quotes.
QString quote(const QString& value);

// value unchanged when it needs no quoting, else quote(value). An empty value
// becomes ''.
QString quoteIfNeeded(const QString& value);

} // namespace ShellQuote
