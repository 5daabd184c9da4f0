#include "panels/ControlFonts.h"

#include <QApplication>

namespace ControlFonts {

QStringList Families(const QString& family)
{
    QStringList out{family};
    if (family == HiraginoMincho)
        out << QStringLiteral("Hiragino Mincho ProN") << QStringLiteral("Noto Serif CJK JP")
            << QStringLiteral("IPAexMincho") << QStringLiteral("IPAMincho")
            << QStringLiteral("DejaVu Serif");
    else if (family == HiraginoSans)
        out << QStringLiteral("Hiragino Kaku Gothic ProN") << QStringLiteral("Noto Sans CJK JP")
            << QStringLiteral("IPAexGothic") << QStringLiteral("DejaVu Sans");
    else if (family == SourceHanCode)
        out << QStringLiteral("Source Han Code JP") << QStringLiteral("Noto Sans Mono CJK JP")
            << QStringLiteral("DejaVu Sans Mono");
    return out;
}

QFont Named(const QString& family)
{
    QFont f = QApplication::font();
    f.setFamilies(Families(family));
    if (family == HiraginoMincho)
        f.setStyleHint(QFont::Serif);
    else if (family == SourceHanCode)
        f.setStyleHint(QFont::Monospace);
    else
        f.setStyleHint(QFont::SansSerif);
    return f;
}

} // namespace ControlFonts
