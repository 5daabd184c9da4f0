#pragma once
// A multi-column list whose rows alternate between two named system colours
// that follow the light or dark appearance, and whose column headers are drawn
// by BMUtility::PaintHeaderContent.

#include <QTreeWidget>

class QPainter;

class AltBGColor_ListBox : public QTreeWidget
{
    Q_OBJECT
public:
    explicit AltBGColor_ListBox(QWidget* parent = nullptr);

    // The settings the program's lists share: one column per header text
    // (header shown), at most one row selected, no sorting, no dragging,
    // columns neither moved nor resized by the user (the last one stretches),
    // a vertical scroll bar, no horizontal one, and a border.
    void SetUpFixedColumns(const QStringList& headers);

    // Fills the cell (0, 0, cell's width and height in g's coordinates) with
    // "contentBackgroundColor" for even rows and "secondaryContentBackgroundColor"
    // for odd ones, looked up at every call. Answers false: the list's own
    // drawing (selection, text) follows.
    virtual bool Event_PaintCellBackground(QPainter& g, const QSize& cell, int row, int column);

    // Draws the header text of column centred in the header cell (g's origin is
    // the cell's top left); answers what BMUtility::PaintHeaderContent answers.
    virtual bool Event_PaintHeaderContent(QPainter& g, const QSize& cell, int column);

protected:
    // Gaining the focus makes no row current while none is selected, so that
    // no focus frame is drawn around a row the user did not choose.
    void focusInEvent(QFocusEvent* event) override;
};
