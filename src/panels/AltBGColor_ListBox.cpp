/*
 * Shows a flat, multi-column QTreeWidget whose cell backgrounds and header contents are drawn by
 * two virtual methods of the list box rather than by the style. The constructor installs a
 * delegate and a header view, and each keeps a pointer to the list. For every cell or section they
 * clip the painter and translate it so that the list's method draws at (0, 0) within a rectangle
 * of the cell's size. The usual painting then follows: selection and text for cells, and only the
 * style's frame for headers. Subclasses override Event_PaintCellBackground or
 * Event_PaintHeaderContent to change the look.
 */
#include "panels/AltBGColor_ListBox.h"

#include "core/gui/BMUtility.h"
#include "platform/Platform.h"

#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {

// Paints each cell's background through the list box before the usual
// drawing of selection and text.
class AltRowDelegate : public QStyledItemDelegate
{
public:
    explicit AltRowDelegate(AltBGColor_ListBox* list) : QStyledItemDelegate(list), mList(list) {}

    // Save and restore keep the clip and translation from reaching QStyledItemDelegate::paint,
    // which needs the original coordinates. The answer of Event_PaintCellBackground is not
    // consulted here, so the base drawing follows in every case.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        painter->save();
        painter->setClipRect(option.rect);
        painter->translate(option.rect.topLeft());
        mList->Event_PaintCellBackground(*painter, option.rect.size(), index.row(), index.column());
        painter->restore();
        QStyledItemDelegate::paint(painter, option, index);
    }

private:
    AltBGColor_ListBox* mList;
};

// Draws the section's frame with the style and leaves its content to the list box.
class AltHeaderView : public QHeaderView
{
public:
    explicit AltHeaderView(AltBGColor_ListBox* list)
        : QHeaderView(Qt::Horizontal, list), mList(list)
    {
    }

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override
    {
        // A section with an invalid rectangle is not painted at all, neither frame nor content.
        if (!rect.isValid())
            return;
        QStyleOptionHeader opt;
        initStyleOption(&opt);
        opt.rect = rect;
        opt.section = logicalIndex;
        // Text and icon are cleared so that CE_Header draws only the section's frame and
        // background. The content comes from Event_PaintHeaderContent below, with the header's
        // font set on the painter.
        opt.text.clear();
        opt.icon = QIcon();
        painter->save();
        style()->drawControl(QStyle::CE_Header, &opt, painter, this);
        painter->restore();

        painter->save();
        painter->setClipRect(rect);
        painter->translate(rect.topLeft());
        painter->setFont(font());
        mList->Event_PaintHeaderContent(*painter, rect.size(), logicalIndex);
        painter->restore();
    }

private:
    AltBGColor_ListBox* mList;
};

} // namespace

AltBGColor_ListBox::AltBGColor_ListBox(QWidget* parent) : QTreeWidget(parent)
{
    // No root decoration and zero indentation make the tree look like a flat list, and uniform row
    // heights let the view size every row from one.
    setRootIsDecorated(false);
    setIndentation(0);
    setUniformRowHeights(true);
    setAlternatingRowColors(false);
    setItemDelegate(new AltRowDelegate(this));
    setHeader(new AltHeaderView(this));
}

bool AltBGColor_ListBox::Event_PaintCellBackground(QPainter& g, const QSize& cell, int row,
                                                   int column)
{
    Q_UNUSED(column);
    const AppearanceService& appearance = *Platform::get().appearance;
    const QColor color =
        appearance.namedColor(row % 2 == 0 ? QStringLiteral("contentBackgroundColor")
                                           : QStringLiteral("secondaryContentBackgroundColor"));
    // Row 0 gets contentBackgroundColor, row 1 the secondary colour, and row 2 the first again.
    // The rectangle starts at the origin because the delegate has already translated the painter
    // to the cell.
    g.fillRect(QRect(QPoint(0, 0), cell), color);
    return false;
}

void AltBGColor_ListBox::focusInEvent(QFocusEvent* event)
{
    // This is read before the base handler runs, since QTreeWidget's focus-in handling can make an
    // index current. Only when none was current and nothing is selected is the current index
    // cleared again, with NoUpdate so that the selection itself stays as it is.
    const bool hadCurrent = currentIndex().isValid();
    QTreeWidget::focusInEvent(event);
    if (!hadCurrent && selectionModel() && !selectionModel()->hasSelection())
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
}

bool AltBGColor_ListBox::Event_PaintHeaderContent(QPainter& g, const QSize& cell, int column)
{
    return BMUtility::PaintHeaderContent(g, QRect(QPoint(0, 0), cell), column, this);
}

void AltBGColor_ListBox::SetUpFixedColumns(const QStringList& headers)
{
    // headers.size() is a qsizetype, narrowed for setColumnCount, and the labels then fill those
    // columns in order.
    setColumnCount(static_cast<int>(headers.size()));
    setHeaderLabels(headers);
    setHeaderHidden(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSortingEnabled(false);
    setDragEnabled(false);
    setDragDropMode(QAbstractItemView::NoDragDrop);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::StyledPanel);
    header()->setSectionsMovable(false);
    header()->setSectionsClickable(false);
    header()->setSectionResizeMode(QHeaderView::Fixed);
    header()->setStretchLastSection(true);
}
