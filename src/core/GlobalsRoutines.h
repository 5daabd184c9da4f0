#pragma once
// Small shared routines of the Globals module: the clipboard, the current date
// and time with a fourteen-digit stamp made from it, the system's alert icons,
// and cutting a piece out of a text between marks.

#include <QDateTime>
#include <QString>

class QPainter;

namespace Globals {

// The kinds of the system's alert icons.
enum class NSAlartIconSelector : int
{
    Note = 0,
    Stop = 1,
    Caution = 2
};

// Replaces the clipboard's contents with text as plain text, and where the
// system has a primary selection (X11) that too, so that terminals which
// paste the selection (xterm) paste the same text.
void CopyToClipboard(const QString& text);

// The current date and time in the system's time zone (the platform clock).
QDateTime TimeNow();

// TimeNow as digits: the year without leading zeros, then month, day, hour,
// minute and second as two digits each ("20260305090703").
QString GenerateDateTimeString();

// Draws the system's alert icon of that kind with its top left corner at (x, y);
// a kind outside Note..Caution draws nothing.
void DrawAlartIcon(QPainter& g, NSAlartIconSelector kind, double x, double y);

// The side length in points of a drawn alert icon.
constexpr int AlartIconSize = 32;

// The text from position start (counted from 0) up to, not including, the
// first endMark found from position start + 1 (letter case ignored). Empty when
// start is negative or the mark is not found. The fourth argument is not read.
QString RetreivePartString(const QString& text, int start, const QString& endMark, int unused = 0);

// The text between startMark (searched from position from) and endMark
// (searched from one character past the end of startMark), letter case ignored,
// with startMark trimmed off both ends of the piece as often as it stands
// there. Empty when either mark is not found.
QString RetreivePartString(const QString& text, const QString& startMark, const QString& endMark,
                           int from);

} // namespace Globals
