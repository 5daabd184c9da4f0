#include "core/StorableText.h"

namespace StorableText {

namespace {
constexpr QChar Replacement(0xFFFD);

// The character at i and how many UTF-16 units it takes; an unpaired
// surrogate is returned as itself, one unit long.
char32_t CharAt(const QString& text, qsizetype i, qsizetype& units)
{
    const QChar c = text.at(i);
    if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
        units = 2;
        return QChar::surrogateToUcs4(c, text.at(i + 1));
    }
    units = 1;
    return c.unicode();
}
} // namespace

bool CanHold(char32_t c)
{
    if (c == 0x9 || c == 0xA || c == 0xD)
        return true;
    return (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

qsizetype FirstUnstorable(const QString& text)
{
    qsizetype units = 1;
    for (qsizetype i = 0; i < text.size(); i += units) {
        if (!CanHold(CharAt(text, i, units)))
            return i;
    }
    return -1;
}

QString Storable(const QString& text)
{
    if (FirstUnstorable(text) < 0)
        return text;
    QString out;
    out.reserve(text.size());
    qsizetype units = 1;
    for (qsizetype i = 0; i < text.size(); i += units) {
        if (CanHold(CharAt(text, i, units)))
            out += text.mid(i, units);
        else
            out += Replacement;
    }
    return out;
}

} // namespace StorableText

QValidator::State StorableTextValidator::validate(QString& input, int& pos) const
{
    // The replacement keeps every position: one unit in, one unit out (a
    // pair is never replaced).
    Q_UNUSED(pos);
    fixup(input);
    return Acceptable;
}

void StorableTextValidator::fixup(QString& input) const
{
    input = StorableText::Storable(input);
}
