#pragma once

#include <QString>
#include <QTableWidget>
#include <QVariant>

#include <functional>

class QPainter;
class QStyleOptionViewItem;

// The grid control of the windows: rows and columns numbered from 1,
// columns with keys, rows with optional unique keys, hidden rows, a current
// cell, per-cell selection, cells drawn by the window, and sorting by a
// column. Bad row or column numbers and unknown keys raise cv::RaisedError.
namespace cv {

class Grid final : public QTableWidget {
    Q_OBJECT
public:
    explicit Grid(QWidget* parent = nullptr);
    ~Grid() override;

    // Columns. AddCol returns the new column's number.
    int AddCol(const QString& key, const QString& header = QString(), int widthPx = 80);
    int ColCount() const { return columnCount(); }
    int ColIndex(const QString& key) const; // raises for an unknown key
    bool HasCol(const QString& key) const;
    QString ColKey(int col) const;

    // Rows. AddRow inserts before row `before` (0 appends) and returns the new
    // row's number; a key must be unique within the grid (empty: no key).
    int AddRow(const QString& key = QString(), int before = 0);
    void RemoveRow(int row);
    void ClearRows();
    int RowCount() const { return rowCount(); }
    int RowIndex(const QString& key) const; // 0 when no row has the key
    QString RowKey(int row) const;
    void SetRowKey(int row, const QString& key);
    bool RowVisible(int row) const;
    void SetRowVisible(int row, bool visible);

    // Cells.
    QVariant CellValue(int row, int col) const;
    QVariant CellValue(int row, const QString& colKey) const { return CellValue(row, ColIndex(colKey)); }
    void SetCellValue(int row, int col, const QVariant& value);
    void SetCellValue(int row, const QString& colKey, const QVariant& value)
    {
        SetCellValue(row, ColIndex(colKey), value);
    }
    QString CellText(int row, int col) const { return CellValue(row, col).toString(); }
    // The picture shown at the cell's left, before its text.
    QIcon CellIcon(int row, int col) const;
    void SetCellIcon(int row, int col, const QIcon& icon);
    bool CellSelected(int row, int col) const;
    void SetCellSelected(int row, int col, bool selected);

    // Cells the window draws itself: the painter is called for every cell
    // marked so, with the cell's row and column numbers.
    using CellPainter = std::function<void(QPainter*, const QStyleOptionViewItem&, int row, int col)>;
    void SetCellPainter(CellPainter painter);
    void SetCellOwnerDraw(int row, int col, bool ownerDraw);
    bool CellOwnerDraw(int row, int col) const;

    // The current cell; 0 when there is none.
    int CurRow() const { return currentRow() + 1; }
    int CurCol() const { return currentColumn() + 1; }
    void SetCurRow(int row);
    void SetCurCol(int col);
    void SetCurCell(int row, int col);

    // Puts the rows in the order of the column's values (numbers as numbers).
    void Sort(int col, Qt::SortOrder order = Qt::AscendingOrder);

private:
    class Delegate;
    void CheckRow(int row) const;
    void CheckCol(int col) const;
    QTableWidgetItem* Cell(int row, int col) const;

    QHash<QString, QPersistentModelIndex> m_rowKeys;
    QStringList m_colKeys;
    CellPainter m_painter;
};

} // namespace cv
