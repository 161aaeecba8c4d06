/*
 * Wraps Qt's zero-based table in a grid numbered from 1, with keys for rows and columns. Row keys
 * live in two places that must change together: the item in the row's first column, which answers
 * RowKey, and m_rowKeys, which leads from the key back to the row. The hash holds persistent
 * indexes, so they follow their rows through inserts, removals and sorts. Column keys sit in
 * m_colKeys in column order. Painting goes through a delegate that hands marked cells to the
 * window's callback and leaves the rest to Qt.
 */
#include "Grid.h"

#include "RaisedError.h"

#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>

namespace cv {

namespace {
constexpr int kKeyRole = Qt::UserRole + 1;
constexpr int kOwnerDrawRole = Qt::UserRole + 2;

[[noreturn]] void OutOfRange(const QString& what)
{
    throw RaisedError(9, QStringLiteral("Grid"), QStringLiteral("Subscript out of range: ") + what);
}
} // namespace

class Grid::Delegate final : public QStyledItemDelegate {
public:
    explicit Delegate(Grid* grid) : QStyledItemDelegate(grid), m_grid(grid) { }
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // A marked cell gets no default drawing at all, so the callback also has to show
        // background and selection. Without a callback, marked cells are drawn as usual. Save and
        // restore keep its pen, brush or clip changes away from the next cells.
        if (m_grid->m_painter && index.data(kOwnerDrawRole).toBool()) {
            painter->save();
            m_grid->m_painter(painter, option, index.row() + 1, index.column() + 1);
            painter->restore();
            return;
        }
        QStyledItemDelegate::paint(painter, option, index);
    }

private:
    Grid* m_grid;
};

Grid::Grid(QWidget* parent) : QTableWidget(parent)
{
    setItemDelegate(new Delegate(this));
    verticalHeader()->hide();
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
}

Grid::~Grid() = default;

void Grid::CheckRow(int row) const
{
    if (row < 1 || row > rowCount())
        OutOfRange(QStringLiteral("row %1").arg(row));
}

void Grid::CheckCol(int col) const
{
    if (col < 1 || col > columnCount())
        OutOfRange(QStringLiteral("column %1").arg(col));
}

// Raises for numbers outside the grid, but returns null for a cell inside it that has no item yet.
// Getters turn that null into an empty value, while the value and icon setters create the item.
QTableWidgetItem* Grid::Cell(int row, int col) const
{
    CheckRow(row);
    CheckCol(col);
    return item(row - 1, col - 1);
}

int Grid::AddCol(const QString& key, const QString& header, int widthPx)
{
    // Column keys are compared without regard to case, so "Name" and "NAME" clash; row keys are
    // case-sensitive. Any number of columns may have an empty key.
    if (!key.isEmpty() && HasCol(key))
        throw RaisedError(35602, QStringLiteral("Grid"), QStringLiteral("Key is not unique in collection: ") + key);
    const int col = columnCount();
    insertColumn(col);
    auto* head = new QTableWidgetItem(header);
    head->setData(kKeyRole, key);
    setHorizontalHeaderItem(col, head);
    setColumnWidth(col, widthPx);
    // Entry i belongs to column i + 1, which ColIndex and ColKey rely on, so the key is appended
    // for empty keys too.
    m_colKeys.append(key);
    for (int r = 0; r < rowCount(); ++r)
        setItem(r, col, new QTableWidgetItem());
    return col + 1;
}

bool Grid::HasCol(const QString& key) const
{
    return m_colKeys.contains(key, Qt::CaseInsensitive);
}

int Grid::ColIndex(const QString& key) const
{
    for (qsizetype i = 0; i < m_colKeys.size(); ++i)
        if (m_colKeys[i].compare(key, Qt::CaseInsensitive) == 0)
            return int(i) + 1;
    throw RaisedError(35601, QStringLiteral("Grid"), QStringLiteral("Element not found: ") + key);
}

QString Grid::ColKey(int col) const
{
    CheckCol(col);
    return m_colKeys.at(col - 1);
}

int Grid::AddRow(const QString& key, int before)
{
    if (!key.isEmpty() && m_rowKeys.contains(key))
        throw RaisedError(35602, QStringLiteral("Grid"), QStringLiteral("Key is not unique in collection: ") + key);
    // The key is stored in the item of the first column, so without columns there is nowhere to
    // put it. Checking before the insert leaves the grid unchanged when this raises.
    if (!key.isEmpty() && columnCount() == 0)
        throw RaisedError(5, QStringLiteral("Grid"), QStringLiteral("A keyed row needs a column"));
    if (before != 0)
        CheckRow(before);
    // With sorting on, setting an item could move the new row while its cells are still being
    // filled through the fixed index.
    const bool sorting = isSortingEnabled();
    setSortingEnabled(false);
    // With 5 rows, before = 0 gives index 5, the end, and before = 2 gives index 1, pushing the
    // old row 2 down.
    const int row = before == 0 ? rowCount() : before - 1;
    insertRow(row);
    for (int c = 0; c < columnCount(); ++c)
        setItem(row, c, new QTableWidgetItem());
    if (!key.isEmpty()) {
        item(row, 0)->setData(kKeyRole, key);
        m_rowKeys.insert(key, QPersistentModelIndex(model()->index(row, 0)));
    }
    setSortingEnabled(sorting);
    return row + 1;
}

