/*
 * Paints a grid cell by hand in a fixed order: background, text, then lines, so that the lines lie
 * on top. The text is offered to the m_textPainter callback first, if one is set, and falls back
 * to the plain DisplayRole text when that returns false.
 */
#include "GridCellDelegate.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QPainter>

namespace sx {

GridCellDelegate::GridCellDelegate(QObject* parent) : QStyledItemDelegate(parent) { }

void GridCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QRect r = option.rect;
    const QVariant background = index.data(Qt::BackgroundRole);
    painter->fillRect(r, background.isValid() ? background.value<QBrush>() : QBrush(Qt::white));
    const QVariant foreground = index.data(Qt::ForegroundRole);
    painter->setPen(foreground.isValid() ? foreground.value<QBrush>().color() : QColor(Qt::black));
    painter->setFont(option.font);
    const QRect textRect = r.adjusted(2, 0, -1, 0);
    if (!m_textPainter || !m_textPainter(*painter, textRect, index)) {
        painter->drawText(
            textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, index.data(Qt::DisplayRole).toString());
    }
    const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
    // Follows the view's current row, not its selection; without a view or a valid current index
    // the cell is drawn as unselected.
    const bool selected
        = view && view->selectionModel() && view->currentIndex().row() == index.row() && view->currentIndex().isValid();
    const int columns = index.model()->columnCount(index.parent());
    // Each cell draws its share of the row's outline: top and bottom everywhere, the left side in
    // column 0, the right side in the last column.
    if (selected) {
        painter->setPen(Qt::black);
        painter->drawLine(r.topLeft(), r.topRight());
        painter->drawLine(r.bottomLeft(), r.bottomRight());
        if (index.column() == 0)
            painter->drawLine(r.topLeft(), r.bottomLeft());
        if (index.column() == columns - 1)
            painter->drawLine(r.topRight(), r.bottomRight());
    } else {
        painter->setPen(QColor(192, 192, 192));
        painter->drawLine(r.topRight(), r.bottomRight());
    }
}

} // namespace sx
