/*
 * Presents the item list to Qt views, translating between Qt's rows and columns, counted from 0,
 * and the list's, counted from 1. Cells are read from the list on request, while m_rowCount
 * changes only between the begin and end calls made for the list's signals. Rows gathered in a
 * batch therefore stay hidden until it is announced. The list and the thumbnails are held by
 * reference and must outlive the model.
 */
#include "ItemListModel.h"

#include "ItemList.h"
#include "RowThumbnails.h"

#include <QFont>
#include <QSize>

ItemListModel::ItemListModel(ItemList& list, const RowThumbnails& thumbnails, QObject* parent)
    : QAbstractTableModel(parent)
    , m_list(list)
    , m_thumbnails(thumbnails)
    , m_rowCount(list.RowCount())
{
    connect(&list, &ItemList::rowsReset, this, [this] {
        beginResetModel();
        m_rowCount = m_list.RowCount();
        endResetModel();
    });
    connect(&list, &ItemList::rowsAppended, this, [this](int, int last) {
        // A model built during a batch has already counted these rows; inserting them again would
        // double them for the views.
        if (last <= m_rowCount)
            return;
        // The inserted range starts at the known count: with 10 known rows and last 13, Qt's rows
        // 10 to 12 are inserted.
        beginInsertRows(QModelIndex(), m_rowCount, last - 1);
        m_rowCount = last;
        endInsertRows();
    });
    connect(&list, &ItemList::rowChanged, this, [this](int row) {
        if (row >= 1 && row <= m_rowCount)
            Q_EMIT dataChanged(index(row - 1, 0), index(row - 1, ItemList::ColumnCount - 1));
    });
    connect(&list, &ItemList::columnsChanged, this,
        [this] { Q_EMIT headerDataChanged(Qt::Horizontal, 0, ItemList::ColumnCount - 1); });
}

// A valid parent is a cell, and cells of a flat table have no children.
int ItemListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_rowCount; }

int ItemListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ItemList::ColumnCount; }

QVariant ItemListModel::data(const QModelIndex& index, int role) const
{
    const int row = index.row() + 1;
    const int column = index.column() + 1;
    // Both counts matter: the list may already be shorter than announced, or longer, while a batch
    // is gathered.
    if (!index.isValid() || row > m_list.RowCount() || row > m_rowCount)
        return {};
    const ItemList::Row& r = m_list.RowAt(row);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: // an editor opens holding the text it edits
        return column == ItemList::colThumb ? QVariant() : QVariant(r.cells[static_cast<size_t>(column - 1)]);
    case Qt::DecorationRole:
        if (column == ItemList::colThumb && r.tag != -1)
            return m_thumbnails.Picture(r.tag);
        return {};
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(ItemList::Columns()[static_cast<size_t>(column - 1)].alignment | Qt::AlignVCenter);
    case Qt::FontRole:
        if (column == ItemList::colTitle && r.titleFontSize > 0) {
            QFont f;
            f.setPointSize(r.titleFontSize);
            return f;
        }
        return {};
    case Qt::SizeHintRole:
        return QSize(-1, r.height);
    case RowTagRole:
        return r.tag;
    case SelectedRole:
        return r.selected;
    default:
        return {};
    }
}

QVariant ItemListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= ItemList::ColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    const ItemList::ColumnDef& c = ItemList::Columns()[static_cast<size_t>(section)];
    switch (role) {
    case Qt::DisplayRole:
        return c.header;
    case ColumnKeyRole:
        return c.key;
    case ColumnVisibleRole:
        return m_list.ColumnVisible(section + 1);
    case Qt::SizeHintRole:
        // Columns with width -1 give no hint, which leaves the size to the view.
        return c.width > 0 ? QVariant(QSize(c.width, -1)) : QVariant();
    default:
        return {};
    }
}
