#pragma once

#include "WCollectionIterator.h"

#include <memory>

class WAttrib;
class WAttribArray;

// The individuals of a collection sorted by one column. Sorting by the
// column it is already sorted by only flips the direction.
class WColSortIterator : public WCollectionIterator {
public:
    WColSortIterator(const QString& fileName, WABSCollection* collection, qint32 expectedCount);
    ~WColSortIterator() override;

    qint32 Count() const override;
    void Fill() override;
    qint32 RecordAt(qint32 index) override;

    void SortBy(WAttrib* attribute, bool toggle);
    // Columns 1 (index), 2 and 48 (ids) and 6 and 7 (names, without prefix
    // and suffix); nothing when the iterator is already sorted.
    void SortByColumn(int attributeId);

    bool Ascending() const { return m_ascending; }
    int SortedId() const { return m_sortedId; }
    qint32 IndividualCount() const { return m_individualCount; }

private:
    std::unique_ptr<WAttribArray> m_array;
    bool m_ascending = true;
    int m_sortedId = 0;
    qint32 m_individualCount = 0;
};
