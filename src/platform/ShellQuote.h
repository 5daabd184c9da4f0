#pragma once
// Quoting for POSIX shells (bash, zsh, dash).

#include <QString>

namespace ShellQuote {

// True when value holds a character that a shell treats specially: quotes,
// "$", backticks, ";", "&", "|", "<", ">", parentheses, "*", "?", "!", "#",
// "~", "^", braces, brackets, backslash, blanks and control characters; also
// a leading "=", which zsh expands to a command's path ("=ls").
bool needsQuoting(const QString& value);

// value as one word in single quotes, each "'" written as '\''. Always quotes.
// A control character (see ControlCharacters) other than the line feed is
// never written raw: typed into an interactive shell it would act as a
// line-editing or signal key even inside quotes, so it is made by a
// "$(printf '\NNN')" piece outside them, which bash, zsh and dash read alike.
// The line feed stays, as text inside the quotes: a saved script or a copied
// line keeps it so (the unmount line, typed, refuses it instead).
QString quote(const QString& value);

// bytes (a file name or path as the file system gives it) as one word that
// makes exactly these bytes: the UTF-8 parts as quote() writes them, and each
// byte that is no part of well-formed UTF-8 made by a "$(printf '\NNN')"
// piece outside the quotes, so that the line typed holds valid text only.
QString quoteNative(const QByteArray& bytes);

// value as it goes inside a single-quoted part of a word: each "'" as '\'',
// and each control character other than the line feed as in quote().
QString escapeInsideSingleQuotes(const QString& value);

// value unchanged when it needs no quoting, else quote(value). An empty value
// becomes ''.
QString quoteIfNeeded(const QString& value);

} // namespace ShellQuote
