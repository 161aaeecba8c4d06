/*
 * Declares the array of doubles behind columns whose sort kind is RealSort.
 */
#pragma once

#include "WAttribArray.h"

// Real values.
class WAttribFloatArray final : public WAttribArray {
public:
    explicit WAttribFloatArray(qint32 individualCount);
    void Store(qint32 individual, WAttrib& attribute) override;
    Comparison EntryComparison() const override;
};
