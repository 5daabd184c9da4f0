#pragma once
// Fonts named by the controls, with fallbacks where the family is missing
// (the Hiragino and Source Han families are macOS's or must be installed).
// The size is always the platform's default.

#include <QFont>
#include <QString>
#include <QStringList>

namespace ControlFonts {

// "Hiragino Mincho ProN W3": the option panels' serif font.
inline const QString HiraginoMincho = QStringLiteral("Hiragino Mincho ProN W3");
// "Hiragino Sans": the option panels' headings.
inline const QString HiraginoSans = QStringLiteral("Hiragino Sans");
// "Source Han Code JP EL": the Basic/Expert switch.
inline const QString SourceHanCode = QStringLiteral("Source Han Code JP EL");

// The families tried in order for a named family: the family itself, then
// close relatives that Linux distributions ship.
QStringList Families(const QString& family);

// The named font at the default size, with its fallbacks.
QFont Named(const QString& family);

} // namespace ControlFonts
