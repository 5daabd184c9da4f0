/*
 * Finds "%s" marks by testing the character after each percent sign; FormatString splits the
 * format at those marks and interleaves the pieces with the arguments, using the list up.
 */
#include "core/BMString.h"

namespace BMString {

qsizetype IndexOfMark(const QString& format, qsizetype from)
{
    // A percent sign in the last position has no letter after it, so it ends the search.
    for (qsizetype at = format.indexOf(QLatin1Char('%'), from); at >= 0 && at + 1 < format.size();
         at = format.indexOf(QLatin1Char('%'), at + 1)) {
        const QChar next = format.at(at + 1);
        if (next == QLatin1Char('s') || next == QLatin1Char('S'))
            return at;
    }
    return -1;
}

namespace {
QStringList splitAtMarks(const QString& format)
{
    QStringList pieces;
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = IndexOfMark(format, from);
        if (at < 0)
            break;
        pieces << format.mid(from, at - from);
        // Steps past both mark characters: k marks give k+1 pieces, so "a%sb" gives "a" and "b".
        from = at + 2;
    }
    pieces << format.mid(from);
    return pieces;
}
} // namespace

QString FormatString(const QString& format, QStringList& arguments)
{
    QStringList pieces = splitAtMarks(format);
    if (arguments.size() > pieces.size())
        return QString();

    QString result;
    // Piece, then argument: "x%s" with {"1","2"} splits into "x" and "", giving "x1" then "x12".
    while (!pieces.isEmpty() || !arguments.isEmpty()) {
        if (!pieces.isEmpty())
            result += pieces.takeFirst();
        if (!arguments.isEmpty())
            result += arguments.takeFirst();
    }
    return result;
}

QString FormatString(const QString& format, QStringList&& arguments)
{
    return FormatString(format, arguments);
}

void AppendString(QString& target, const QStringList& parts)
{
    for (const QString& part : parts)
        target += part;
}

QString CatStrFromArray(const QStringList& parts)
{
    return parts.join(QString());
}

bool FindChar(const QString& text, const QString& characters)
{
    for (const QChar c : characters) {
        if (text.contains(c, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

} // namespace BMString
