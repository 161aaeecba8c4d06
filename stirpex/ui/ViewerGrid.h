#pragma once

#include <QStringList>

class QTableView;
class QTableWidget;

namespace sx {

class GridCellDelegate;

// Gives a grid the viewer's look: Arial 8, rows of the given height, a
// header row with the captions, no row header, whole-row selection, cells
// drawn by the viewer's delegate. Returns the delegate.
GridCellDelegate* SetUpGrid(QTableWidget* grid, const QStringList& captions, int rowHeight);
// The same for a grid over a model of its own (set the model first).
GridCellDelegate* SetUpGridView(QTableView* grid, int rowHeight);
// Sets a cell's text, creating the cell when needed.
void SetCellText(QTableWidget* grid, int row, int column, const QString& text);
QString CellText(const QTableWidget* grid, int row, int column);

} // namespace sx
