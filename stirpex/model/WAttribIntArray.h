/*
 * Declares the array of integers behind columns whose sort kind is IntegerSort.
 */
#pragma once

#include "WAttribArray.h"

// Integer values.
class WAttribIntArray final : public WAttribArray {
public:
    explicit WAttribIntArray(qint32 individualCount);
    void Store(qint32 individual, WAttrib& attribute) override;
    Comparison EntryComparison() const override;
};
