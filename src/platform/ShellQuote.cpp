#include "platform/ShellQuote.h"

#include "platform/ControlCharacters.h"
#include "platform/NativeText.h"

#include <algorithm>

namespace ShellQuote {

namespace {

// A control character that is made by a printf piece: all but the line
// feed, which is text inside single quotes wherever the line goes.
bool NeedsPrintf(QChar c)
{
    return c != QLatin1Char('\n') && ControlCharacters::IsControl(c);
}

// A word piece that makes exactly bytes: "$(printf '\NNN...')" in double
// quotes, with the bytes in octal.
QString PrintedBytes(const QByteArray& bytes)
{
    QString out = QStringLiteral("\"$(printf '");
    for (const char byte : bytes)
        out += QStringLiteral("\\%1").arg(uint(static_cast<unsigned char>(byte)), 3, 8,
                                          QLatin1Char('0'));
    return out + QStringLiteral("')\"");
}

// The character c as a word piece that makes exactly its UTF-8 bytes.
QString PrintedControl(QChar c)
{
    return PrintedBytes(QString(c).toUtf8());
}

// A quoted word with an empty pair of quotes at either end dropped.
QString WithoutEmptyEnds(QString out)
{
    if (out.size() > 2 && out.startsWith(QLatin1String("''")))
        out.remove(0, 2);
    if (out.size() > 2 && out.endsWith(QLatin1String("''")))
        out.chop(2);
    return out;
}

} // namespace

bool needsQuoting(const QString& value)
{
    static const QString special = QStringLiteral(" '\"$`;&|<>()*?!#~^{}[]\\");
    if (value.startsWith(QLatin1Char('=')))
        return true;
    for (const QChar c : value) {
        if (ControlCharacters::IsControl(c))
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
        else if (NeedsPrintf(c))
            out += QLatin1Char('\'') + PrintedControl(c) + QLatin1Char('\'');
        else
            out += c;
    }
    return out;
}

QString quote(const QString& value)
{
    QString out = QLatin1Char('\'') + escapeInsideSingleQuotes(value) + QLatin1Char('\'');
    if (std::none_of(value.begin(), value.end(), NeedsPrintf))
        return out;
    // A control character at either end leaves an empty pair of quotes there.
    if (out.startsWith(QLatin1String("''")))
        out.remove(0, 2);
    if (out.endsWith(QLatin1String("''")))
        out.chop(2);
    return out;
}

QString quoteNative(const QByteArray& bytes)
{
    if (NativeText::IsUtf8(bytes))
        return quote(QString::fromUtf8(bytes));
    QString out = QStringLiteral("'");
    for (qsizetype at = 0; at < bytes.size();) {
        qsizetype run = 0;
        while (at + run < bytes.size()) {
            const qsizetype length = NativeText::SequenceLength(bytes, at + run);
            if (length == 0)
                break;
            run += length;
        }
        if (run > 0) {
            out += escapeInsideSingleQuotes(QString::fromUtf8(bytes.constData() + at, run));
            at += run;
            continue;
        }
        // Bytes that are no UTF-8, taken together.
        qsizetype stray = 0;
        while (at + stray < bytes.size() && NativeText::SequenceLength(bytes, at + stray) == 0)
            ++stray;
        out += QLatin1Char('\'') + PrintedBytes(bytes.mid(at, stray)) + QLatin1Char('\'');
        at += stray;
    }
    return WithoutEmptyEnds(out + QLatin1Char('\''));
}

QString quoteIfNeeded(const QString& value)
{
    if (value.isEmpty())
        return QStringLiteral("''");
    return needsQuoting(value) ? quote(value) : value;
}

} // namespace ShellQuote
