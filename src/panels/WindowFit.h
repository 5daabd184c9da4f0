#pragma once
// Fitting a fixed-layout window to the desktop it opens on.
//
// The windows are laid out at one design size, with controls at fixed places.
// At its opening each window hands itself to WindowFit::Fit, which
//  - gives its controls the layout's default font and makes every text fit its
//    control (ControlFonts::FitTexts), so that the desktop's font size changes
//    nothing;
//  - when the first display's available area cannot hold the window with its
//    frame, keeps the layout at its design size inside a scroll area and makes
//    the window as large as the area allows, so that every control can still
//    be scrolled to (where the window fits, nothing changes); the view moves
//    to a control that the keyboard (Tab, Shift+Tab, a shortcut) or the
//    program puts the focus in, never to one clicked, which acts where it is;
//  - keeps the window's frame inside that area once it is shown, and once more
//    when the window manager's frame becomes known.
//
// A main window (QMainWindow) scrolls its central widget below its menu bar;
// any other window scrolls all of its controls.

#include <QMargins>
#include <QSize>

class QLabel;
class QScrollArea;
class QWidget;

namespace WindowFit {

// Frame margins assumed for a window whose window-manager frame is not known
// yet: a title bar and thin borders, or thin borders only.
inline constexpr QMargins TitledFrameAllowance{4, 32, 4, 4};
inline constexpr QMargins BareFrameAllowance{2, 2, 2, 2};

// The object name of the scroll area that holds a scrolled layout.
inline constexpr const char* ScrollerName = "FixedLayoutScroller";

// A control of a window with this property set true stays on the window
// itself, above the layout, when the layout moves into a scroll area (an
// edge drawn around the whole window).
inline constexpr const char* StaysOnWindowProperty = "fixedLayoutStaysOnWindow";

// Fits window as described above. Runs once per window; a later call does
// nothing. Call it at the window's opening, before the window is placed.
void Fit(QWidget* window);

// The scroll area that holds window's layout, or null when its layout needed
// none (it fits the display).
QScrollArea* Scroller(const QWidget* window);

// The frame margins of window: the window manager's where known, else those of
// another shown window with a frame of the same kind, else the allowance.
QMargins FrameMargins(const QWidget* window);

// Moves window, when its frame is not wholly inside the first display's
// available area, as little as needed to bring it in (its top-left corner
// wins when the frame is larger than the area).
void KeepFrameInside(QWidget* window);

// Puts label, whose text may be longer than its box, into a scroll area of
// the label's place and size: the text wraps at the box's width and scrolls
// up and down. The text-fitting pass leaves such a label's font alone.
QScrollArea* ScrollText(QLabel* label);

} // namespace WindowFit
