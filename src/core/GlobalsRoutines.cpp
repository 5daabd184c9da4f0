/*
 * Small helpers that route the clipboard, the clock and the alert icons through the installed
 * platform's services, plus case-insensitive cutting of text between marks.
 */
#include "core/GlobalsRoutines.h"

#include "platform/Platform.h"

#include <QPainter>

namespace Globals {

namespace {
QString twoDigits(int value)
{
    // Pads to two digits with zeros: 5 gives "05".
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

// Position of needle in text at or after from, letter case ignored; -1 when
// missing, also when from lies at or beyond the end of the text.
qsizetype find(const QString& text, const QString& needle, qsizetype from)
{
    if (from < 0)
        from = 0;
    if (from >= text.size())
        return -1;
    return text.indexOf(needle, from, Qt::CaseInsensitive);
}
} // namespace

void CopyToClipboard(const QString& text)
{
    ClipboardService& clipboard = *Platform::get().clipboard;
    clipboard.setText(text);
    if (clipboard.supportsSelection())
        clipboard.setSelectionText(text);
}

QDateTime TimeNow()
{
    return Platform::get().clock->now();
}

QString GenerateDateTimeString()
{
    // The clock is read once, so the date and time parts can't straddle a second or a midnight.
    const QDateTime now = TimeNow();
    const QDate d = now.date();
    const QTime t = now.time();
    // Example: 2026-03-05 09:07:03 gives "20260305090703"; the year is not padded, so a year below
    // 1000 gives fewer than fourteen digits.
    return QString::number(d.year()) + twoDigits(d.month()) + twoDigits(d.day()) +
           twoDigits(t.hour()) + twoDigits(t.minute()) + twoDigits(t.second());
}

void DrawAlartIcon(QPainter& g, NSAlartIconSelector kind, double x, double y)
{
    SystemIconService::Kind icon = SystemIconService::Kind::Note;
    switch (kind) {
    case NSAlartIconSelector::Note:
        icon = SystemIconService::Kind::Note;
        break;
    case NSAlartIconSelector::Stop:
        icon = SystemIconService::Kind::Stop;
        break;
    case NSAlartIconSelector::Caution:
        icon = SystemIconService::Kind::Caution;
        break;
    // A value cast into the enum outside its three kinds returns without drawing.
    default:
        return;
    }
    const QPixmap pixmap = Platform::get().icons->alertIcon(icon, AlartIconSize);
    g.drawPixmap(QRectF(x, y, AlartIconSize, AlartIconSize), pixmap, QRectF(pixmap.rect()));
}

QString RetreivePartString(const QString& text, int start, const QString& endMark, int /*unused*/)
{
    if (start < 0)
        return QString();
    // The search starts one past start: in "a,b,c" with start 1 and endMark ",", the comma at 1 is
    // skipped, the one at 3 found, and ",b" returned.
    const qsizetype end = find(text, endMark, qsizetype(start) + 1);
    if (end < 0)
        return QString();
    return text.mid(start, end - start);
}

QString RetreivePartString(const QString& text, const QString& startMark, const QString& endMark,
                           int from)
{
    const qsizetype a = find(text, startMark, from);
    if (a < 0)
        return QString();
    // One character after startMark is skipped, so an endMark directly behind it is not found
    // there.
    const qsizetype c = find(text, endMark, a + startMark.size() + 1);
    if (c < 0)
        return QString();
    QString piece = text.mid(a, c - a);
    // An empty mark would stand at both ends for ever.
    if (startMark.isEmpty())
        return piece;
    // Example: "<<x>" with marks "<" and ">" gives the piece "<<x", and two passes strip it to
    // "x".
    for (;;) {
        if (piece.startsWith(startMark, Qt::CaseInsensitive))
            piece.remove(0, startMark.size());
        else if (piece.endsWith(startMark, Qt::CaseInsensitive))
            piece.chop(startMark.size());
        else
            break;
    }
    return piece;
}

} // namespace Globals
