/*
 * Shows the rows that FolderGrid reports as visible in a QListView and passes the user's choices
 * back to it. The list model holds a snapshot of grid row numbers, so list lines and grid rows are
 * two numberings, translated by GridRow and LineOf, with grid row 0 for none. Refresh has to run
 * after the visible rows change, or the snapshot is stale. A new current index travels through
 * currentChanged into the grid and then to RowChosen; m_refreshing silences that path while the
 * view restores or clears the index itself.
 */
#include "FolderTreeView.h"

#include "FolderGrid.h"
#include "ViewerIcons.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

namespace {
// Height of a row whose heightPx is not positive.
constexpr int kItemRowHeight = 20;
}

class FolderTreeView::Model final : public QAbstractListModel {
public:
    explicit Model(FolderGrid& grid) : m_grid(grid) { }
    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : int(m_lines.size()); }
    QVariant data(const QModelIndex& index, int role) const override
    {
        // A line outside the snapshot maps to 0 and gets an empty answer before the grid is asked
        // for a row.
        const int row = GridRow(index.row());
        if (row <= 0)
            return {};
        if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
            return m_grid.Row(row).main;
        if (role == Qt::UserRole)
            return row;
        return {};
    }
    // Both directions of the mapping are rebuilt between the reset signals, so the view sees them
    // change together. A reset makes the view forget its current index, which is why Refresh sets
    // it again.
    void Reset()
    {
        beginResetModel();
        m_lines = m_grid.VisibleRows();
        m_lineOf.clear();
        for (int i = 0; i < m_lines.size(); ++i)
            m_lineOf.insert(m_lines[i], i);
        endResetModel();
    }
    int GridRow(int line) const { return line >= 0 && line < m_lines.size() ? m_lines[line] : 0; }
    int LineOf(int row) const { return m_lineOf.value(row, -1); }
    FolderGrid& m_grid;

private:
    QList<int> m_lines;
    QHash<int, int> m_lineOf;
};

class FolderTreeView::Delegate final : public QStyledItemDelegate {
public:
    Delegate(FolderGrid& grid, QObject* parent) : QStyledItemDelegate(parent), m_grid(grid) { }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const int row = index.data(Qt::UserRole).toInt();
        const int h = m_grid.Row(row).heightPx > 0 ? m_grid.Row(row).heightPx : kItemRowHeight;
        return QSize(option.rect.width(), h);
    }
    // Lays the row out from the left: indent plus 4, expander, gap of 2, icon, gap of 6, then the
    // title up to the right edge. A negative indent counts as 0, and a row too narrow for its
    // title gets a text width of 0.
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const int row = index.data(Qt::UserRole).toInt();
        const FolderGridRow& r = m_grid.Row(row);
        const QRect rect = option.rect;
        const bool selected = option.state & QStyle::State_Selected;
        p->save();
        p->fillRect(rect, selected ? QColor(70, 70, 70) : QColor(0, 0, 0));
        const int indent = std::max(r.indent, 0);
        const int iconTop = rect.top() + (rect.height() - ViewerIcons::kListIconSize) / 2;
        int x = rect.left() + indent + 4;
        p->drawPixmap(x, iconTop, ViewerIcons::ListIcon(r.expander));
        x += ViewerIcons::kListIconSize + 2;
        p->drawPixmap(x, iconTop, ViewerIcons::ListIcon(r.icon));
        x += ViewerIcons::kListIconSize + 6;
        QFont font = option.font;
        if (r.IsFolder())
            font.setPointSize(12);
        p->setFont(font);
        p->setPen(Qt::white);
        const QRect textRect(x, rect.top(), std::max(rect.right() - x - 2, 0), rect.height());
        const QString text = QFontMetrics(font).elidedText(r.main, Qt::ElideRight, textRect.width());
        p->drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, text);
        p->restore();
    }

private:
    FolderGrid& m_grid;
};

