#pragma once
// Controls whose colours are fixed by the layout, kept readable in the dark
// appearance, and a visible edge for windows without a title bar.
//
// A label with a fixed text colour (black, a dark red heading) was made for
// the light window background. In the dark appearance the window background
// is dark too, so such a label is drawn on a white box, as the white fields
// beside it are; in the light appearance it stays as it is.

#include <QColor>

class QLabel;
class QWidget;

namespace FixedColours {

// Gives label the text colour colour in every colour group; in the dark
// appearance it also draws on a white box with a little room at either end.
void SetLabelColour(QLabel* label, const QColor& colour);

// The colour of a window's edge on the background background: dark grey on a
// light background, light grey on a dark one, clearly apart from either.
QColor EdgeColour(const QColor& background);

// Draws a one-point edge around window (one without a title bar, whose window
// manager may draw no border), above its controls; it follows the window's
// size and takes neither the mouse nor the focus. Returns the edge.
QWidget* AddEdge(QWidget* window);

} // namespace FixedColours
