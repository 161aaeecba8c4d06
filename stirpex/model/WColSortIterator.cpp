/*
 * Lists a collection's individuals and sorts them by a column. Fill appends the individual numbers
 * in position order; SortBy then computes the column's values into an array chosen by sort kind,
 * and Sort orders the records with that array's comparison. The direction is applied when reading,
 * in RecordAt, so reversing the list moves no records.
 */
#include "WColSortIterator.h"

#include "PendingMessages.h"
#include "RecordBytes.h"
#include "WABSCollection.h"
#include "WAttrib.h"
#include "WAttribAgeArray.h"
#include "WAttribDateArray.h"
#include "WAttribFloatArray.h"
#include "WAttribID.h"
#include "WAttribIndex.h"
#include "WAttribIntArray.h"
#include "WAttribName.h"
#include "WAttribStrArray.h"
#include "WOptions.h"

WColSortIterator::WColSortIterator(const QString& fileName, WABSCollection* collection, qint32 expectedCount)
        : WCollectionIterator(fileName, collection, expectedCount),
          m_individualCount(collection ? collection->IndividualCount() : 0)
{
}

WColSortIterator::~WColSortIterator() = default;

qint32 WColSortIterator::Count() const
{
    // Filling on demand changes the object, hence the cast in this const method.
    const_cast<WColSortIterator*>(this)->EnsureFilled();
    return m_count;
}

void WColSortIterator::Fill()
{
    if (!m_collection)
        return;
    const qint32 n = m_collection->PositionCount();
    char rec[4];
    for (qint32 i = 1; i <= n; ++i) {
        sx::PutI32(rec, m_collection->RecordAtPosition(i));
        Append(rec);
    }
}

qint32 WColSortIterator::RecordAt(qint32 index)
{
    EnsureFilled();
    // With 5 records in descending order, index 1 reads stored record 5 and index 5 reads record
    // 1.
    if (!m_ascending)
        index = m_count - index + 1;
    return StoredAt(index);
}

void WColSortIterator::SortBy(WAttrib* attribute, bool toggle)
{
    if (!attribute)
        return;
    if (m_sorted && attribute->AttributeId() == m_sortedId) {
        if (toggle)
            m_ascending = !m_ascending;
        return;
    }
    // A new column chosen with toggle starts ascending; without toggle the direction is kept.
    if (toggle)
        m_ascending = true;
    EnsureFilled();
    m_sortedId = attribute->AttributeId();
    // Cleared before values are computed, so if Store throws, this column is not taken for sorted.
    m_sorted = false;
    m_array.reset();

    // Sized by individuals rather than by records, as entries are addressed by individual number.
    const qint32 individuals = m_individualCount;
    switch (attribute->SortKind()) {
    case WAttrib::TextSort:
        m_array = std::make_unique<WAttribStrArray>(individuals);
        break;
    case WAttrib::IntegerSort:
        m_array = std::make_unique<WAttribIntArray>(individuals);
        break;
    case WAttrib::DateSort:
        m_array = std::make_unique<WAttribDateArray>(individuals);
        break;
    case WAttrib::AgeSort:
        m_array = std::make_unique<WAttribAgeArray>(individuals);
        break;
    case WAttrib::RealSort:
        m_array = std::make_unique<WAttribFloatArray>(individuals);
        break;
    default:
        return;
    }
    for (qint32 i = 1; i <= m_count; ++i) {
        m_array->Store(StoredAt(i), *attribute);
        // Gives pending messages a turn after records 50, 100 and so on, as computing values can
        // take long.
        if (i % 50 == 0)
            sx::LetPendingMessagesRun();
    }
    Sort(m_array->EntryComparison(), m_array.get());
}

void WColSortIterator::SortByColumn(int attributeId)
{
    if (m_sorted)
        return;
    std::unique_ptr<WAttrib> attribute;
    switch (attributeId) {
    case 1:
        attribute = std::make_unique<WAttribIndex>(m_collection);
        break;
    case 2:
    case 48:
        attribute = std::make_unique<WAttribID>(m_collection, attributeId);
        break;
    case 6:
    case 7:
        attribute = std::make_unique<WAttribName>(m_collection, attributeId);
        break;
    default:
        return;
    }
    // Selects text order for ids where they are texts.
    attribute->Init(m_collection);
    // Names must be computed without prefix and suffix. The option matters during SortBy alone,
    // because the values are stored there, so it is put back afterwards on the normal and the
    // throwing path. It is kept as a string to restore exactly what was set.
    const QString preSuf = WOptions::GetString(WOpt::PreSuf);
    WOptions::SetBool(WOpt::PreSuf, false);
    try {
        SortBy(attribute.get(), false);
    } catch (...) {
        WOptions::SetString(WOpt::PreSuf, preSuf);
        throw;
    }
    WOptions::SetString(WOpt::PreSuf, preSuf);
}