FolderTreeView::FolderTreeView(FolderGrid& grid, QWidget* parent)
        : QListView(parent), m_grid(grid), m_model(new Model(grid))
{
    m_model->setParent(this);
    setModel(m_model);
    setItemDelegate(new Delegate(grid, this));
    // Rows differ in height, so the view has to ask sizeHint for each one.
    setUniformItemSizes(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    QPalette pal = palette();
    pal.setColor(QPalette::Base, Qt::black);
    pal.setColor(QPalette::Text, Qt::white);
    setPalette(pal);
    // setModel installs a new selection model, so this connection has to come after it.
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
        if (m_refreshing || !current.isValid())
            return;
        m_grid.SetCurrentRow(m_model->GridRow(current.row()));
        if (RowChosen)
            RowChosen(m_grid.CurrentRow());
    });
}

// The current row and the scroll value are read before the reset loses them. If the row is no
// longer shown, no index is set and the grid keeps its current row. The scroll value goes back
// last, because setting the current index can itself scroll.
void FolderTreeView::Refresh()
{
    const int current = m_grid.CurrentRow();
    const int scroll = verticalScrollBar() ? verticalScrollBar()->value() : 0;
    m_refreshing = true;
    m_model->Reset();
    const int line = m_model->LineOf(current);
    if (line >= 0)
        selectionModel()->setCurrentIndex(m_model->index(line), QItemSelectionModel::ClearAndSelect);
    m_refreshing = false;
    verticalScrollBar()->setValue(scroll);
}

int FolderTreeView::GridRowAt(const QPoint& pos) const
{
    const QModelIndex index = indexAt(pos);
    return index.isValid() ? m_model->GridRow(index.row()) : 0;
}

int FolderTreeView::LineOf(int gridRow) const
{
    return m_model->LineOf(gridRow);
}

void FolderTreeView::SetCurrentGridRow(int gridRow)
{
    const int line = m_model->LineOf(gridRow);
    if (line < 0)
        return;
    const QModelIndex index = m_model->index(line);
    scrollTo(index);
    // currentChanged stays silent for an index that is already current, so the grid and the
    // handler are called directly here.
    if (currentIndex() == index) {
        // Chosen again: the window decides whether it shows the row anew.
        m_grid.SetCurrentRow(gridRow);
        if (RowChosen)
            RowChosen(gridRow);
        return;
    }
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
}

void FolderTreeView::ScrollToGridRow(int gridRow)
{
    const int line = m_model->LineOf(gridRow);
    if (line >= 0)
        scrollTo(m_model->index(line));
}

// The base call can run RowChosen, whose handler may change the list; the row is therefore fixed
// beforehand, while the index for x is looked up afresh.
void FolderTreeView::mousePressEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    const int row = GridRowAt(pos);
    QListView::mousePressEvent(event);
    if (row > 0 && RowPressed) {
        const QModelIndex index = indexAt(pos);
        const int x = pos.x() - visualRect(index).left();
        RowPressed(row, x);
    }
}

void FolderTreeView::mouseDoubleClickEvent(QMouseEvent* event)
{
    const int row = GridRowAt(event->position().toPoint());
    if (row > 0 && RowDoubleClicked)
        RowDoubleClicked(row);
}

void FolderTreeView::keyPressEvent(QKeyEvent* event)
{
    // Right is passed on as 39 and left as 37. If the handler answers false, the key goes on to
    // QListView.
    const int row = m_grid.CurrentRow();
    if (row > 0 && RowKey && (event->key() == Qt::Key_Right || event->key() == Qt::Key_Left)
        && RowKey(row, event->key() == Qt::Key_Right ? 39 : 37)) {
        event->accept();
        return;
    }
    QListView::keyPressEvent(event);
}

void FolderTreeView::focusInEvent(QFocusEvent* event)
{
    // Taking the focus chooses no row of its own: nothing is shown until the
    // user chooses one.
    m_refreshing = true;
    QListView::focusInEvent(event);
    // On gaining focus without a current index, the base class picks one itself; it is cleared
    // again while the grid has no row.
    if (m_grid.CurrentRow() == 0)
        selectionModel()->clearCurrentIndex();
    m_refreshing = false;
}
