#pragma once
// Stateless routines shared by the windows and controls.

#include <QList>
#include <QRect>
#include <QString>

class QAbstractButton;
class QAbstractItemView;
class QLineEdit;
class QPainter;
class QWidget;

namespace BMUtility {

// Sets every button's enabled state to state, in order; null entries are skipped.
void EnableButtons(const QList<QAbstractButton*>& buttons, bool state);

// NOTE: despite its name this answers TRUE WHEN A FIELD IS EMPTY. It looks at
// the fields in order; at the first whose text is empty once white space is
// trimmed from both ends it beeps and moves the keyboard focus there (when
// beepAndFocus is set) and answers true without looking further. It answers
// false when every field holds text, and for an empty list. Null entries are
// skipped. No text is changed.
bool IsTextFieldFilled(const QList<QLineEdit*>& fields, bool beepAndFocus);

// Draws the list's header text of column centred in the header cell, white in
// the dark appearance and black otherwise; answers true (the header content has
// been drawn).
bool PaintHeaderContent(QPainter& g, const QRect& cell, int column,
                        const QAbstractItemView* listBox);

// Removes from text, in place and in this order, every occurrence (letter case
// ignored) of ESC followed by "%!1", "]1337;", "]133;D;0", "]133;D;1",
// "]133;C;", "]133;B", "]133;A", "[?2004h", "[?2004l", then every backspace and
// every tab. Only these openings go: parameters and terminators that follow
// them stay, and no other control character is touched.
void RemoveControlSeq(QString& text);

// Centres child horizontally on parent (the half difference of the widths,
// truncated towards zero) with its top 50 points below the parent's top.
void SetWindowPositionFromParent(const QWidget* parent, QWidget* child);

} // namespace BMUtility
