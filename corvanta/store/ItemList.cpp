/*
 * Holds the grid's rows in a vector and tells listeners about changes through signals. An edit
 * changes the row first and then goes through RowTouched, which signals at once or, while redraw
 * is off, notes the change in m_pendingReset or m_pendingAppendFrom. SetRedraw(true) turns these
 * notes into one signal, where a reset wins over an append. Column visibility and the current cell
 * are not gathered: their signals go out even while redraw is off.
 */
#include "ItemList.h"

#include <QLocale>

#include <algorithm>

const std::array<ItemList::ColumnDef, ItemList::ColumnCount>& ItemList::Columns()
{
    // The order must match the Column enum: entry n - 1 describes column n, and a row's cells and
    // m_visible are indexed the same way.
    static const std::array<ColumnDef, ColumnCount> columns {{
        {QStringLiteral("filename"), QStringLiteral("filename"), -1, false, Qt::AlignLeft},
        {QStringLiteral("icon"), QString(), 18, true, Qt::AlignLeft},
        {QStringLiteral("Title"), QStringLiteral("Title"), 250, true, Qt::AlignLeft},
        {QStringLiteral("Thumb"), QStringLiteral("Thumbnail"), 90, false, Qt::AlignLeft},
        {QStringLiteral("description"), QStringLiteral("description"), -1, false, Qt::AlignLeft},
        {QStringLiteral("picdate"), QStringLiteral("picdate"), -1, false, Qt::AlignLeft},
        {QStringLiteral("facelabels"), QStringLiteral("facelabels"), -1, false, Qt::AlignLeft},
        {QStringLiteral("AutoplaySound"), QStringLiteral("f"), 30, true, Qt::AlignLeft},
        {QStringLiteral("type"), QStringLiteral("Type"), 40, true, Qt::AlignHCenter},
        {QStringLiteral("File Size"), QStringLiteral("File Size"), 70, true, Qt::AlignRight},
        {QStringLiteral("File Date"), QStringLiteral("File Date"), 120, false, Qt::AlignHCenter},
        {QStringLiteral("Picture Date"), QStringLiteral("Picture Date"), 120, true, Qt::AlignHCenter},
        {QStringLiteral("originalFilename"), QStringLiteral("Original Filename"), 250, true, Qt::AlignLeft},
        {QStringLiteral("Sort"), QStringLiteral("Sort"), -1, false, Qt::AlignLeft},
        {QStringLiteral("ItemThumbnail"), QStringLiteral("ItemThumbnail"), -1, false, Qt::AlignLeft},
    }};
    return columns;
}

int ItemList::ColumnIndex(const QString& key)
{
    const auto& c = Columns();
    // The result is the array index plus one, which leaves 0 free for an unknown key; Cell answers
    // column 0 with an empty string. "title" matches "Title" and gives 3.
    for (int i = 0; i < ColumnCount; ++i)
        if (c[static_cast<size_t>(i)].key.compare(key, Qt::CaseInsensitive) == 0)
            return i + 1;
    return 0;
}

ItemList::ItemList(QObject* parent)
    : QObject(parent)
{
    for (int i = 0; i < ColumnCount; ++i)
        m_visible[static_cast<size_t>(i)] = Columns()[static_cast<size_t>(i)].visibleAtStart;
}

int ItemList::AddRow()
{
    m_rows.emplace_back();
    const int row = RowCount();
    if (!m_redraw) {
        // Only the first new row is noted, since the batch runs to RowCount() on resume: three
        // rows added to ten note 11 and are announced as 11 to 13. A pending reset already covers
        // new rows.
        if (!m_pendingReset && m_pendingAppendFrom == 0)
            m_pendingAppendFrom = row;
    } else {
        Q_EMIT rowsAppended(row, row);
    }
    return row;
}

