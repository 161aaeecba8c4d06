#pragma once

#include <QAbstractItemModel>

class FolderTree;
struct FolderNode;

// The folder tree as an item model for a tree view: one column, the nodes
// themselves behind the indexes (nothing is copied).
class FolderTreeModel final : public QAbstractItemModel {
    Q_OBJECT

public:
    enum Role {
        KeyRole = Qt::UserRole + 1,
        ImageRole, // the node's Image (1 indexed, 3 free)
        SelectedImageRole, // 2 indexed, 4 free
        ExpandedRole,
        DropHighlightRole,
    };

    explicit FolderTreeModel(FolderTree& tree, QObject* parent = nullptr);

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    QModelIndex IndexOf(const FolderNode* node) const;
    static FolderNode* NodeAt(const QModelIndex& index);

private:
    FolderTree& m_tree;
    bool m_resetting = false;
};
