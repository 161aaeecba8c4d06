#pragma once

#include "WABSArrayIndex.h"

// File offsets of records, numbered in the order they were added.
class WOffsetIndex : public WABSArrayIndex {
public:
    WOffsetIndex(const QString& fileName, qint32 expectedCount);

    qint32 AddOffset(quint32 offset);
    // Raises sx::ViewerError "Error: In valid index value = n" outside 1..Count.
    quint32 OffsetOf(qint32 number) const;
};
