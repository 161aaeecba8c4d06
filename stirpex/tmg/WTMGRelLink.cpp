/*
 * Packs each relationship into a 16-byte record held by the base array. Links are added, sorted,
 * then read and marked by index. A sort moves whole records, so indexes taken before it no longer
 * name the same links.
 */
#include "WTMGRelLink.h"

#include "RecordBytes.h"

namespace {
constexpr int kUsed = 0;
constexpr int kChild = 4;
constexpr int kParent = 8;
constexpr int kType = 12;
constexpr int kSize = 16;

int Sign(qint64 d)
{
    return d < 0 ? -1 : (d > 0 ? 1 : 0);
}

int CompareChildParent(const void* a, const void* b, void*)
{
    if (!a || !b)
        return 0;
    const auto* ra = static_cast<const char*>(a);
    const auto* rb = static_cast<const char*>(b);
    // Widened to 64 bits because the difference of two 32-bit numbers can overflow. The parent
    // decides only between links of the same child.
    if (const int c = Sign(qint64(sx::GetI32(ra + kChild)) - sx::GetI32(rb + kChild)))
        return c;
    return Sign(qint64(sx::GetI32(ra + kParent)) - sx::GetI32(rb + kParent));
}
} // namespace

WTMGRelLink::WTMGRelLink() : WABSArrayIndex(QString(), false, kSize, 0) { }

void WTMGRelLink::Add(qint32 child, qint32 parent, qint32 tagType)
{
    // Zero filling makes each new link start as unused.
    char rec[kSize] = {};
    sx::PutI32(rec + kChild, child);
    sx::PutI32(rec + kParent, parent);
    sx::PutI32(rec + kType, tagType);
    Append(rec);
}

void WTMGRelLink::SortByChild()
{
    Sort(CompareChildParent, nullptr);
}

qint32 WTMGRelLink::Field(qint32 index, int offset) const
{
    const char* r = Record(index);
    // An index without a record reads as 0, so IsUsed answers false for it.
    return r ? sx::GetI32(r + offset) : 0;
}

bool WTMGRelLink::IsUsed(qint32 index) const
{
    return Field(index, kUsed) != 0;
}

void WTMGRelLink::MarkUsed(qint32 index)
{
    if (char* r = Record(index))
        sx::PutI32(r + kUsed, 1);
}

qint32 WTMGRelLink::Child(qint32 index) const
{
    return Field(index, kChild);
}

qint32 WTMGRelLink::Parent(qint32 index) const
{
    return Field(index, kParent);
}

qint32 WTMGRelLink::TagType(qint32 index) const
{
    return Field(index, kType);
}
