#pragma once

#include "WABSIndex.h"

#include <QString>

#include <memory>

class WVersionMMF;

// An array of fixed-size records in a scratch map, numbered from 1, with
// binary search and an in-place sort. Map layout: the 8-byte header, the
// record count (written when the index is freed), the record size, then
// record i at 16 + (i - 1) * RecordSize.
class WABSArrayIndex : public WABSIndex {
public:
    // Compares two records, or a record and a key; negative, zero or positive.
    using Comparison = int (*)(const void* a, const void* b, void* context);

    static constexpr qint64 FirstRecordOffset = 16;

    WABSArrayIndex(const QString& fileName, bool keepFile, qint32 recordSize, qint32 expectedCount);
    ~WABSArrayIndex() override;

    virtual qint32 Count() const;

    void Reset();
    bool InRange(qint32 index) const { return index >= 1 && index <= m_count; }
    char* Record(qint32 index);
    const char* Record(qint32 index) const;
    void SetRecord(qint32 index, const void* data);
    qint32 Append(const void* data);
    void GrowTo(qint32 n);
    void MarkSorted() { m_sorted = true; }
    bool IsSorted() const { return m_sorted; }
    bool IsSorting() const { return m_sorting; }
    qint32 RecordSize() const { return m_recordSize; }
    qint32 ExpectedCount() const { return m_expectedCount; }
    WVersionMMF* Map() const { return m_map.get(); }

    qint32 Find(Comparison compare, const void* key) const;
    qint32 FindFirst(Comparison compare, const void* key) const;
    qint32 FindNearest(Comparison compare, const void* key, bool& found) const;
    // Quicksort with insertion sort for short ranges; lets pending messages
    // run once at the start and every 25 steps. The comparison need not be a
    // strict weak order.
    void Sort(Comparison compare, void* context);

protected:
    qint32 m_count = 0;
    bool m_sorted = false;

private:
    void SortRange(qint32 lo, qint32 hi, Comparison compare, void* context, char* pivot, char* spare);
    void CountStep();

    QString m_fileName;
    bool m_keepFile;
    std::unique_ptr<WVersionMMF> m_map;
    qint32 m_recordSize;
    qint32 m_expectedCount;
    bool m_sorting = false;
    quint32 m_steps = 0;
};
