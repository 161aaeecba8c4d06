#pragma once

#include "WAttribArray.h"

// Text values folded to upper-case letters without accents, at most 47
// characters, compared character by character.
class WAttribStrArray final : public WAttribArray {
public:
    static constexpr int MaxChars = 47;

    explicit WAttribStrArray(qint32 individualCount);
    void Store(qint32 individual, WAttrib& attribute) override;
    Comparison EntryComparison() const override;
    QString TextOf(qint32 individual) const;
};
