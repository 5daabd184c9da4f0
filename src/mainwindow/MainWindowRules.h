#pragma once
// The main window's small rules, kept apart from the widgets so that they can
// be read and checked on their own: where the window goes on the first
// display, how the version fills the title, which local name a remote path
// suggests, and which keys remove the selected server.

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

namespace MainWindowRules {

// Top-left corner that centres a window of size window in a display's
// available area of size available: each half-difference is taken in floating
// point and cut toward zero. The available area's own origin is not added, so
// the corner can be negative when the display is smaller than the window.
QPoint CentredOrigin(const QSize& available, const QSize& window);

// Where the window goes on a display whose available area is available: the
// centred corner above, then moved as little as needed to keep the window
// inside the area. When the window is larger than the area, its top-left
// corner stays in the area (its menu bar and first controls stay in view).
QPoint PlacedOrigin(const QRect& available, const QSize& window);

// "Ver. 2.05.0 (Build 155)": the minor number has at least two digits, the
// others none to spare.
QString VersionText(int major, int minor, int patch, int build);

// The design title with its "%s" filled with the version text.
QString TitleWithVersion(const QString& designTitle, int major, int minor, int patch, int build);

// The name that the last directory of remotePath suggests for the mount point
// and the volume: the last "/"-separated part trimmed, or, when that is empty,
// the part before it trimmed (one step back only). Exactly "~" becomes "Home".
QString SuggestedLocalName(const QString& remotePath);

// Character codes of the two keys that remove the selected server together
// with the Command key.
inline constexpr int BackspaceCode = 8;
inline constexpr int DeleteCode = 127;

// Whether a key press removes the selected server: Command held, the key is
// Backspace or Delete, and a row is selected.
bool IsRemovalKey(bool commandHeld, int keyCode, bool rowSelected);

} // namespace MainWindowRules