void ItemList::RemoveRow(int row)
{
    if (row < 1 || row > RowCount())
        return;
    m_rows.erase(m_rows.begin() + (row - 1));
    // The current cell keeps its row number unless that now lies past the end; then it drops to
    // the last row, or to 0, 0 in an empty list.
    if (m_curRow > RowCount()) {
        m_curRow = RowCount();
        if (m_curRow == 0)
            m_curCol = 0;
    }
    if (m_redraw)
        Q_EMIT rowsReset();
    else
        m_pendingReset = true;
}

void ItemList::RemoveRows(std::vector<int> rows)
{
    // Sorted and free of duplicates, the numbers can be walked once beside the rows, instead of
    // erasing and shifting for each number.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    std::vector<Row> kept;
    kept.reserve(m_rows.size());
    size_t next = 0;
    for (int r = 1; r <= RowCount(); ++r) {
        // Steps over numbers below the current row, such as 0 or negative ones; numbers past the
        // last row are never reached. Of {0, 2, 9} in a list of four, only row 2 is dropped.
        while (next < rows.size() && rows[next] < r)
            ++next;
        if (next < rows.size() && rows[next] == r)
            continue;
        kept.push_back(std::move(m_rows[static_cast<size_t>(r - 1)]));
    }
    if (kept.size() == m_rows.size())
        return;
    m_rows = std::move(kept);
    if (m_curRow > RowCount()) {
        m_curRow = RowCount();
        if (m_curRow == 0)
            m_curCol = 0;
    }
    if (m_redraw)
        Q_EMIT rowsReset();
    else
        m_pendingReset = true;
}

void ItemList::SwapRows(int a, int b)
{
    if (a < 1 || b < 1 || a > RowCount() || b > RowCount() || a == b)
        return;
    std::swap(m_rows[static_cast<size_t>(a - 1)], m_rows[static_cast<size_t>(b - 1)]);
    // The current cell stays on its row.
    if (m_curRow == a)
        m_curRow = b;
    else if (m_curRow == b)
        m_curRow = a;
    if (m_redraw)
        Q_EMIT rowsReset();
    else
        m_pendingReset = true;
}

void ItemList::Clear()
{
    m_rows.clear();
    m_curRow = 0;
    m_curCol = 0;
    if (m_redraw) {
        Q_EMIT rowsReset();
    } else {
        // The noted append start refers to rows that are gone; the reset also covers rows added
        // later in the same batch.
        m_pendingReset = true;
        m_pendingAppendFrom = 0;
    }
}

QString ItemList::Cell(int row, int column) const
{
    if (row < 1 || row > RowCount() || column < 1 || column > ColumnCount)
        return QString();
    return RowAt(row).cells[static_cast<size_t>(column - 1)];
}

void ItemList::RowTouched(int row)
{
    // Rows appended in this batch are announced with the batch; a change to
    // an older row makes the batch a rebuild.
    if (!m_redraw) {
        // A start of 0 means no append is pending, so a touched row is an older one and needs the
        // reset. With a start of 11, row 12 needs nothing more, but row 5 does.
        if (m_pendingAppendFrom == 0 || row < m_pendingAppendFrom)
            m_pendingReset = true;
        return;
    }
    Q_EMIT rowChanged(row);
}

void ItemList::SetCell(int row, int column, const QString& text)
{
    if (row < 1 || row > RowCount() || column < 1 || column > ColumnCount)
        return;
    MutableRow(row).cells[static_cast<size_t>(column - 1)] = text;
    RowTouched(row);
}

void ItemList::SetFileDate(int row, const QDateTime& when)
{
    // The row must exist, as there is no range check here. Value and text are set together because
    // sorting reads the value and the grid shows the text.
    Row& r = MutableRow(row);
    r.fileDate = when;
    r.cells[colFileDate - 1] = FileDateText(when);
    RowTouched(row);
}

void ItemList::SetRowTag(int row, int tag)
{
    MutableRow(row).tag = tag;
    RowTouched(row);
}

void ItemList::SetRowHeight(int row, int height)
{
    // An unchanged height stops here, so that setting it again does not signal or force a reset at
    // the end of a batch.
    if (RowAt(row).height == height)
        return;
    MutableRow(row).height = height;
    RowTouched(row);
}

