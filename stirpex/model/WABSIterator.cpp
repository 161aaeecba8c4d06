/*
 * Moves a cursor over numbered records; a failed move resets it to 0, so Next() then starts at
 * record 1.
 */
#include "WABSIterator.h"

WABSIterator::WABSIterator(const QString& fileName, qint32 recordSize, qint32 expectedCount)
        : WABSArrayIndex(fileName, false, recordSize, expectedCount)
{
}

const char* WABSIterator::GoTo(qint32 index)
{
    const char* p = Record(index);
    m_position = p ? index : 0;
    return p;
}
