#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

// One list of the slideshow document without pixels: columns addressed by
// key, rows numbered from 1 with an optional key and a tag, a text colour
// and a selection flag per cell, a current cell and a sort by a column. The
// slide list, the music list and the options list are each one of these; a
// grid of the editor window shows it through an adapter. Bad row or column
// numbers and unknown keys raise cv::RaisedError.
class SlideshowList final : public QObject {
    Q_OBJECT
public:
    struct Column {
        QString key;
        QString header;
        int width = 80; // pixels
        bool visible = true;
    };

    explicit SlideshowList(QObject* parent = nullptr);

    // --- Columns -----------------------------------------------------------------

    int AddCol(const QString& key, const QString& header, int widthPx = 80, bool visible = true);
    int ColCount() const { return static_cast<int>(m_cols.size()); }
    int ColIndex(const QString& key) const;
    bool HasCol(const QString& key) const;
    const Column& Col(int col) const;
    void SetColWidth(int col, int widthPx);

    // --- Rows --------------------------------------------------------------------

    int RowCount() const { return static_cast<int>(m_rows.size()); }
    // Empty rows are added or the last ones dropped.
    void SetRowCount(int count);
    // Inserts before row `before` (0 appends); returns the new row's number.
    int AddRow(int before = 0, const QString& key = QString());
    void RemoveRow(int row);
    void ClearRows();
    QString RowKey(int row) const;
    // 0 when no row has the key.
    int RowIndex(const QString& key) const;
    QString RowTag(int row) const;
    void SetRowTag(int row, const QString& tag);

    // --- Cells -------------------------------------------------------------------

    QVariant CellValue(int row, int col) const;
    QVariant CellValue(int row, const QString& key) const { return CellValue(row, ColIndex(key)); }
    QString CellText(int row, const QString& key) const { return CellValue(row, key).toString(); }
    void SetCellValue(int row, int col, const QVariant& value);
    void SetCellValue(int row, const QString& key, const QVariant& value) { SetCellValue(row, ColIndex(key), value); }
    // -1: the list's own colour.
    qint32 CellForeColor(int row, int col) const;
    void SetCellForeColor(int row, int col, qint32 colour);

    // --- Selection and the current cell ------------------------------------------

    bool CellSelected(int row, int col) const;
    void SetCellSelected(int row, int col, bool selected);
    void ClearSelection();
    // The rows whose first cell is selected, first to last.
    std::vector<int> SelectedRows() const;
    // 0 when there is no current cell.
    int CurRow() const { return m_curRow; }
    int CurCol() const { return m_curCol; }
    // Making a cell current selects its row alone; row 0 leaves none.
    void SetCurCell(int row, int col);
    void SetCurRow(int row);
    void SetCurCol(int col);

    // Stable ascending order by the column's values, numbers as numbers. The
    // current row and the selection move with their rows.
    void Sort(int col);

Q_SIGNALS:
    // Rows added, removed or reordered: views rebuild.
    void rowsReset();
    void cellChanged(int row, int col);
    void currentCellChanged();
    void selectionChanged();

private:
    struct Row {
        QString key;
        QString tag;
        std::vector<QVariant> cells;
        std::vector<qint32> colours;
        std::vector<bool> selected;
    };
    Row NewRow(const QString& key) const;
    void CheckRow(int row) const;
    void CheckCol(int col) const;
    [[noreturn]] void Raise(const QString& what) const;

    std::vector<Column> m_cols;
    std::vector<Row> m_rows;
    int m_curRow = 0;
    int m_curCol = 0;
};
