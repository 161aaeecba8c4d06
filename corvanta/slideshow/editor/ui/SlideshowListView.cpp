/*
 * Shows a SlideshowList in a Qt table and keeps the current cell and the selection the same on
 * both sides. The list counts rows and columns from 1 with 0 for none, Qt counts from 0, so each
 * crossing adds or subtracts one. The model reads from the list and hands edits to the window's
 * callbacks, while the delegate lets the window paint cells and offers drop-down lists. FromList
 * and ToList copy the selection in the two directions, and m_syncing stops one from setting off
 * the other.
 */
#include "SlideshowListView.h"

#include "SlideshowList.h"

#include <QComboBox>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

SlideshowListModel::SlideshowListModel(SlideshowList& list, QObject* parent) : QAbstractTableModel(parent), m_list(list)
{
    connect(&list, &SlideshowList::rowsReset, this, [this] {
        beginResetModel();
        endResetModel();
    });
    connect(&list, &SlideshowList::cellChanged, this, [this](int row, int col) {
        const QModelIndex i = index(row - 1, col - 1);
        Q_EMIT dataChanged(i, i);
    });
}

// A table has no child rows, so a valid parent gets 0, as Qt expects of table models.
int SlideshowListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_list.RowCount();
}

int SlideshowListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_list.ColCount();
}

QVariant SlideshowListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_list.RowCount())
        return {};
    const int row = index.row() + 1;
    const int col = index.column() + 1;
    // The window's callback is asked first for every role; an invalid answer falls through to the
    // list's own text and colour.
    if (look) {
        const QVariant v = look(row, col, role);
        if (v.isValid())
            return v;
    }
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return m_list.CellValue(row, col);
    if (role == Qt::ForegroundRole) {
        const qint32 c = m_list.CellForeColor(row, col);
        // A negative colour means the cell has none of its own, and the view's default applies.
        if (c >= 0)
            return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
    }
    return {};
}

QVariant SlideshowListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < m_list.ColCount())
        return m_list.Col(section + 1).header;
    return {};
}

Qt::ItemFlags SlideshowListModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // Without the editable callback, no cell can be edited.
    if (index.isValid() && editable && editable(index.row() + 1, index.column() + 1))
        f |= Qt::ItemIsEditable;
    return f;
}

bool SlideshowListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid())
        return false;
    // With a committed callback, storing the value is left to it and the model writes nothing.
    // dataChanged is not sent from here; it follows when the list reports cellChanged.
    if (committed)
        committed(index.row() + 1, index.column() + 1, value.toString());
    else
        m_list.SetCellValue(index.row() + 1, index.column() + 1, value);
    return true;
}

namespace {

// Draws the window's own cells and edits cells with a drop-down list.
class ListDelegate final : public QStyledItemDelegate {
public:
    explicit ListDelegate(SlideshowListView* view) : QStyledItemDelegate(view), m_view(view) { }
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (m_view->Painter()) {
            QStyleOptionViewItem o(option);
            initStyleOption(&o, index);
            // Saved and restored around the callback, since it may leave the pen changed, as
            // DrawTransitionCell does. If the callback answers false, the standard drawing
            // follows.
            painter->save();
            const bool drawn = m_view->Painter()(painter, o, index.row() + 1, index.column() + 1);
            painter->restore();
            if (drawn)
                return;
        }
        QStyledItemDelegate::paint(painter, option, index);
    }
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QStringList entries
            = m_view->choices ? m_view->choices(index.row() + 1, index.column() + 1) : QStringList();
        if (entries.isEmpty())
            return QStyledItemDelegate::createEditor(parent, option, index);
        auto* box = new QComboBox(parent);
        box->addItems(entries);
        return box;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        // The box is not editable, so a value missing from the entries leaves the first entry
        // selected.
        if (auto* box = qobject_cast<QComboBox*>(editor))
            box->setCurrentText(index.data(Qt::EditRole).toString());
        else
            QStyledItemDelegate::setEditorData(editor, index);
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        // Goes through the model's setData, so a picked entry reaches the committed callback just
        // like typed text.
        if (auto* box = qobject_cast<QComboBox*>(editor))
            model->setData(index, box->currentText(), Qt::EditRole);
        else
            QStyledItemDelegate::setModelData(editor, model, index);
    }

