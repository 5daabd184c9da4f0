#pragma once
// What counts as a control character wherever text from outside is typed
// into a terminal: the password answer, the shell quoting and the unmount
// line all ask here.
//
// A control character is one of Unicode's "Cc" characters: C0 (U+0000 to
// U+001F: line end, carriage return, Escape, Ctrl+C and the other keys a
// terminal or a line editor acts on), DEL (U+007F, which erases) and C1
// (U+0080 to U+009F, which a terminal may take as the start of a control
// sequence). What is done with one differs: an answer or an unmount line
// holding one is refused, while the quoting, whose words also go into saved
// scripts and copied lines, makes each but the line feed by a printf piece,
// so that it is never typed as it is, and keeps the line feed inside its
// quotes (see ShellQuote).

#include <QChar>
#include <QString>

namespace ControlCharacters {

constexpr bool IsControl(char32_t code)
{
    return code < 0x20 || (code >= 0x7f && code <= 0x9f);
}

inline bool IsControl(QChar c)
{
    return IsControl(char32_t(c.unicode()));
}

// Whether text holds a control character.
inline bool Holds(const QString& text)
{
    for (const QChar c : text) {
        if (IsControl(c))
            return true;
    }
    return false;
}

} // namespace ControlCharacters
