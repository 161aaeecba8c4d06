/*
 * Feeds a table view with people in the order of a sorted iterator. The view asks data(), which
 * passes a 1-based row to CellText; IndividualAt turns that row into an individual number, and the
 * collection supplies the record. SetIterator must be called before any row has text, and it also
 * sets the mode that shapes the id, the name and a heading. Collection and iterator are only
 * pointed to, so both must outlive their use here.
 */
#include "FindGridModel.h"

#include "ModelTypes.h"
#include "WABSCollection.h"
#include "WABSIndividual.h"
#include "WColSortIterator.h"

namespace sx {

FindGridModel::FindGridModel(WABSCollection* collection, QObject* parent)
        : QAbstractTableModel(parent), m_collection(collection)
{
}

void FindGridModel::SetIterator(WColSortIterator* iterator, FindMode mode)
{
    // Order, cell texts and a heading all change together, so the whole model is reset instead of
    // single rows being reported.
    beginResetModel();
    m_iterator = iterator;
    m_mode = mode;
    endResetModel();
}

qint32 FindGridModel::IndividualAt(qint32 row) const
{
    if (!m_iterator || row < 1 || row > m_iterator->Count())
        return 0;
    return m_iterator->RecordAt(row);
}

QString FindGridModel::CellText(qint32 row, int column) const
{
    const qint32 n = IndividualAt(row);
    // The record is fetched anew for each cell and freed on return.
    std::unique_ptr<WABSIndividual> ind = n > 0 && m_collection ? m_collection->Individual(n) : nullptr;
    if (!ind)
        return {};
    switch (column) {
    case 0:
        return QString::number(n);
    case 1:
        return m_mode == FindMode::Custom ? ind->RefText() : ind->IdText();
    case 2: {
        const QString given = ind->GivenNames();
        const QString surname = ind->Surname();
        // Surname mode gives "Hartley, Thomas", the others "Thomas Hartley". Without given names
        // the others show the surname alone.
        if (m_mode == FindMode::Surname)
            return surname + QStringLiteral(", ") + given;
        return given.isEmpty() ? surname : given + QLatin1Char(' ') + surname;
    }
    case 3: {
        const QString birth = ind->EventDateText(BirthEvent);
        if (!birth.isEmpty())
            return birth;
        const QString christening = ind->EventDateText(ChristeningEvent);
        return christening.isEmpty() ? QString() : QLatin1Char('[') + christening + QLatin1Char(']');
    }
    default:
        return {};
    }
}

int FindGridModel::rowCount(const QModelIndex& parent) const
{
    // The row count comes from the collection, not the iterator, so it stays the same whichever
    // iterator is set.
    return parent.isValid() || !m_collection ? 0 : m_collection->PositionCount();
}

int FindGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 4;
}

QVariant FindGridModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid())
        return {};
    // Model rows start at 0 and iterator rows at 1.
    return CellText(index.row() + 1, index.column());
}

QVariant FindGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case 0:
        return QStringLiteral("Index");
    case 1:
        if (m_mode == FindMode::Custom)
            return QStringLiteral("User ID");
        return m_collection && m_collection->FileKind() == GedcomFile ? QStringLiteral("REF") : QStringLiteral("RIN");
    case 2:
        return QStringLiteral("Name");
    case 3:
        return QStringLiteral("Birth/[Chr]");
    default:
        return {};
    }
}

} // namespace sx
