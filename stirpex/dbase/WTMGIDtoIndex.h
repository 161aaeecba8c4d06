#pragma once

#include <QtGlobal>

#include <vector>

// Pairs of (id, live position) of a table, sorted by id so that records can
// be found by their id field. Several records may share one id; after Sort
// they keep their table order among themselves, so an owner's rows are
// walked in the order they were written. Places are 1-based.
class WTMGIDtoIndex final {
public:
    void Add(qint32 id, qint32 position);
    void Sort();
    void Clear();
    qint32 Count() const { return static_cast<qint32>(m_entries.size()); }
    // A place whose id matches (the first of them), 0 when none.
    qint32 Find(qint32 id) const;
    qint32 FindFirst(qint32 id) const;
    // 0 for a place out of range.
    qint32 PositionAt(qint32 place) const;
    qint32 IdAt(qint32 place) const;
    qint32 PositionOfId(qint32 id) const;

private:
    struct Entry {
        qint32 id;
        qint32 position;
    };
    std::vector<Entry> m_entries;
};
