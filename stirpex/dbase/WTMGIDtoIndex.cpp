/*
 * Maps ids to positions: Add collects pairs, Sort orders them by id, and a binary search, valid
 * only once sorted, finds them.
 */
#include "WTMGIDtoIndex.h"

#include <algorithm>

void WTMGIDtoIndex::Add(qint32 id, qint32 position)
{
    m_entries.push_back({id, position});
}

void WTMGIDtoIndex::Sort()
{
    // Stability keeps equal ids in the order they were added, so a search yields the earliest: ids
    // 7, 3, 7 at positions 1, 2, 3 sort to 3, 7, 7 and PositionOfId(7) gives 1.
    std::stable_sort(m_entries.begin(), m_entries.end(), [](const Entry& a, const Entry& b) { return a.id < b.id; });
}

void WTMGIDtoIndex::Clear()
{
    m_entries.clear();
}

qint32 WTMGIDtoIndex::Find(qint32 id) const
{
    return FindFirst(id);
}

qint32 WTMGIDtoIndex::FindFirst(qint32 id) const
{
    const auto it = std::lower_bound(
        m_entries.begin(), m_entries.end(), id, [](const Entry& e, qint32 key) { return e.id < key; });
    if (it == m_entries.end() || it->id != id)
        return 0;
    return static_cast<qint32>(it - m_entries.begin()) + 1;
}

qint32 WTMGIDtoIndex::PositionAt(qint32 place) const
{
    if (place < 1 || place > Count())
        return 0;
    return m_entries[static_cast<size_t>(place - 1)].position;
}

qint32 WTMGIDtoIndex::IdAt(qint32 place) const
{
    if (place < 1 || place > Count())
        return 0;
    return m_entries[static_cast<size_t>(place - 1)].id;
}

qint32 WTMGIDtoIndex::PositionOfId(qint32 id) const
{
    // An absent id gives place 0, which PositionAt turns into position 0.
    return PositionAt(Find(id));
}
