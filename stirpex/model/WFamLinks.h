#pragma once

#include "WABSArrayIndex.h"

#include <memory>

class WABSCollection;
class WIntArray;
class WLinkArray;

// For each family: husband, wife and the children. Built while a file loads;
// the children are put in birth order the first time they are shown.
//
// A family's record is 16 bytes: husband, wife, the child count with the
// sorted flag, and the only child or, from the second on, the chain of all
// children (three to a 16-byte block). A reader's own numbers (Extra) are
// kept apart, only by the readers that set them.
class WFamLinks : public WABSArrayIndex {
public:
    WFamLinks(const QString& fileName, qint32 familyCount);
    ~WFamLinks() override;

    void SetHusband(qint32 family, qint32 individual);
    void SetWife(qint32 family, qint32 individual);
    void SetExtra(qint32 family, qint32 value);
    void AddChild(qint32 family, qint32 individual);
    qint32 Husband(qint32 family) const;
    qint32 Wife(qint32 family) const;
    qint32 Extra(qint32 family) const;
    qint32 ChildCount(qint32 family) const;
    qint32 Child(qint32 family, qint32 index) const;
    bool ChildrenSorted(qint32 family) const;
    // By birth date, once per family, when option SortChildren is set;
    // children without a birth date go last.
    void SortChildren(qint32 family, WABSCollection* collection);
    qint32 AppendRaredo();

private:
    qint32 Field(qint32 family, int offset) const;
    void SetField(qint32 family, int offset, qint32 value);

    std::unique_ptr<WLinkArray> m_children;
    std::unique_ptr<WIntArray> m_extra;
};
