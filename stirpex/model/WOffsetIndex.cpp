/*
 * Stores unsigned 32-bit offsets as four-byte records and returns their numbers. OffsetOf throws
 * for a missing number, because 0 could be a stored offset.
 */
#include "WOffsetIndex.h"

#include "RecordBytes.h"
#include "ViewerError.h"

WOffsetIndex::WOffsetIndex(const QString& fileName, qint32 expectedCount)
        : WABSArrayIndex(fileName, false, 4, expectedCount)
{
}

qint32 WOffsetIndex::AddOffset(quint32 offset)
{
    char rec[4];
    sx::PutU32(rec, offset);
    return Append(rec);
}

quint32 WOffsetIndex::OffsetOf(qint32 number) const
{
    const char* p = Record(number);
    if (!p)
        throw sx::ViewerError(sx::ViewerError::Kind::Index, sx::InvalidIndexText(number));
    return sx::GetU32(p);
}
