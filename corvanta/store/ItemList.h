#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>

#include <array>
#include <vector>

// The item grid of the organizer without pixels: the shown folder's rows
// with their fifteen keyed columns, row tags and heights, selection, current
// cell and sort. Rows and columns are numbered from 1, as the grid numbers
// them. While repainting is stopped (SetRedraw(false)) changes are gathered
// and the views hear of them once, when it resumes.
class ItemList final : public QObject {
    Q_OBJECT

public:
    enum Column : int {
        colFilename = 1,
        colIcon,
        colTitle,
        colThumb,
        colDescription,
        colPicdate,
        colFacelabels,
        colAutoplaySound,
        colType,
        colFileSize,
        colFileDate,
        colPictureDate,
        colOriginalFilename,
        colSort,
        colItemThumbnail,
    };
    static constexpr int ColumnCount = 15;
    static constexpr int DefaultRowHeight = 28;
    static constexpr int ThumbnailRowHeight = 71;

    struct ColumnDef {
        QString key;
        QString header;
        int width; // pixels; -1 the grid's default
        bool visibleAtStart;
        Qt::Alignment alignment;
    };
    // The columns in the order the grid is set up with.
    static const std::array<ColumnDef, ColumnCount>& Columns();
    // The column of a key, 0 for none.
    static int ColumnIndex(const QString& key);

    struct Row {
        std::array<QString, ColumnCount> cells;
        QDateTime fileDate; // the value behind "File Date"
        int tag = -1; // index into RowThumbnails, -1 for none
        int height = DefaultRowHeight;
        int titleFontSize = 0; // 0: the grid's font
        bool selected = false; // its first cell is selected
    };

    explicit ItemList(QObject* parent = nullptr);

    int RowCount() const { return static_cast<int>(m_rows.size()); }
    // Appends an empty row; returns its number.
    int AddRow();
    void RemoveRow(int row);
    // Removes several rows at once (any order; numbers outside are skipped).
    void RemoveRows(std::vector<int> rows);
    // Exchanges two rows whole (their selection and the current cell go with them).
    void SwapRows(int a, int b);
    void Clear();

    QString Cell(int row, int column) const;
    QString Cell(int row, const QString& key) const { return Cell(row, ColumnIndex(key)); }
    void SetCell(int row, int column, const QString& text);
    const Row& RowAt(int row) const { return m_rows[static_cast<size_t>(row - 1)]; }
    Row& MutableRow(int row) { return m_rows[static_cast<size_t>(row - 1)]; }
    void SetFileDate(int row, const QDateTime& when);
    int RowTag(int row) const { return RowAt(row).tag; }
    void SetRowTag(int row, int tag);
    int RowHeight(int row) const { return RowAt(row).height; }
    void SetRowHeight(int row, int height);
    void SetTitleFontSize(int row, int points);

    bool ColumnVisible(int column) const { return m_visible[static_cast<size_t>(column - 1)]; }
    void SetColumnVisible(int column, bool visible);

    bool IsRowSelected(int row) const { return RowAt(row).selected; }
    void SetRowSelected(int row, bool selected);
    void ClearSelection();
    // The selected rows from the first to the last.
    std::vector<int> SelectedRows() const;

    int CurRow() const { return m_curRow; }
    int CurCol() const { return m_curCol; }
    // Row 0 and column 0 leave the grid without a current cell; col -1 keeps
    // the current column. False when the cell is outside the grid.
    bool SetCurrentCell(int row, int column = -1);

    // Ascending by the column's text (the file date by its value), stable,
    // without regard to case.
    void SortByColumn(int column);

    bool Redraw() const { return m_redraw; }
    void SetRedraw(bool redraw);

    // The file date as the grid displays it: "mmm d, yyyy  h:mma/p".
    static QString FileDateText(const QDateTime& when);

Q_SIGNALS:
    // Everything may have changed (rows added or removed, sorted): views rebuild.
    void rowsReset();
    void rowsAppended(int first, int last);
    void rowChanged(int row);
    void columnsChanged();
    void currentCellChanged();

private:
    void RowTouched(int row);

    std::vector<Row> m_rows;
    std::array<bool, ColumnCount> m_visible {};
    int m_curRow = 0;
    int m_curCol = 0;
    bool m_redraw = true;
    // What happened while repainting was stopped.
    bool m_pendingReset = false;
    int m_pendingAppendFrom = 0;
};
