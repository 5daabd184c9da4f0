/*
 * Finds password prompts in the shell's output (already cleaned of control strings) and checks a
 * typed answer before it is written to the shell. An answer is refused if it holds any control
 * character, and is too long if its UTF-8 bytes plus the line end exceed MaxLineBytes. The
 * functions share no state.
 */
#include "mount/ShellPrompts.h"

#include "platform/ControlCharacters.h"

namespace ShellPrompts {

bool HoldsPasswordPrompt(const QString& chunk)
{
    return chunk.contains(QStringLiteral("Password"), Qt::CaseInsensitive) ||
           chunk.contains(QStringLiteral("パスワード"), Qt::CaseInsensitive);
}

QString TrimLineEnds(const QString& text)
{
    auto isEnd = [](QChar c) { return c == QLatin1Char('\r') || c == QLatin1Char('\n'); };
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && isEnd(text.at(first)))
        ++first;
    // For example, "\r\nPassword:\r\n" gives first 2 and last size-2, so the result is
    // "Password:". Text made only of line ends drives first up to last, and the result is empty.
    while (last > first && isEnd(text.at(last - 1)))
        --last;
    return text.mid(first, last - first);
}

bool AnswerRefused(const QString& answer)
{
    return ControlCharacters::Holds(answer);
}

bool AnswerTooLong(const QString& answer, const QString& lineEnd)
{
    // Counted without making a copy of the answer's bytes.
    const auto utf8Size = [](const QString& text) {
        qsizetype size = 0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const char16_t code = text.at(i).unicode();
            // A sample count: 'a' is 1 byte, 'é' is 2, '€' is 3, and a surrogate pair is 4. A lone
            // surrogate counts 3.
            if (code < 0x80) {
                size += 1;
            } else if (code < 0x800) {
                size += 2;
            } else if (QChar::isHighSurrogate(code) && i + 1 < text.size() &&
                       text.at(i + 1).isLowSurrogate()) {
                size += 4; // the pair is one character
                ++i;
            } else {
                size += 3;
            }
        }
        return size;
    };
    // With a one-byte line end, 4095 ASCII bytes make 4096 in all, which passes; one byte more is
    // too long.
    return utf8Size(answer) + utf8Size(lineEnd) > MaxLineBytes;
}

} // namespace ShellPrompts
