#pragma once

#include "WABSArrayIndex.h"

#include <memory>

class WABSCollection;
class WLinkArray;

// For each individual: the parent families (with the father's and mother's
// relation) and the spouse families. The first of each sits in the record,
// further ones in chains.
class WIndLinks : public WABSArrayIndex {
public:
    WIndLinks(const QString& fileName, qint32 individualCount);
    ~WIndLinks() override;

    void AddParentRaredo(qint32 individual, bool allowDuplicate, bool makePreferred, int motherRelation,
        int fatherRelation, qint32 family);
    void AddSpouseRaredo(qint32 individual, qint32 family, bool makePreferred);
    qint32 ParentRaredoCount(qint32 individual) const;
    qint32 SpouseRaredoCount(qint32 individual) const;
    qint32 ParentRaredo(qint32 individual, qint32 index) const;
    qint32 SpouseRaredo(qint32 individual, qint32 index) const;
    bool ParentRaredoWithRelations(
        qint32 individual, qint32 index, int& motherRelation, int& fatherRelation, qint32& family) const;
    bool IsPreferredParentSet(qint32 individual) const;
    bool IsSpouseOrderFixed(qint32 individual) const;
    void MarkPreferredParentSet(qint32 individual);
    void MarkSpouseOrderFixed(qint32 individual);
    void MakePreferredParent(qint32 individual, qint32 family);
    void MakePreferredSpouseRaredo(qint32 individual, qint32 family);
    // Puts every person's spouse families in marriage-date order (undated
    // last), once per person and never over an order a reader fixed.
    void SortSpouseFamilies(WABSCollection* collection);

private:
    qint32 Field(qint32 individual, int offset) const;
    void SetField(qint32 individual, int offset, qint32 value);
    void SetFlag(qint32 individual, int bit);
    bool Flag(qint32 individual, int bit) const;

    std::unique_ptr<WLinkArray> m_parents;
    std::unique_ptr<WLinkArray> m_spouses;
};
