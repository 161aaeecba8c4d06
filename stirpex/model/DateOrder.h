#pragma once

#include "WDate.h"

#include <utility>
#include <vector>

namespace sx {

// Selection sort of numbers by their dates (none for a missing date): an
// entry moves forward past every dated entry that is earlier, so undated
// entries end up after the dated ones. Date comparison is not a strict weak
// order (qualifiers tie), so the standard sorts cannot be used on it.
inline void SelectionSortByDate(std::vector<std::pair<qint32, const WDate*>>& entries)
{
    const size_t n = entries.size();
    for (size_t s = 0; s + 1 < n; ++s) {
        const WDate* d = entries[s].second;
        for (size_t t = s + 1; t < n; ++t) {
            const WDate* e = entries[t].second;
            if (!d || (e && d->CompareTo(e) > 0)) {
                std::swap(entries[s], entries[t]);
                d = e;
            }
        }
    }
}

} // namespace sx