void Grid::RemoveRow(int row)
{
    CheckRow(row);
    // The key has to be read first, because removing the row deletes the item that holds it.
    // Dropping the hash entry frees the key for another row.
    const QString key = RowKey(row);
    if (!key.isEmpty())
        m_rowKeys.remove(key);
    removeRow(row - 1);
}

void Grid::ClearRows()
{
    m_rowKeys.clear();
    setRowCount(0);
}

int Grid::RowIndex(const QString& key) const
{
    const auto it = m_rowKeys.constFind(key);
    // A persistent index turns invalid when its row is removed, so a leftover entry counts as not
    // found.
    if (it == m_rowKeys.constEnd() || !it->isValid())
        return 0;
    return it->row() + 1;
}

QString Grid::RowKey(int row) const
{
    CheckRow(row);
    const QTableWidgetItem* first = columnCount() ? item(row - 1, 0) : nullptr;
    return first ? first->data(kKeyRole).toString() : QString();
}

void Grid::SetRowKey(int row, const QString& key)
{
    CheckRow(row);
    const QString old = RowKey(row);
    // Leaving here keeps a row from clashing with its own key in the uniqueness test below.
    if (key == old)
        return;
    if (!key.isEmpty() && m_rowKeys.contains(key))
        throw RaisedError(35602, QStringLiteral("Grid"), QStringLiteral("Key is not unique in collection: ") + key);
    if (!old.isEmpty())
        m_rowKeys.remove(old);
    if (columnCount() == 0)
        throw RaisedError(5, QStringLiteral("Grid"), QStringLiteral("A keyed row needs a column"));
    item(row - 1, 0)->setData(kKeyRole, key);
    if (!key.isEmpty())
        m_rowKeys.insert(key, QPersistentModelIndex(model()->index(row - 1, 0)));
}

bool Grid::RowVisible(int row) const
{
    CheckRow(row);
    return !isRowHidden(row - 1);
}

void Grid::SetRowVisible(int row, bool visible)
{
    CheckRow(row);
    setRowHidden(row - 1, !visible);
}

QVariant Grid::CellValue(int row, int col) const
{
    const QTableWidgetItem* c = Cell(row, col);
    return c ? c->data(Qt::DisplayRole) : QVariant();
}

void Grid::SetCellValue(int row, int col, const QVariant& value)
{
    QTableWidgetItem* c = Cell(row, col);
    if (!c) {
        c = new QTableWidgetItem();
        setItem(row - 1, col - 1, c);
    }
    // The variant keeps its type, which decides the sort order: the numbers 9 and 10 sort as 9,
    // 10, but the strings sort as "10", "9".
    c->setData(Qt::DisplayRole, value);
}

QIcon Grid::CellIcon(int row, int col) const
{
    const QTableWidgetItem* c = Cell(row, col);
    return c ? c->icon() : QIcon();
}

void Grid::SetCellIcon(int row, int col, const QIcon& icon)
{
    QTableWidgetItem* c = Cell(row, col);
    if (!c) {
        c = new QTableWidgetItem();
        setItem(row - 1, col - 1, c);
    }
    c->setIcon(icon);
}

bool Grid::CellSelected(int row, int col) const
{
    CheckRow(row);
    CheckCol(col);
    return selectionModel()->isSelected(model()->index(row - 1, col - 1));
}

void Grid::SetCellSelected(int row, int col, bool selected)
{
    CheckRow(row);
    CheckCol(col);
    // Only this cell changes, even though clicks select whole rows, because the command has no
    // Rows flag. Without a Clear flag, other selected cells stay selected.
    selectionModel()->select(
        model()->index(row - 1, col - 1), selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect);
}

void Grid::SetCellPainter(CellPainter painter)
{
    m_painter = std::move(painter);
    viewport()->update();
}

void Grid::SetCellOwnerDraw(int row, int col, bool ownerDraw)
{
    Cell(row, col)->setData(kOwnerDrawRole, ownerDraw);
}

bool Grid::CellOwnerDraw(int row, int col) const
{
    const QTableWidgetItem* cell = item(row - 1, col - 1);
    return cell && cell->data(kOwnerDrawRole).toBool();
}

void Grid::SetCurRow(int row)
{
    CheckRow(row);
    // With no current cell the column is -1, so the first column is taken. SetCurCol does the same
    // for the row.
    setCurrentCell(row - 1, std::max(currentColumn(), 0));
}

void Grid::SetCurCol(int col)
{
    CheckCol(col);
    setCurrentCell(std::max(currentRow(), 0), col - 1);
}

void Grid::SetCurCell(int row, int col)
{
    CheckRow(row);
    CheckCol(col);
    setCurrentCell(row - 1, col - 1);
}

void Grid::Sort(int col, Qt::SortOrder order)
{
    CheckCol(col);
    sortItems(col - 1, order);
}

} // namespace cv
