/*
 * Walks a list of individual numbers with a position that runs from 1 to Count, 0 meaning no
 * current record. The moves read through the virtual RecordAt, so they follow a derived class's
 * order.
 */
#include "WCollectionIterator.h"

#include "RecordBytes.h"

WCollectionIterator::WCollectionIterator(const QString& fileName, WABSCollection* collection, qint32 expectedCount)
        : WABSIterator(fileName, 4, expectedCount), m_collection(collection)
{
}

void WCollectionIterator::EnsureFilled()
{
    if (m_filled)
        return;
    // Set before the call, so a Fill that asks for the count or a record does not start another
    // Fill.
    m_filled = true;
    Fill();
}

qint32 WCollectionIterator::StoredAt(qint32 index) const
{
    const char* p = Record(index);
    return p ? sx::GetI32(p) : 0;
}

qint32 WCollectionIterator::RecordAt(qint32 index)
{
    EnsureFilled();
    return StoredAt(index);
}

qint32 WCollectionIterator::FirstRecord()
{
    EnsureFilled();
    m_position = Count() >= 1 ? 1 : 0;
    return m_position ? RecordAt(m_position) : 0;
}

qint32 WCollectionIterator::NextRecord()
{
    EnsureFilled();
    if (m_position + 1 > Count()) {
        // Position 0 makes the next NextRecord start again at the first record.
        m_position = 0;
        return 0;
    }
    ++m_position;
    return RecordAt(m_position);
}

qint32 WCollectionIterator::PreviousRecord()
{
    EnsureFilled();
    if (m_position - 1 < 1) {
        m_position = 0;
        return 0;
    }
    --m_position;
    return RecordAt(m_position);
}

qint32 WCollectionIterator::LastRecord()
{
    EnsureFilled();
    m_position = Count();
    return m_position ? RecordAt(m_position) : 0;
}
