#pragma once

#include "FinderSearch.h"

#include <QAbstractTableModel>

class WABSCollection;
class WColSortIterator;

namespace sx {

// The rows of Find Individual's grid, read from the collection as they are
// drawn: index, id (custom id in the custom mode), name and birth (or
// christening in "[" "]"). Rows past the iterator's count stay empty.
class FindGridModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    FindGridModel(WABSCollection* collection, QObject* parent);

    void SetIterator(WColSortIterator* iterator, FindMode mode);
    WColSortIterator* Iterator() const { return m_iterator; }
    // The individual at a 1-based row, 0 past the iterator's end.
    qint32 IndividualAt(qint32 row) const;
    QString CellText(qint32 row, int column) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    WABSCollection* m_collection;
    WColSortIterator* m_iterator = nullptr;
    FindMode m_mode = FindMode::Surname;
};

} // namespace sx
