#pragma once

#include "WABSArrayIndex.h"

// An array of signed 32-bit values.
class WIntArray : public WABSArrayIndex {
public:
    WIntArray(const QString& fileName, qint32 n);

    qint32 AppendValue(qint32 value);
    virtual void SetValue(qint32 index, qint32 value);
    virtual qint32 Value(qint32 index) const;
    void Fill(qint32 value);
    // Sorts with the given routine, or ascending by value when none is given.
    void SortValues(Comparison compare, void* context);
};
