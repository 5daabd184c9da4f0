#include "mount/PlainTerminalText.h"

namespace {
constexpr char16_t Bel = 0x07;
constexpr char16_t Can = 0x18; // cancels a sequence
constexpr char16_t Sub = 0x1a; // cancels a sequence too
constexpr char16_t Esc = 0x1b;
constexpr char16_t Del = 0x7f;
constexpr char16_t Csi = 0x9b; // ESC [ in one character
constexpr char16_t St = 0x9c;  // the end of a string in one character

bool isControl(char16_t code)
{
    return code < 0x20 || code == Del || (code >= 0x80 && code <= 0x9f);
}

// The characters that open a string after ESC (device control, start of
// string, operating-system command, privacy message, application command),
// and the same as single characters.
bool opensString(char16_t code)
{
    return code == 'P' || code == 'X' || code == ']' || code == '^' || code == '_';
}
bool opensStringAlone(char16_t code)
{
    return code == 0x90 || code == 0x98 || code == 0x9d || code == 0x9e || code == 0x9f;
}
} // namespace

void PlainTerminalText::Act(QChar c, QString& shown, int& bells)
{
    const char16_t code = c.unicode();
    if (code == '\n' || code == '\r')
        shown += c;
    else if (code == Bel)
        ++bells;
    else if (!isControl(code))
        shown += c;
    // Every other control character is left out.
}

void PlainTerminalText::Step(QChar c, QString& shown, int& bells)
{
    const char16_t code = c.unicode();
    switch (mState) {
    case State::Text:
        if (code == Esc)
            mState = State::Escape;
        else if (code == Csi)
            mState = State::Control;
        else if (opensStringAlone(code))
            mState = State::String;
        else
            Act(c, shown, bells);
        return;
    case State::Escape:
        if (code == '[')
            mState = State::Control;
        else if (opensString(code))
            mState = State::String;
        else if (code >= 0x20 && code <= 0x2f)
            mState = State::EscapeIntermediate;
        else if (code >= 0x30 && code <= 0x7e)
            mState = State::Text; // the final character
        else
            break;
        return;
    case State::EscapeIntermediate:
        if (code >= 0x30 && code <= 0x7e)
            mState = State::Text;
        else if (code < 0x20 || code > 0x2f)
            break;
        return;
    case State::Control:
        if (code >= 0x40 && code <= 0x7e)
            mState = State::Text; // the final character
        else if (code < 0x20 || code > 0x3f)
            break; // not a parameter or an intermediate
        return;
    case State::String:
        if (code == Esc)
            mState = State::StringEscape;
        else if (code == Bel || code == St || code == Can || code == Sub)
            mState = State::Text;
        return; // the string's content is not shown
    case State::StringEscape:
        if (code == '\\') {
            mState = State::Text;
            return;
        }
        // The string is over, and its ESC opened a new sequence.
        mState = State::Escape;
        Step(c, shown, bells);
        return;
    }
    // c can't go on with the sequence: ESC starts a new one, CAN and SUB
    // cancel it, other controls act and leave it open, anything else breaks
    // it off and is text.
    if (code == Esc) {
        mState = State::Escape;
    } else if (code == Can || code == Sub) {
        mState = State::Text;
    } else if (code < 0x20 || code == Del) {
        Act(c, shown, bells);
    } else {
        mState = State::Text;
        Step(c, shown, bells);
    }
}

QString PlainTerminalText::Take(const QString& piece, int& bells)
{
    QString shown;
    shown.reserve(piece.size());
    for (const QChar c : piece)
        Step(c, shown, bells);
    return shown;
}
