#pragma once

#include "WABSArrayIndex.h"

// Parent-child relationships while families are built: used flag, child and
// parent (individual numbers) and the relationship's tag type; sorted by
// child, then parent.
class WTMGRelLink final : public WABSArrayIndex {
public:
    WTMGRelLink();

    void Add(qint32 child, qint32 parent, qint32 tagType);
    void SortByChild();
    bool IsUsed(qint32 index) const;
    void MarkUsed(qint32 index);
    qint32 Child(qint32 index) const;
    qint32 Parent(qint32 index) const;
    qint32 TagType(qint32 index) const;

private:
    qint32 Field(qint32 index, int offset) const;
};
