/*
 * Keeps fixed-size records in a mapped scratch file and sorts and searches them in place. The
 * constructor opens the map and lays down the header, Append or GrowTo add records, Sort orders
 * them, and the Find methods then search by halving, which works only while the records stand in
 * the order of the comparison passed in. Record pointers lead straight into the map, so they hold
 * only until it moves. The count lives in memory and reaches the file when the index is freed.
 */
#include "WABSArrayIndex.h"

#include "PendingMessages.h"
#include "RecordBytes.h"
#include "WVersionMMF.h"

#include <QFile>

#include <cstring>
#include <vector>

#include <unistd.h>

WABSArrayIndex::WABSArrayIndex(const QString& fileName, bool keepFile, qint32 recordSize, qint32 expectedCount)
        : m_fileName(fileName), m_keepFile(keepFile), m_recordSize(recordSize), m_expectedCount(expectedCount)
{
    // Widened to 64 bits before multiplying so a large table can't overflow: 1000 records of 12
    // bytes ask for 13024 bytes. An expected count of 0 means unknown and starts at 2048.
    const qint64 initial
        = expectedCount != 0 ? static_cast<qint64>(recordSize) * expectedCount + 1024 : static_cast<qint64>(2048);
    m_map = std::make_unique<WVersionMMF>(fileName, 0x4000, initial);
    Reset();
}

WABSArrayIndex::~WABSArrayIndex()
{
    // The count goes into the header while the map still exists, and the map is released before
    // its file is unlinked.
    if (m_map) {
        if (char* p = m_map->WritablePointerAt(8, 4))
            sx::PutI32(p, m_count);
        m_map.reset();
    }
    if (!m_keepFile && !m_fileName.isEmpty())
        ::unlink(QFile::encodeName(m_fileName).constData());
}

qint32 WABSArrayIndex::Count() const
{
    return m_count;
}

void WABSArrayIndex::Reset()
{
    m_map->Reset();
    // These 8 bytes, count and record size, follow the map's own 8-byte header, so the first
    // record lands at offset 16.
    char head[8];
    sx::PutI32(head, 0);
    sx::PutI32(head + 4, m_recordSize);
    m_map->Append(head, 8);
    m_count = 0;
    m_sorted = false;
}

char* WABSArrayIndex::Record(qint32 index)
{
    if (!InRange(index))
        return nullptr;
    // With 12-byte records, record 3 starts at 16 + 2 * 12 = 40. The product is taken in 64 bits.
    return m_map->WritablePointerAt(FirstRecordOffset + static_cast<qint64>(index - 1) * m_recordSize, m_recordSize);
}

const char* WABSArrayIndex::Record(qint32 index) const
{
    if (!InRange(index))
        return nullptr;
    return m_map->PointerAt(FirstRecordOffset + static_cast<qint64>(index - 1) * m_recordSize, m_recordSize);
}

void WABSArrayIndex::SetRecord(qint32 index, const void* data)
{
    if (char* p = Record(index)) {
        std::memmove(p, data, static_cast<size_t>(m_recordSize));
        m_sorted = false;
    }
}

// Returns the 1-based number of the new record, which equals the new count.
qint32 WABSArrayIndex::Append(const void* data)
{
    m_map->Append(data, m_recordSize);
    ++m_count;
    m_sorted = false;
    return m_count;
}

void WABSArrayIndex::GrowTo(qint32 n)
{
    if (n <= m_count)
        return;
    m_map->AppendZeros(static_cast<qint64>(n - m_count) * m_recordSize);
    m_count = n;
}

// Any one of several equal records may be returned, and 0 means no match. The comparison gets the
// record first, the key second and a null context, so it must manage without one.
qint32 WABSArrayIndex::Find(Comparison compare, const void* key) const
{
    qint32 lo = 1;
    qint32 hi = m_count;
    while (hi >= lo) {
        const qint32 mid = lo + (hi - lo) / 2;
        const int c = compare(Record(mid), key, nullptr);
        if (c == 0)
            return mid;
        if (c < 0)
            lo = mid + 1;
        else
            hi = mid - 1;
    }
    return 0;
}

qint32 WABSArrayIndex::FindFirst(Comparison compare, const void* key) const
{
    qint32 n = Find(compare, key);
    if (n <= 0)
        return n;
    // Equal records are neighbours in a sorted table, so walking back from the hit reaches the
    // first. With keys 5, 7, 7, 7, 9 and key 7, Find hits 3, the walk stops at 1 and the result is
    // 2.
    while (n > 0 && compare(Record(n), key, nullptr) == 0)
        --n;
    return n + 1;
}

