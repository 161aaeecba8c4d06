/*
 * Gives table views one fixed look and reads or writes their cells as text. SetUpGrid sets the
 * columns of a QTableWidget and hands it on to SetUpGridView, which styles either kind of grid.
 * SetCellText and CellText treat a cell without an item as an empty one.
 */
#include "ViewerGrid.h"

#include "GridCellDelegate.h"

#include <QHeaderView>
#include <QTableWidget>

namespace sx {

GridCellDelegate* SetUpGrid(QTableWidget* grid, const QStringList& captions, int rowHeight)
{
    grid->setColumnCount(static_cast<int>(captions.size()));
    grid->setHorizontalHeaderLabels(captions);
    return SetUpGridView(grid, rowHeight);
}

// A plain view has no selection model until its model is set, and a new model brings a new one, so
// the connection made below holds only for the model present now.
GridCellDelegate* SetUpGridView(QTableView* grid, int rowHeight)
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(8);
    grid->setFont(font);
    grid->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    grid->horizontalHeader()->setFont(font);
    grid->horizontalHeader()->setHighlightSections(false);
    // The header is 4 pixels higher than a row: rows of 14 give a header of 18.
    grid->horizontalHeader()->setFixedHeight(rowHeight + 4);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->verticalHeader()->setDefaultSectionSize(rowHeight);
    // The style's own minimum could otherwise be larger than the low rows asked for.
    grid->verticalHeader()->setMinimumSectionSize(1);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setShowGrid(false);
    grid->setWordWrap(false);
    grid->setFrameShape(QFrame::Box);
    grid->setLineWidth(1);
    grid->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    auto* delegate = new GridCellDelegate(grid);
    grid->setItemDelegate(delegate);
    // The outline follows the current row; both rows must be drawn again.
    if (grid->selectionModel()) {
        QObject::connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, grid,
            [grid] { grid->viewport()->update(); });
    }
    return delegate;
}

void SetCellText(QTableWidget* grid, int row, int column, const QString& text)
{
    QTableWidgetItem* item = grid->item(row, column);
    if (!item) {
        // Nothing to show and nothing to overwrite: the cell stays without an item, so callers
        // that then ask for the item must expect null.
        if (text.isEmpty())
            return;
        item = new QTableWidgetItem;
        grid->setItem(row, column, item);
    }
    item->setText(text);
}

QString CellText(const QTableWidget* grid, int row, int column)
{
    const QTableWidgetItem* item = grid->item(row, column);
    return item ? item->text() : QString();
}

} // namespace sx
