/*
 * Keeps a table in memory as rows that each carry three parallel vectors (values, colours,
 * selection flags) with one entry per column. Row and column numbers start at 1 for callers and at
 * 0 in the vectors, so methods check a number first and then subtract one. The current cell is a
 * pair of numbers, both 0 when there is none, and it is renumbered whenever rows are inserted,
 * removed or sorted. Signals go out after the data and the current cell are updated, so a directly
 * connected slot reads the new state.
 */
#include "SlideshowList.h"

#include "RaisedError.h"

#include <algorithm>
#include <numeric>

namespace {
// Bad rows, bad columns, unknown column keys and row keys already in use all raise this one
// number; only the text tells them apart.
constexpr long kSubscriptOutOfRange = 9;
}

SlideshowList::SlideshowList(QObject* parent) : QObject(parent) { }

void SlideshowList::Raise(const QString& what) const
{
    throw cv::RaisedError(kSubscriptOutOfRange, QStringLiteral("SlideshowList"), what);
}

void SlideshowList::CheckRow(int row) const
{
    // An empty list refuses every number, and 0 is refused too, so methods that give 0 a meaning
    // must handle it before they call this.
    if (row < 1 || row > RowCount())
        Raise(QStringLiteral("Row %1 out of range").arg(row));
}

void SlideshowList::CheckCol(int col) const
{
    if (col < 1 || col > ColCount())
        Raise(QStringLiteral("Column %1 out of range").arg(col));
}

int SlideshowList::AddCol(const QString& key, const QString& header, int widthPx, bool visible)
{
    m_cols.push_back(Column {key, header, widthPx, visible});
    // Rows that exist already grow by one entry in each vector. The accessors check a column
    // against m_cols alone and then index these vectors unchecked, so a vector left short would be
    // read past its end.
    for (Row& r : m_rows) {
        r.cells.emplace_back();
        r.colours.push_back(-1);
        r.selected.push_back(false);
    }
    Q_EMIT rowsReset();
    return ColCount();
}

// The first match wins, since AddCol does not refuse a key that is in use. An unknown key raises,
// unlike RowIndex, which answers 0.
int SlideshowList::ColIndex(const QString& key) const
{
    for (size_t i = 0; i < m_cols.size(); ++i) {
        if (m_cols[i].key == key)
            return int(i) + 1;
    }
    Raise(QStringLiteral("No column ") + key);
}

bool SlideshowList::HasCol(const QString& key) const
{
    return std::any_of(m_cols.begin(), m_cols.end(), [&](const Column& c) { return c.key == key; });
}

// The reference points into m_cols, so it must not be kept across an AddCol, which may move the
// columns.
const SlideshowList::Column& SlideshowList::Col(int col) const
{
    CheckCol(col);
    return m_cols[size_t(col - 1)];
}

void SlideshowList::SetColWidth(int col, int widthPx)
{
    CheckCol(col);
    m_cols[size_t(col - 1)].width = widthPx;
}

SlideshowList::Row SlideshowList::NewRow(const QString& key) const
{
    Row r;
    r.key = key;
    // Sized to the columns of this moment, so that the row passes the same column checks as the
    // rows already there.
    r.cells.resize(m_cols.size());
    r.colours.assign(m_cols.size(), -1);
    r.selected.assign(m_cols.size(), false);
    return r;
}

void SlideshowList::SetRowCount(int count)
{
    // With a negative count the first loop would go on popping from an empty vector.
    count = std::max(count, 0);
    while (RowCount() > count)
        m_rows.pop_back();
    while (RowCount() < count)
        m_rows.push_back(NewRow(QString()));
    // The current cell is given up only when its row was dropped: with row 5 current, a count of 3
    // clears it and a count of 6 leaves it.
    if (m_curRow > count)
        m_curRow = m_curCol = 0;
    Q_EMIT rowsReset();
}

int SlideshowList::AddRow(int before, const QString& key)
{
    // Only non-empty keys must be unique. The test comes before the insertion, so a refused key
    // leaves the list as it was.
    if (!key.isEmpty() && RowIndex(key) != 0)
        Raise(QStringLiteral("Row key in use: ") + key);
    // With 4 rows, before = 0 gives row 5, while before = 2 puts the new row at 2 and moves the
    // old row 2 to 3.
    int at = RowCount() + 1;
    if (before != 0) {
        CheckRow(before);
        at = before;
    }
    m_rows.insert(m_rows.begin() + (at - 1), NewRow(key));
    // The current cell stays on its own row: if row 2 is current and a row goes in at 2, the
    // current row becomes 3.
    if (m_curRow >= at)
        ++m_curRow;
    Q_EMIT rowsReset();
    return at;
}

void SlideshowList::RemoveRow(int row)
{
    CheckRow(row);
    m_rows.erase(m_rows.begin() + (row - 1));
    // Removing the current row leaves no current cell; removing one above it moves the number up
    // by one, from 5 to 4 for instance.
    if (m_curRow == row)
        m_curRow = m_curCol = 0;
    else if (m_curRow > row)
        --m_curRow;
    Q_EMIT rowsReset();
}

void SlideshowList::ClearRows()
{
    m_rows.clear();
    m_curRow = m_curCol = 0;
    Q_EMIT rowsReset();
}

QString SlideshowList::RowKey(int row) const
{
    CheckRow(row);
    return m_rows[size_t(row - 1)].key;
}

