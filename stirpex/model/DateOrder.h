#pragma once

#include "WDate.h"

#include <algorithm>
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

// The order spouse families and children are shown in: the selection sort
// above for lists of up to kSelectionSortLimit entries; a longer list (a
// reader's record of hundreds of marriages) is merged in the same sense,
// dated entries first and each before the ones it compares earlier than,
// in time that grows with n log n instead of n squared.
constexpr size_t kSelectionSortLimit = 512;
inline void SortByDate(std::vector<std::pair<qint32, const WDate*>>& entries)
{
    if (entries.size() <= kSelectionSortLimit) {
        SelectionSortByDate(entries);
        return;
    }
    using Entry = std::pair<qint32, const WDate*>;
    const auto before = [](const Entry& a, const Entry& b) {
        return a.second && (!b.second || a.second->CompareTo(b.second) < 0);
    };
    // A merge takes the right one first only when it is strictly before, so
    // entries that tie keep their order and any comparison ends.
    std::vector<Entry> spare(entries.size());
    for (size_t width = 1; width < entries.size(); width *= 2) {
        for (size_t lo = 0; lo < entries.size(); lo += 2 * width) {
            const size_t mid = std::min(lo + width, entries.size());
            const size_t hi = std::min(lo + 2 * width, entries.size());
            size_t i = lo;
            size_t j = mid;
            size_t k = lo;
            while (i < mid && j < hi)
                spare[k++] = before(entries[j], entries[i]) ? entries[j++] : entries[i++];
            while (i < mid)
                spare[k++] = entries[i++];
            while (j < hi)
                spare[k++] = entries[j++];
        }
        entries.swap(spare);
    }
}

} // namespace sx