private:
    SlideshowListView* m_view;
};

} // namespace

SlideshowListView::SlideshowListView(SlideshowList& list, QWidget* parent)
        : QTableView(parent), m_list(list), m_model(new SlideshowListModel(list, this))
{
    // Must come before the connections to selectionModel() below, because setModel creates that
    // object.
    setModel(m_model);
    setItemDelegate(new ListDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::DoubleClicked);
    verticalHeader()->hide();
    setShowGrid(false);
    setWordWrap(true);
    ApplyColumns();
    // The model connected to rowsReset in its own constructor, so it runs first and has its new
    // rows by the time the selection is copied.
    connect(&list, &SlideshowList::rowsReset, this, [this] {
        ApplyColumns();
        FromList();
    });
    connect(&list, &SlideshowList::currentCellChanged, this, &SlideshowListView::FromList);
    connect(&list, &SlideshowList::selectionChanged, this, &SlideshowListView::FromList);
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, &SlideshowListView::ToList);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &SlideshowListView::ToList);
}

void SlideshowListView::ApplyColumns()
{
    for (int c = 1; c <= m_list.ColCount(); ++c) {
        setColumnHidden(c - 1, !m_list.Col(c).visible);
        setColumnWidth(c - 1, m_list.Col(c).width);
    }
}

// Copies the list's selection and current cell into the view. Selected rows are marked across all
// columns, and what the view had selected before is dropped.
void SlideshowListView::FromList()
{
    if (m_syncing)
        return;
    m_syncing = true;
    QItemSelection selection;
    for (int row : m_list.SelectedRows())
        selection.select(m_model->index(row - 1, 0), m_model->index(row - 1, m_model->columnCount() - 1));
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    if (m_list.CurRow() > 0) {
        // A current row with column 0 is shown at the first column: row 3, column 0 becomes index
        // (2, 0).
        const QModelIndex cur = m_model->index(m_list.CurRow() - 1, std::max(m_list.CurCol(), 1) - 1);
        // NoUpdate moves the current cell without disturbing the selection just made.
        selectionModel()->setCurrentIndex(cur, QItemSelectionModel::NoUpdate);
        scrollTo(cur);
    } else {
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    }
    m_syncing = false;
}

// Copies the view's current cell and selected rows into the list, marking every cell of each
// selected row.
void SlideshowListView::ToList()
{
    if (m_syncing)
        return;
    m_syncing = true;
    const QModelIndex cur = selectionModel()->currentIndex();
    const QModelIndexList rows = selectionModel()->selectedRows();
    // The list stays silent during the many small changes, and its listeners hear a single
    // selectionChanged at the end.
    QSignalBlocker block(&m_list);
    m_list.ClearSelection();
    if (cur.isValid())
        m_list.SetCurCell(cur.row() + 1, cur.column() + 1);
    else
        m_list.SetCurCell(0, 0);
    // Cleared a second time so that nothing SetCurCell may have selected remains beside the view's
    // rows.
    m_list.ClearSelection();
    for (const QModelIndex& i : rows) {
        for (int c = 1; c <= m_list.ColCount(); ++c)
            m_list.SetCellSelected(i.row() + 1, c, true);
    }
    block.unblock();
    // Sent while m_syncing is still true, so this view's own FromList ignores it and only other
    // listeners react.
    Q_EMIT m_list.selectionChanged();
    m_syncing = false;
}

void SlideshowListView::mouseReleaseEvent(QMouseEvent* event)
{
    // The base class goes first, so the selection has settled before listeners hear of the
    // release. Index (2, 1) is reported as row 3, column 2.
    QTableView::mouseReleaseEvent(event);
    const QModelIndex i = indexAt(event->position().toPoint());
    Q_EMIT cellMouseUp(event->button(), i.isValid() ? i.row() + 1 : 0, i.isValid() ? i.column() + 1 : 0);
}
