/*
 * Declares the per-individual store of ages as numbers and marks, with Store filling it and AgeOf
 * reading it back.
 */
#pragma once

#include "WAttribArray.h"

// Ages read from their texts ("34", "~34", "~71?", "[~80]"): valid,
// approximate ("~"), years, unknown end ("?").
class WAttribAgeArray final : public WAttribArray {
public:
    // A default Age has valid false and years 0, so years alone cannot tell age 0 from none.
    struct Age {
        bool valid = false;
        bool approximate = false;
        qint32 years = 0;
        bool unknown = false;
    };

    explicit WAttribAgeArray(qint32 individualCount);
    void Store(qint32 individual, WAttrib& attribute) override;
    Comparison EntryComparison() const override;
    Age AgeOf(qint32 individual) const;
    static Age FromText(const QString& text);
};
