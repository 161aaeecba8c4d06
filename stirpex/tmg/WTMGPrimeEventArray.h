#pragma once

#include "WABSArrayIndex.h"

// Per person (by individual number): the first place of the person's events
// in the person order (-1 not yet looked at, 0 none), then the event
// positions of birth, christening, death, burial, LDS baptism, LDS endowment
// and LDS sealing to parents (0 none). Filled on first need.
class WTMGPrimeEventArray final : public WABSArrayIndex {
public:
    enum Field {
        FirstPlace = 0,
        Birth,
        Christening,
        Death,
        Burial,
        LdsBaptism,
        LdsEndowment,
        LdsSealingToParents,
        FieldCount
    };
    static constexpr qint32 RecordBytes = 32;

    // One record per person, each not yet looked at.
    explicit WTMGPrimeEventArray(qint32 people);

    qint32 Value(qint32 individual, Field field) const;
    void SetValue(qint32 individual, Field field, qint32 value);
    void Clear(qint32 individual);
};
