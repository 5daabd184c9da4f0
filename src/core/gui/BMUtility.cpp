/*
 * Bodies of the shared helpers; only the beep and the dark-appearance check go to the platform
 * layer, through Platform::get().
 */
#include "core/gui/BMUtility.h"

#include "platform/Platform.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QPainter>
#include <QWidget>

namespace BMUtility {

void EnableButtons(const QList<QAbstractButton*>& buttons, bool state)
{
    for (QAbstractButton* button : buttons)
        if (button)
            button->setEnabled(state);
}

bool IsTextFieldFilled(const QList<QLineEdit*>& fields, bool beepAndFocus)
{
    for (QLineEdit* field : fields) {
        if (!field)
            continue;
        if (field->text().trimmed().isEmpty()) {
            if (beepAndFocus) {
                Platform::get().beeper->beep();
                field->setFocus(Qt::OtherFocusReason);
            }
            // The field is filled in, so only the first blank field of the list gets the beep and
            // the focus.
            return true;
        }
    }
    return false;
}

bool PaintHeaderContent(QPainter& g, const QRect& cell, int column,
                        const QAbstractItemView* listBox)
{
    QString text;
    if (listBox && listBox->model())
        text = listBox->model()->headerData(column, Qt::Horizontal).toString();
    const bool dark = Platform::get().appearance->isDarkAppearance();
    // save() and restore() around the pen change hand the painter back to the caller unchanged.
    g.save();
    g.setPen(dark ? Qt::white : Qt::black);
    const QFontMetricsF metrics(g.font());
    const qreal x = cell.left() + (cell.width() - metrics.horizontalAdvance(text)) / 2;
    // This is the baseline, placed so the ascent sits centred: a 20-high cell with ascent 12 gives
    // top + 20 - 4 = top + 16.
    const qreal y = cell.top() + cell.height() - (cell.height() - metrics.ascent()) / 2;
    g.drawText(QPointF(x, y), text);
    g.restore();
    return true;
}

void RemoveControlSeq(QString& text)
{
    static const char* const openings[] = {"%!1",    "]1337;", "]133;D;0", "]133;D;1", "]133;C;",
                                           "]133;B", "]133;A", "[?2004h",  "[?2004l"};
    const QChar esc(0x1b);
    for (const char* opening : openings)
        text.replace(esc + QLatin1String(opening), QString(), Qt::CaseInsensitive);
    text.remove(QChar(0x08));
    text.remove(QChar(0x09));
}

void SetWindowPositionFromParent(const QWidget* parent, QWidget* child)
{
    if (!parent || !child)
        return;
    // A parent at x 100 and 800 wide with a 300-wide child gives left 350. A child wider than the
    // parent starts left of it.
    const int left = parent->x() + (parent->width() - child->width()) / 2;
    const int top = parent->y() + 50;
    child->move(left, top);
}

} // namespace BMUtility
