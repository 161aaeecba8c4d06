#pragma once

#include "WABSArrayIndex.h"

class WAttrib;

// The values of one column, one entry per individual number, computed once
// per sort so that comparisons read memory only. A comparison takes two
// iterator records (individual numbers) with the array as its context.
class WAttribArray : public WABSArrayIndex {
public:
    WAttribArray(qint32 entrySize, qint32 individualCount);

    virtual void Store(qint32 individual, WAttrib& attribute) = 0;
    virtual Comparison EntryComparison() const = 0;

    // The entry of the individual number held in an iterator record.
    const char* EntryOf(const void* iteratorRecord) const;
    static qint32 NumberOf(const void* iteratorRecord);
};
