/*
 * Builds the layout's fonts from a requested family, its fallback families and a fixed pixel size.
 * It also shrinks the fonts of a widget tree so that their texts fit. FitTexts walks the root and
 * every descendant. For each control with text, TextsOf lists what the control can show and
 * TextRect finds the rectangle the text is drawn in. TextFits then measures each text in a trial
 * font against that rectangle, and FitTexts lowers the pixel size one step at a time until the
 * texts fit or the smallest size is reached.
 */
#include "panels/ControlFonts.h"

#include "panels/ALTCaptionDesktopButton.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>

namespace {

QFont WithPixelSize(QFont font, int pixelSize)
{
    font.setPixelSize(pixelSize);
    return font;
}

// The texts a control shows: a label's or caption field's text, a button's
// captions (both of a button with a second caption). Empty for other widgets.
QStringList TextsOf(const QWidget* control)
{
    // This type is tested first, so that its current text and both captions are measured. Empty
    // and repeated texts are dropped; for example, a current text equal to the main caption is
    // measured once.
    if (const auto* alt = qobject_cast<const ALTCaptionDesktopButton*>(control)) {
        QStringList texts{alt->text(), alt->MainCaption(), alt->AltCaption()};
        texts.removeAll(QString());
        texts.removeDuplicates();
        return texts;
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(control))
        return button->text().isEmpty() ? QStringList() : QStringList{button->text()};
    if (const auto* label = qobject_cast<const QLabel*>(control))
        return label->text().isEmpty() ? QStringList() : QStringList{label->text()};
    // A read-only field without a frame is a caption.
    if (const auto* field = qobject_cast<const QLineEdit*>(control))
        if (field->isReadOnly() && !field->hasFrame() && !field->text().isEmpty())
            return {field->text()};
    return {};
}

// The rectangle, in the control's coordinates, in which it draws its text.
QRect TextRect(const QWidget* control)
{
    if (const auto* box = qobject_cast<const QCheckBox*>(control)) {
        QStyleOptionButton opt;
        opt.initFrom(box);
        opt.text = box->text();
        // The style's contents rectangle leaves out the check indicator and the spacing beside it.
        return box->style()->subElementRect(QStyle::SE_CheckBoxContents, &opt, box);
    }
    if (const auto* button = qobject_cast<const QPushButton*>(control)) {
        QStyleOptionButton opt;
        opt.initFrom(button);
        opt.text = button->text();
        return button->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, button);
    }
    if (const auto* label = qobject_cast<const QLabel*>(control)) {
        const int m = label->margin();
        // The label's margin is removed on all four sides.
        return label->contentsRect().adjusted(m, m, -m, -m);
    }
    if (const auto* field = qobject_cast<const QLineEdit*>(control)) {
        // QLineEdit's own text margins: two pixels on either side.
        const QMargins m = field->textMargins();
        return field->contentsRect().marginsRemoved(m).adjusted(2, 0, -2, 0);
    }
    return control->contentsRect();
}

// Whether every text of the control, drawn in font, fits its text rectangle
// (all lines, their widths and their heights).
bool TextFits(const QWidget* control, const QFont& font)
{
    const QRect area = TextRect(control);
    const QFontMetrics metrics(font);
    // With the mnemonic flag, an ampersand that marks a shortcut is not counted in the width.
    int flags = Qt::TextShowMnemonic;
    if (const auto* label = qobject_cast<const QLabel*>(control))
        if (label->wordWrap())
            flags |= Qt::TextWordWrap;
    for (const QString& text : TextsOf(control)) {
        // Every line as it is drawn; wrapped lines within the text's width.
        const int width = (flags & Qt::TextWordWrap) ? area.width() : 0;
        const QRect needed = metrics.boundingRect(QRect(0, 0, width, 0), flags, text);
        if (needed.width() > area.width() || needed.height() > area.height())
            return false;
    }
    return true;
}

} // namespace

namespace ControlFonts {

QStringList Families(const QString& family)
{
    QStringList out{family};
    // The requested family stays first and the rest are tried in order. Any other family comes
    // back alone.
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
    // The style hint picks a similar font when none of the listed families is installed.
    if (family == HiraginoMincho)
        f.setStyleHint(QFont::Serif);
    else if (family == SourceHanCode)
        f.setStyleHint(QFont::Monospace);
    else
        f.setStyleHint(QFont::SansSerif);
    return WithPixelSize(f, DefaultPixelSize);
}

QFont System()
{
    return WithPixelSize(QApplication::font(), DefaultPixelSize);
}

void FitTexts(QWidget* root)
{
    QList<QWidget*> controls{root};
    controls << root->findChildren<QWidget*>();
    for (QWidget* control : std::as_const(controls)) {
        // Controls without text, and those marked with ScrollsTextProperty, keep their font.
        if (TextsOf(control).isEmpty() || control->property(ScrollsTextProperty).toBool())
            continue;
        QFont font = control->font();
        if (TextFits(control, font))
            continue;
        // The search starts one pixel below the resolved size. QFontInfo gives that size in pixels
        // even for a font set in points.
        const QFontInfo info(font);
        for (int size = info.pixelSize() - 1; size >= SmallestPixelSize; --size) {
            font.setPixelSize(size);
            // The search stops at the first size that fits, or at SmallestPixelSize, which is kept
            // even if the text still overflows. For example, from 13 px with 12 too wide and 11
            // fitting, the control gets 11 px.
            if (TextFits(control, font) || size == SmallestPixelSize)
                break;
        }
        // If the resolved size is already at or below SmallestPixelSize, the loop does not run and
        // the control gets its font back unchanged.
        control->setFont(font);
    }
}

} // namespace ControlFonts