// Without a match the result is the first record greater than the key. For records 10, 20, 30, key
// 25 gives 3, and key 35 also gives 3; an empty table gives 0.
qint32 WABSArrayIndex::FindNearest(Comparison compare, const void* key, bool& found) const
{
    found = false;
    qint32 lo = 1;
    qint32 hi = m_count;
    while (hi >= lo) {
        const qint32 mid = lo + (hi - lo) / 2;
        const int c = compare(Record(mid), key, nullptr);
        if (c == 0) {
            found = true;
            return mid;
        }
        if (c < 0)
            lo = mid + 1;
        else
            hi = mid - 1;
    }
    // A key after every record yields Count, not Count + 1.
    return lo < m_count ? lo : m_count;
}

void WABSArrayIndex::CountStep()
{
    if (++m_steps % 25 == 0)
        sx::LetPendingMessagesRun();
}

void WABSArrayIndex::Sort(Comparison compare, void* context)
{
    // Messages run during a sort may ask for the same sort again; m_sorting makes that inner call
    // return at once.
    if (!m_map || m_count < 1 || m_sorted || m_sorting)
        return;
    m_sorting = true;
    std::vector<char> pivot(static_cast<size_t>(m_recordSize));
    std::vector<char> spare(static_cast<size_t>(m_recordSize));
    m_steps = 0;
    try {
        sx::LetPendingMessagesRun();
        // Both buffers are shared by the whole recursion. This works because a range is done with
        // its pivot before it sorts a part of itself.
        SortRange(1, m_count, compare, context, pivot.data(), spare.data());
    } catch (...) {
        // Without clearing the flag here, later calls would take the sort as still running and
        // return unsorted.
        m_sorting = false;
        throw;
    }
    m_sorted = true;
    m_sorting = false;
}

void WABSArrayIndex::SortRange(qint32 lo, qint32 hi, Comparison compare, void* context, char* pivot, char* spare)
{
    const size_t size = static_cast<size_t>(m_recordSize);
    // Records are fetched afresh after every step: a pending message may have
    // moved the map.
    auto rec = [this](qint32 i) { return Record(i); };
    auto swap = [&](qint32 a, qint32 b) {
        std::memcpy(spare, rec(a), size);
        std::memcpy(rec(a), rec(b), size);
        std::memcpy(rec(b), spare, size);
    };

    while (lo < hi) {
        CountStep();
        if (hi - lo < 10) {
            // Insertion sort; equal records keep their order.
            for (qint32 next = lo + 1; next <= hi; ++next) {
                std::memcpy(spare, rec(next), size);
                qint32 k = next - 1;
                while (k >= lo && compare(rec(k), spare, context) > 0) {
                    std::memcpy(rec(k + 1), rec(k), size);
                    --k;
                }
                std::memcpy(rec(k + 1), spare, size);
            }
            return;
        }
        // The middle record is the pivot, which keeps input that is already in order from
        // splitting badly. It is parked at lo while the rest is partitioned.
        const qint32 m = lo + (hi - lo) / 2;
        std::memcpy(pivot, rec(m), size);
        swap(m, lo);
        qint32 i = lo + 1;
        qint32 j = hi;
        for (;;) {
            // Both scans stop on records equal to the pivot and are bounded by i and j, so even an
            // inconsistent comparison can't lead them out of the range.
            while (i < j && compare(pivot, rec(i), context) > 0)
                ++i;
            while (j >= i && compare(rec(j), pivot, context) > 0)
                --j;
            if (i >= j)
                break;
            swap(i, j);
            ++i;
            --j;
        }
        // Here j is the last place not greater than the pivot, or lo itself when there is none;
        // memmove allows for that overlap.
        std::memmove(rec(lo), rec(j), size);
        std::memcpy(rec(j), pivot, size);
        const qint32 p = j;
        // Recursing into the shorter part and looping on the longer keeps the recursion depth
        // logarithmic, even with bad pivots.
        if (p - lo < hi - p) {
            SortRange(lo, p - 1, compare, context, pivot, spare);
            lo = p + 1;
        } else {
            SortRange(p + 1, hi, compare, context, pivot, spare);
            hi = p - 1;
        }
    }
}
