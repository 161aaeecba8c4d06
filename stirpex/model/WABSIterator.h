#pragma once

#include "WABSArrayIndex.h"

// An index with a current position (0 = none).
class WABSIterator : public WABSArrayIndex {
public:
    WABSIterator(const QString& fileName, qint32 recordSize, qint32 expectedCount);

    // The record at i, which becomes the position; none (position 0) when
    // there is no such record.
    virtual const char* GoTo(qint32 index);
    const char* First() { return GoTo(1); }
    const char* Next() { return GoTo(m_position + 1); }
    const char* Previous() { return GoTo(m_position - 1); }
    const char* Last() { return GoTo(Count()); }
    qint32 Position() const { return m_position; }

protected:
    qint32 m_position = 0;
};
