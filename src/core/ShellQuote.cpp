/*
 * Prepares single values for a POSIX shell command line. needsQuoting scans the value for blanks,
 * control characters and shell metacharacters, and quoteIfNeeded uses that scan to choose between
 * the value as it is and quote's single-quoted form.
 */
#include "core/ShellQuote.h"

namespace ShellQuote {

bool needsQuoting(const QString& value)
{
    static const QString special = QStringLiteral(" '\"$`;&|<>()*?!#~^{}[]\\");
    for (const QChar c : value) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return true;
        if (c.isSpace())
            return true;
        if (special.contains(c))
            return true;
    }
    return false;
}

QString quote(const QString& value)
{
    QString out;
    out.reserve(value.size() + 2);
    out += QLatin1Char('\'');
    for (const QChar c : value) {
        // Nothing can be escaped inside single quotes, so each quote closes the quoting, is
        // written escaped and reopens it: it's becomes 'it'\''s'.
        if (c == QLatin1Char('\''))
            out += QLatin1String("'\\''");
        else
            out += c;
    }
    out += QLatin1Char('\'');
    return out;
}

QString quoteIfNeeded(const QString& value)
{
    if (value.isEmpty())
        return QStringLiteral("''");
    return needsQuoting(value) ? quote(value) : value;
}

} // namespace ShellQuote
