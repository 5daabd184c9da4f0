#include "platform/ShellQuote.h"

#include <algorithm>

namespace ShellQuote {

namespace {

bool IsControl(QChar c)
{
    return c != QLatin1Char('\n') && c.category() == QChar::Other_Control;
}

// The character c as a word piece that makes exactly its bytes:
// "$(printf '\NNN...')" in double quotes, with the UTF-8 bytes in octal.
QString PrintedControl(QChar c)
{
    QString out = QStringLiteral("\"$(printf '");
    for (const char byte : QString(c).toUtf8())
        out += QStringLiteral("\\%1").arg(uint(static_cast<unsigned char>(byte)), 3, 8,
                                          QLatin1Char('0'));
    return out + QStringLiteral("')\"");
}

} // namespace

bool needsQuoting(const QString& value)
{
    static const QString special = QStringLiteral(" '\"$`;&|<>()*?!#~^{}[]\\");
    if (value.startsWith(QLatin1Char('=')))
        return true;
    for (const QChar c : value) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || IsControl(c))
            return true;
        if (c.isSpace())
            return true;
        if (special.contains(c))
            return true;
    }
    return false;
}

QString escapeInsideSingleQuotes(const QString& value)
{
    QString out;
    out.reserve(value.size());
    for (const QChar c : value) {
        if (c == QLatin1Char('\''))
            out += QLatin1String("'\\''");
        else if (IsControl(c))
            out += QLatin1Char('\'') + PrintedControl(c) + QLatin1Char('\'');
        else
            out += c;
    }
    return out;
}

QString quote(const QString& value)
{
    QString out = QLatin1Char('\'') + escapeInsideSingleQuotes(value) + QLatin1Char('\'');
    if (std::none_of(value.begin(), value.end(), IsControl))
        return out;
    // A control character at either end leaves an empty pair of quotes there.
    if (out.startsWith(QLatin1String("''")))
        out.remove(0, 2);
    if (out.endsWith(QLatin1String("''")))
        out.chop(2);
    return out;
}

QString quoteIfNeeded(const QString& value)
{
    if (value.isEmpty())
        return QStringLiteral("''");
    return needsQuoting(value) ? quote(value) : value;
}

} // namespace ShellQuote
