#pragma once
// Names as the file system gives them: bytes, most often UTF-8, but not
// always (a disk label or a share name from elsewhere may hold any byte but
// "/" and NUL). Such a name is kept as bytes wherever it names the file, and
// turned into text only to be shown.

#include <QByteArray>
#include <QString>

namespace NativeText {

// The length of the well-formed UTF-8 sequence that begins at bytes[at]
// (1 to 4), or 0 when the byte there begins none (a stray continuation byte,
// an overlong form, a surrogate, a sequence cut short, a byte never used).
qsizetype SequenceLength(const QByteArray& bytes, qsizetype at);

// Whether every byte is part of a well-formed UTF-8 sequence.
bool IsUtf8(const QByteArray& bytes);

// bytes shown as text: UTF-8 as it is, and each byte that is no part of a
// well-formed sequence as a backslash and its three octal digits ("\377").
QString Readable(const QByteArray& bytes);

} // namespace NativeText