void ItemList::SetTitleFontSize(int row, int points)
{
    MutableRow(row).titleFontSize = points;
    RowTouched(row);
}

void ItemList::SetColumnVisible(int column, bool visible)
{
    if (column < 1 || column > ColumnCount || m_visible[static_cast<size_t>(column - 1)] == visible)
        return;
    m_visible[static_cast<size_t>(column - 1)] = visible;
    Q_EMIT columnsChanged();
}

void ItemList::SetRowSelected(int row, bool selected)
{
    if (row < 1 || row > RowCount() || RowAt(row).selected == selected)
        return;
    MutableRow(row).selected = selected;
    RowTouched(row);
}

void ItemList::ClearSelection()
{
    // SetRowSelected skips rows that are not selected, so only the selected ones are announced.
    for (int r = 1; r <= RowCount(); ++r)
        SetRowSelected(r, false);
}

std::vector<int> ItemList::SelectedRows() const
{
    std::vector<int> out;
    for (int r = 1; r <= RowCount(); ++r)
        if (RowAt(r).selected)
            out.push_back(r);
    return out;
}

bool ItemList::SetCurrentCell(int row, int column)
{
    // Without a current cell the kept column is 0, so SetCurrentCell(4) is then refused. With a
    // current column of 3, SetCurrentCell(0) is refused too: clearing takes 0 for both.
    if (column == -1)
        column = m_curCol;
    if (row == 0 && column == 0) {
        m_curRow = 0;
        m_curCol = 0;
    } else {
        if (row < 1 || row > RowCount() || column < 1 || column > ColumnCount)
            return false;
        m_curRow = row;
        m_curCol = column;
    }
    Q_EMIT currentCellChanged();
    return true;
}

void ItemList::SortByColumn(int column)
{
    if (column < 1 || column > ColumnCount)
        return;
    const size_t c = static_cast<size_t>(column - 1);
    // As text the dates would sort by month name, "Apr" before "Jan", so this column compares the
    // date values. The other columns compare as text, where "10" comes before "9".
    if (column == colFileDate) {
        std::stable_sort(m_rows.begin(), m_rows.end(), [](const Row& a, const Row& b) { return a.fileDate < b.fileDate; });
    } else {
        std::stable_sort(m_rows.begin(), m_rows.end(), [c](const Row& a, const Row& b) {
            return a.cells[c].compare(b.cells[c], Qt::CaseInsensitive) < 0;
        });
    }
    if (m_redraw)
        Q_EMIT rowsReset();
    else
        m_pendingReset = true;
}

void ItemList::SetRedraw(bool redraw)
{
    // Calls do not nest: one SetRedraw(true) ends the batch however many times false was passed
    // before.
    if (m_redraw == redraw)
        return;
    m_redraw = redraw;
    if (!redraw)
        return;
    if (m_pendingReset) {
        Q_EMIT rowsReset();
    } else if (m_pendingAppendFrom > 0 && m_pendingAppendFrom <= RowCount()) {
        Q_EMIT rowsAppended(m_pendingAppendFrom, RowCount());
    }
    m_pendingReset = false;
    m_pendingAppendFrom = 0;
}

QString ItemList::FileDateText(const QDateTime& when)
{
    if (!when.isValid())
        return QString();
    // The C locale keeps the month names English whatever the user's settings.
    const QLocale c = QLocale::c();
    const QTime t = when.time();
    // Both midnight and noon leave 0 here and are shown as 12: 00:05 gives "12:05a", 13:07 gives
    // "1:07p".
    int h = t.hour() % 12;
    if (h == 0)
        h = 12;
    return c.toString(when.date(), QStringLiteral("MMM d, yyyy")) + QStringLiteral("  ") + QString::number(h)
        + QLatin1Char(':') + QStringLiteral("%1").arg(t.minute(), 2, 10, QLatin1Char('0'))
        + (t.hour() < 12 ? QLatin1Char('a') : QLatin1Char('p'));
}
