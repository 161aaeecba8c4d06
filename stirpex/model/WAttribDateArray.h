#pragma once

#include "WAttribArray.h"

// Date texts of at most 15 characters, compared as dates.
class WAttribDateArray final : public WAttribArray {
public:
    static constexpr int MaxChars = 15;

    explicit WAttribDateArray(qint32 individualCount);
    void Store(qint32 individual, WAttrib& attribute) override;
    Comparison EntryComparison() const override;
    QString TextOf(qint32 individual) const;
};
