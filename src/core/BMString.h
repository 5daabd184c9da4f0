#pragma once
// Text routines used to build messages, titles, paths and command lines.

#include <QString>
#include <QStringList>

namespace BMString {

// The position of the first "%s" mark ("%s" or "%S") of format at or after
// from, or -1. Only the two ASCII letters count: no case folding, so "%ſ" is
// text.
qsizetype IndexOfMark(const QString& format, qsizetype from = 0);

// Replaces the "%s" marks of format (either letter case) with the arguments in
// order. A mark without an argument is dropped; one argument beyond the marks
// is appended; with two or more beyond them the result is empty and the list
// is left as it was. Otherwise the argument list is used up.
QString FormatString(const QString& format, QStringList& arguments);
// Convenience for callers that build the list in place.
QString FormatString(const QString& format, QStringList&& arguments);

// Appends each part to target, in order.
void AppendString(QString& target, const QStringList& parts);

// The parts joined with no separator.
QString CatStrFromArray(const QStringList& parts);

// Whether any one character of characters occurs in text (letter case ignored).
bool FindChar(const QString& text, const QString& characters);

} // namespace BMString
