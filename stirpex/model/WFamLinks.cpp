/*
 * Keeps husband, wife and children of each family in fixed 16-byte records, with child lists of
 * two or more moved out to a shared link array. Husband and wife go through Field and SetField,
 * which turn a family outside the table into 0 or no write. AddChild switches the head word from a
 * child number to a chain block at the second child, and Child uses the count to tell which it is.
 * SortChildren rewrites the chain in place and flags the family; the next AddChild clears that
 * flag.
 */
#include "WFamLinks.h"

#include "DateOrder.h"
#include "ModelTypes.h"
#include "RecordBytes.h"
#include "WABSCollection.h"
#include "WABSIndividual.h"
#include "WABSVitEvent.h"
#include "WIntArray.h"
#include "WLinkArray.h"
#include "WOptions.h"

namespace {
constexpr int kHusband = 0;
constexpr int kWife = 4;
constexpr int kChildren = 8; // count, and the sorted flag in the top bit
constexpr int kChildHead = 12; // the only child, or the first block of the chain
constexpr int kRecordSize = 16;
constexpr quint32 kChildrenSortedBit = 0x80000000u;
// Three sorted children are stored as 0x80000003, and this mask brings back the 3.
constexpr quint32 kCountMask = ~kChildrenSortedBit;
} // namespace

WFamLinks::WFamLinks(const QString& fileName, qint32 familyCount)
        : WABSArrayIndex(fileName, false, kRecordSize, familyCount),
          m_children(std::make_unique<WLinkArray>(familyCount, WLinkArray::ValuesOnly))
{
    GrowTo(familyCount);
}

WFamLinks::~WFamLinks() = default;

qint32 WFamLinks::Field(qint32 family, int offset) const
{
    const char* p = Record(family);
    return p ? sx::GetI32(p + offset) : 0;
}

void WFamLinks::SetField(qint32 family, int offset, qint32 value)
{
    if (char* p = Record(family))
        sx::PutI32(p + offset, value);
}

void WFamLinks::SetHusband(qint32 family, qint32 individual)
{
    if (InRange(family) && Field(family, kHusband) != individual)
        SetField(family, kHusband, individual);
}

void WFamLinks::SetWife(qint32 family, qint32 individual)
{
    if (InRange(family) && Field(family, kWife) != individual)
        SetField(family, kWife, individual);
}

void WFamLinks::SetExtra(qint32 family, qint32 value)
{
    // A missing array reads as 0, so setting 0 on a table without extras stops here and creates
    // nothing.
    if (!InRange(family) || Extra(family) == value)
        return;
    if (!m_extra)
        m_extra = std::make_unique<WIntArray>(QString(), 0);
    m_extra->GrowTo(Count());
    m_extra->SetValue(family, value);
}

void WFamLinks::AddChild(qint32 family, qint32 individual)
{
    char* p = Record(family);
    if (!p || individual <= 0)
        return;
    quint32 count = sx::GetU32(p + kChildren) & kCountMask;
    // The head word changes meaning with the count. Adding 5 to an empty family stores 5 itself;
    // adding 9 then puts 5 and 9 in a new block and stores the block number instead.
    if (count == 0) {
        sx::PutI32(p + kChildHead, individual);
        count = 1;
    } else if (count == 1) {
        const qint32 only = sx::GetI32(p + kChildHead);
        if (only != individual) {
            const qint32 block = m_children->NewBlock(only, 0, 0);
            m_children->Add(block, false, 0, 0, individual);
            sx::PutI32(p + kChildHead, block);
            count = 2;
        }
    } else if (m_children->Add(sx::GetI32(p + kChildHead), false, 0, 0, individual)) {
        // Add refuses a child already in the chain, so the count rises only for a new one.
        ++count;
    }
    // Written without the sorted flag: a new child is not in order yet.
    sx::PutU32(p + kChildren, count);
}

qint32 WFamLinks::Husband(qint32 family) const
{
    return Field(family, kHusband);
}
qint32 WFamLinks::Wife(qint32 family) const
{
    return Field(family, kWife);
}
qint32 WFamLinks::Extra(qint32 family) const
{
    return InRange(family) && m_extra ? m_extra->Value(family) : 0;
}
qint32 WFamLinks::ChildCount(qint32 family) const
{
    const char* p = Record(family);
    return p ? static_cast<qint32>(sx::GetU32(p + kChildren) & kCountMask) : 0;
}

qint32 WFamLinks::Child(qint32 family, qint32 index) const
{
    const qint32 count = ChildCount(family);
    if (index < 1 || index > count)
        return 0;
    // With one child the head is that child; from two on it is a block, so it must not be read
    // without the count.
    const qint32 head = Field(family, kChildHead);
    return count == 1 ? head : m_children->ValueAt(head, index);
}

bool WFamLinks::ChildrenSorted(qint32 family) const
{
    const char* p = Record(family);
    return p && (sx::GetU32(p + kChildren) & kChildrenSortedBit);
}

void WFamLinks::SortChildren(qint32 family, WABSCollection* collection)
{
    // With the option off the family stays unflagged, so a later call can still sort it.
    if (!collection || !InRange(family) || !WOptions::GetBool(WOpt::SortChildren))
        return;
    const qint32 count = ChildCount(family);
    if (count < 2 || ChildrenSorted(family))
        return;
    // Owns the events whose dates the entries point to, so it has to outlive the sort.
    std::vector<std::unique_ptr<WABSVitEvent>> births;
    std::vector<std::pair<qint32, const WDate*>> entries;
    births.reserve(static_cast<size_t>(count));
    for (qint32 i = 1; i <= count; ++i) {
        const qint32 child = Child(family, i);
        std::unique_ptr<WABSIndividual> ind = collection->Individual(child);
        births.push_back(ind ? ind->Event(sx::BirthEvent, 1) : nullptr);
        const WDate* date = births.back() ? births.back()->Date() : nullptr;
        entries.emplace_back(child, date);
    }
    sx::SelectionSortByDate(entries);
    const qint32 block = Field(family, kChildHead);
    for (qint32 i = 1; i <= count; ++i)
        m_children->SetEntry(block, i, 0, 0, entries[static_cast<size_t>(i - 1)].first);
    char* p = Record(family);
    sx::PutU32(p + kChildren, sx::GetU32(p + kChildren) | kChildrenSortedBit);
}

qint32 WFamLinks::AppendRaredo()
{
    const char rec[kRecordSize] = {};
    return Append(rec);
}