int SlideshowList::RowIndex(const QString& key) const
{
    // Any number of rows may have no key, so an empty key identifies none of them.
    if (key.isEmpty())
        return 0;
    for (size_t i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].key == key)
            return int(i) + 1;
    }
    return 0;
}

QString SlideshowList::RowTag(int row) const
{
    CheckRow(row);
    return m_rows[size_t(row - 1)].tag;
}

void SlideshowList::SetRowTag(int row, const QString& tag)
{
    CheckRow(row);
    m_rows[size_t(row - 1)].tag = tag;
}

QVariant SlideshowList::CellValue(int row, int col) const
{
    CheckRow(row);
    CheckCol(col);
    return m_rows[size_t(row - 1)].cells[size_t(col - 1)];
}

void SlideshowList::SetCellValue(int row, int col, const QVariant& value)
{
    CheckRow(row);
    CheckCol(col);
    m_rows[size_t(row - 1)].cells[size_t(col - 1)] = value;
    Q_EMIT cellChanged(row, col);
}

qint32 SlideshowList::CellForeColor(int row, int col) const
{
    CheckRow(row);
    CheckCol(col);
    return m_rows[size_t(row - 1)].colours[size_t(col - 1)];
}

void SlideshowList::SetCellForeColor(int row, int col, qint32 colour)
{
    CheckRow(row);
    CheckCol(col);
    m_rows[size_t(row - 1)].colours[size_t(col - 1)] = colour;
    Q_EMIT cellChanged(row, col);
}

bool SlideshowList::CellSelected(int row, int col) const
{
    CheckRow(row);
    CheckCol(col);
    return m_rows[size_t(row - 1)].selected[size_t(col - 1)];
}

void SlideshowList::SetCellSelected(int row, int col, bool selected)
{
    CheckRow(row);
    CheckCol(col);
    m_rows[size_t(row - 1)].selected[size_t(col - 1)] = selected;
    Q_EMIT selectionChanged();
}

void SlideshowList::ClearSelection()
{
    for (Row& r : m_rows)
        std::fill(r.selected.begin(), r.selected.end(), false);
    Q_EMIT selectionChanged();
}

std::vector<int> SlideshowList::SelectedRows() const
{
    std::vector<int> rows;
    for (size_t i = 0; i < m_rows.size(); ++i) {
        // Only the flag of column 1 counts, so a row with just column 2 selected is left out. Rows
        // made while there are no columns have no flags at all.
        if (!m_rows[i].selected.empty() && m_rows[i].selected[0])
            rows.push_back(int(i) + 1);
    }
    return rows;
}

void SlideshowList::SetCurCell(int row, int col)
{
    // Row 0 skips the checks and ignores col. The selection flags stay as they are on this path.
    if (row == 0) {
        m_curRow = m_curCol = 0;
        Q_EMIT currentCellChanged();
        return;
    }
    // Both numbers are checked before anything is written, so a bad column leaves the old current
    // cell in place.
    CheckRow(row);
    CheckCol(col);
    m_curRow = row;
    m_curCol = col;
    // The comparison is the fill value: true for the chosen row and false for the others, so one
    // pass both selects and clears.
    for (size_t i = 0; i < m_rows.size(); ++i)
        std::fill(m_rows[i].selected.begin(), m_rows[i].selected.end(), int(i) + 1 == row);
    Q_EMIT currentCellChanged();
    Q_EMIT selectionChanged();
}

void SlideshowList::SetCurRow(int row)
{
    // Keeps the current column, or takes column 1 when there is no current cell yet.
    SetCurCell(row, m_curCol > 0 ? m_curCol : 1);
}

void SlideshowList::SetCurCol(int col)
{
    CheckCol(col);
    // Without a current row the column is checked but not stored, since the pair is either both
    // set or both 0.
    if (m_curRow > 0)
        SetCurCell(m_curRow, col);
}

void SlideshowList::Sort(int col)
{
    CheckCol(col);
    const size_t c = size_t(col - 1);
    // A value counts as a number when it converts to double, so the text "10" sorts after "9".
    // Values of 10, "abc", 9 and an empty cell come out as 9, 10, empty, "abc".
    auto less = [c](const Row& a, const Row& b) {
        bool na = false;
        bool nb = false;
        const double da = a.cells[c].toDouble(&na);
        const double db = b.cells[c].toDouble(&nb);
        if (na && nb)
            return da < db;
        if (na != nb)
            return na; // numbers before texts
        return a.cells[c].toString().compare(b.cells[c].toString(), Qt::CaseInsensitive) < 0;
    };
    // The current row follows its row: remember it by position in the old order.
    std::vector<size_t> order(m_rows.size());
    std::iota(order.begin(), order.end(), 0);
    // Sorts positions rather than rows, so order[i] still tells where the row now at i came from.
    // With order {2, 0, 1} and row 3 current, i = 0 matches and the current row becomes 1.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return less(m_rows[a], m_rows[b]); });
    std::vector<Row> sorted;
    sorted.reserve(m_rows.size());
    int newCur = 0;
    for (size_t i = 0; i < order.size(); ++i) {
        // Rows are moved out only now that sorting is done, because the comparison reads m_rows.
        sorted.push_back(std::move(m_rows[order[i]]));
        if (int(order[i]) + 1 == m_curRow)
            newCur = int(i) + 1;
    }
    m_rows = std::move(sorted);
    m_curRow = newCur;
    if (m_curRow == 0)
        m_curCol = 0;
    Q_EMIT rowsReset();
    Q_EMIT currentCellChanged();
}
