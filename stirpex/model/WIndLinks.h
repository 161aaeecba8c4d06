#pragma once

#include "WABSArrayIndex.h"

#include <memory>

class WABSCollection;
class WLinkArray;

// For each individual: the parent families (with the father's and mother's
// relation) and the spouse families. The first of each sits in the person's
// record, further ones in chains.
//
// Most people have at most one parent family, with the relations of the
// first parent family added to the table (in most files those of nearly
// every family), at most one spouse family, and nothing set on them: their
// record is 8 bytes, the two families. A person with more (a second family,
// other relations, a preferred order, a flag) gets a full record of their
// own, and the short record names it.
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
    // The person's full record, or nullptr while the short record holds all.
    const char* Full(qint32 individual) const;
    char* Full(qint32 individual);
    // The full record, made from the short one when the person has none yet;
    // nullptr outside the table.
    char* MakeFull(qint32 individual);
    qint32 Field(qint32 individual, int offset) const;
    void SetField(qint32 individual, int offset, qint32 value);
    void SetFlag(qint32 individual, int bit);
    bool Flag(qint32 individual, int bit) const;

    // The relations of the parent families held in short records, as kept
    // (16 bits each); known from the first parent family added.
    bool m_usualKnown = false;
    quint16 m_usualMother = 0;
    quint16 m_usualFather = 0;
    std::unique_ptr<WABSArrayIndex> m_full;
    std::unique_ptr<WLinkArray> m_parents;
    std::unique_ptr<WLinkArray> m_spouses;
};
