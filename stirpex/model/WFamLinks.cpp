#include "WFamLinks.h"

#include "DateOrder.h"
#include "ModelTypes.h"
#include "RecordBytes.h"
#include "WABSCollection.h"
#include "WABSIndividual.h"
#include "WABSVitEvent.h"
#include "WLinkArray.h"
#include "WOptions.h"

namespace {
constexpr int kFlags = 0;
constexpr int kHusband = 4;
constexpr int kWife = 8;
constexpr int kChildCount = 12;
constexpr int kChildBlock = 16;
constexpr int kExtra = 20;
constexpr int kRecordSize = 24;
constexpr quint8 kChildrenSortedBit = 0x02;
} // namespace

WFamLinks::WFamLinks(const QString& fileName, qint32 familyCount)
        : WABSArrayIndex(fileName, false, kRecordSize, familyCount),
          m_children(std::make_unique<WLinkArray>(familyCount))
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
    if (InRange(family) && Field(family, kExtra) != value)
        SetField(family, kExtra, value);
}

void WFamLinks::AddChild(qint32 family, qint32 individual)
{
    char* p = Record(family);
    if (!p || individual <= 0)
        return;
    p[kFlags] = static_cast<char>(static_cast<quint8>(p[kFlags]) & ~kChildrenSortedBit);
    if (sx::GetI32(p + kChildCount) == 0) {
        const qint32 block = m_children->NewBlock(individual, 0, 0);
        SetField(family, kChildCount, 1);
        SetField(family, kChildBlock, block);
    } else if (m_children->Add(sx::GetI32(p + kChildBlock), false, 0, 0, individual)) {
        SetField(family, kChildCount, Field(family, kChildCount) + 1);
    }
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
    return Field(family, kExtra);
}
qint32 WFamLinks::ChildCount(qint32 family) const
{
    return Field(family, kChildCount);
}

qint32 WFamLinks::Child(qint32 family, qint32 index) const
{
    if (index < 1 || index > ChildCount(family))
        return 0;
    return m_children->ValueAt(Field(family, kChildBlock), index);
}

bool WFamLinks::ChildrenSorted(qint32 family) const
{
    const char* p = Record(family);
    return p && (static_cast<quint8>(p[kFlags]) & kChildrenSortedBit);
}

void WFamLinks::SortChildren(qint32 family, WABSCollection* collection)
{
    if (!collection || !InRange(family) || !WOptions::GetBool(WOpt::SortChildren))
        return;
    const qint32 count = ChildCount(family);
    if (count < 2 || ChildrenSorted(family))
        return;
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
    const qint32 block = Field(family, kChildBlock);
    for (qint32 i = 1; i <= count; ++i)
        m_children->SetEntry(block, i, 0, 0, entries[static_cast<size_t>(i - 1)].first);
    char* p = Record(family);
    p[kFlags] = static_cast<char>(static_cast<quint8>(p[kFlags]) | kChildrenSortedBit);
}

qint32 WFamLinks::AppendRaredo()
{
    const char rec[kRecordSize] = {};
    return Append(rec);
}
