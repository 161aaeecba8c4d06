/*
 * Presents the folder tree to Qt views by storing node pointers in the model indexes and reading
 * each value from the node on request. A structural change becomes a full model reset: it opens on
 * structureAboutToChange and closes on structureChanged, and the node pointers held in older
 * indexes must not be used after it. A change to one node becomes dataChanged for its index. The
 * tree is held by reference and must outlive any use of the model.
 */
#include "FolderTreeModel.h"

#include "FolderTree.h"

#include <QColor>

FolderTreeModel::FolderTreeModel(FolderTree& tree, QObject* parent)
    : QAbstractItemModel(parent)
    , m_tree(tree)
{
    connect(&tree, &FolderTree::structureAboutToChange, this, [this] {
        if (!m_resetting) {
            m_resetting = true;
            beginResetModel();
        }
    });
    connect(&tree, &FolderTree::structureChanged, this, [this] {
        // A batch with only NodeChanged calls sends structureChanged without the earlier signal,
        // so the reset is opened here to keep begin and end paired.
        if (!m_resetting)
            beginResetModel();
        m_resetting = false;
        endResetModel();
    });
    connect(&tree, &FolderTree::nodeChanged, this, [this](FolderNode* node) {
        const QModelIndex i = IndexOf(node);
        if (i.isValid())
            Q_EMIT dataChanged(i, i);
    });
}

FolderNode* FolderTreeModel::NodeAt(const QModelIndex& index)
{
    return index.isValid() ? static_cast<FolderNode*>(index.internalPointer()) : nullptr;
}

QModelIndex FolderTreeModel::IndexOf(const FolderNode* node) const
{
    // No index is given out during a reset, when rows may be half changed.
    if (!node || m_resetting)
        return {};
    const int row = m_tree.IndexInParent(node);
    return row < 0 ? QModelIndex() : createIndex(row, 0, const_cast<FolderNode*>(node));
}

QModelIndex FolderTreeModel::index(int row, int column, const QModelIndex& parent) const
{
    if (column != 0 || row < 0)
        return {};
    const FolderNode* p = NodeAt(parent);
    const std::vector<FolderNode*>& children = p ? p->Children : m_tree.Roots();
    if (row >= static_cast<int>(children.size()))
        return {};
    return createIndex(row, 0, children[static_cast<size_t>(row)]);
}

QModelIndex FolderTreeModel::parent(const QModelIndex& child) const
{
    const FolderNode* node = NodeAt(child);
    // A top-level node has a null Parent, for which IndexOf returns the invalid index, Qt's sign
    // for the root.
    return node ? IndexOf(node->Parent) : QModelIndex();
}

int FolderTreeModel::rowCount(const QModelIndex& parent) const
{
    // By Qt's convention only column 0 has children.
    if (parent.column() > 0)
        return 0;
    const FolderNode* p = NodeAt(parent);
    return static_cast<int>(p ? p->Children.size() : m_tree.Roots().size());
}

int FolderTreeModel::columnCount(const QModelIndex&) const { return 1; }

QVariant FolderTreeModel::data(const QModelIndex& index, int role) const
{
    const FolderNode* node = NodeAt(index);
    if (!node)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return node->Text;
    case Qt::CheckStateRole:
        return node->Checked ? Qt::Checked : Qt::Unchecked;
    case Qt::ForegroundRole:
        return node->DeleteHighlight ? QVariant(QColor(Qt::white)) : QVariant();
    case Qt::BackgroundRole:
        // The delete colour wins when both highlights are set.
        return node->DeleteHighlight ? QVariant(QColor(210, 74, 74)) : node->DropHighlight ? QVariant(QColor(192, 207, 207)) : QVariant();
    case KeyRole:
        return node->Key;
    case ImageRole:
        return node->Image;
    case SelectedImageRole:
        return node->SelectedImage;
    case ExpandedRole:
        return node->Expanded;
    case DropHighlightRole:
        return node->DropHighlight;
    default:
        return {};
    }
}

Qt::ItemFlags FolderTreeModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsUserCheckable | Qt::ItemIsDropEnabled;
    // Read at each call, so a disabled tree yields items without ItemIsEnabled.
    if (m_tree.Enabled())
        f |= Qt::ItemIsEnabled;
    return f;
}
