/*
 * Finds entries from iterator records: the record holds an individual number, and that number
 * selects the entry.
 */
#include "WAttribArray.h"

#include "RecordBytes.h"

WAttribArray::WAttribArray(qint32 entrySize, qint32 individualCount)
        : WABSArrayIndex(QString(), false, entrySize, individualCount)
{
    // Grown at once because Store writes by individual number.
    GrowTo(individualCount);
}

qint32 WAttribArray::NumberOf(const void* iteratorRecord)
{
    return iteratorRecord ? sx::GetI32(iteratorRecord) : 0;
}

const char* WAttribArray::EntryOf(const void* iteratorRecord) const
{
    return Record(NumberOf(iteratorRecord));
}
