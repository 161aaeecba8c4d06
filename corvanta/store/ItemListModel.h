#pragma once

#include <QAbstractTableModel>

class ItemList;
class RowThumbnails;

// The item list as a table model for a grid view: the rows and cells of the
// list itself (nothing is copied); the thumbnail column shows the row's
// small thumbnail, decoded when first painted.
class ItemListModel final : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Role {
        RowTagRole = Qt::UserRole + 1,
        ColumnKeyRole,
        ColumnVisibleRole, // header data
        SelectedRole,
    };

    ItemListModel(ItemList& list, const RowThumbnails& thumbnails, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    ItemList& m_list;
    const RowThumbnails& m_thumbnails;
    // The rows the views have been told of; the list may run ahead while a
    // batch is gathered.
    int m_rowCount = 0;
};
