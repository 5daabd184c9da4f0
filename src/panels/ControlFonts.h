#pragma once
// Fonts of the fixed-geometry windows and panels, with fallbacks where a named
// family is missing (the Hiragino and Source Han families are macOS's or must
// be installed).
//
// The controls have fixed sizes, made for the default font of the system they
// were laid out on. Their fonts are therefore set in pixels, at a size those
// controls hold, whatever the desktop's default font size here; a text that a
// fallback family makes too wide for its control is set smaller until it
// fits (FitTexts).

#include <QFont>
#include <QString>
#include <QStringList>

class QWidget;

namespace ControlFonts {

// "Hiragino Mincho ProN W3": the option panels' serif font.
inline const QString HiraginoMincho = QStringLiteral("Hiragino Mincho ProN W3");
// "Hiragino Sans": the option panels' headings.
inline const QString HiraginoSans = QStringLiteral("Hiragino Sans");
// "Source Han Code JP EL": the Basic/Expert switch.
inline const QString SourceHanCode = QStringLiteral("Source Han Code JP EL");

// The size of the layout's default font, in pixels.
inline constexpr int DefaultPixelSize = 12;
// No text is set smaller than this to make it fit.
inline constexpr int SmallestPixelSize = 7;

// The families tried in order for a named family: the family itself, then
// close relatives that Linux distributions ship.
QStringList Families(const QString& family);

// The named font at the layout's default size, with its fallbacks.
QFont Named(const QString& family);

// The desktop's font family at the layout's default size.
QFont System();

// A label with this property set true scrolls its text (see
// WindowFit::ScrollText): FitTexts leaves its font alone.
inline constexpr const char* ScrollsTextProperty = "scrollsText";

// Makes every label, button, check box and caption field within root (root
// included) fit its texts: a font that is too large is set smaller, down to
// SmallestPixelSize. Fonts that fit are left as they are.
void FitTexts(QWidget* root);

} // namespace ControlFonts
