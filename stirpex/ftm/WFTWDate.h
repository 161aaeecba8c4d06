#pragma once

#include "WDate.h"

// A Raredo Tree Maker date: a 32-bit value read big-endian, with a second
// value for the end of a range.
class WFTWDate final : public WDate {
public:
    WFTWDate(quint32 first, quint32 second);
};
