/*
 * Keeps signed 32-bit values as four-byte records of the base index, numbered from 1. Values are
 * read and written in place through Record, and SetValue clears the sorted flag because a new
 * value may break the order.
 */
#include "WIntArray.h"

#include "RecordBytes.h"

namespace {
int CompareValues(const void* a, const void* b, void*)
{
    if (!a || !b)
        return 0;
    // Widened to 64 bits because -2147483648 minus 1 would overflow 32 bits and turn the order
    // round.
    const qint64 d = static_cast<qint64>(sx::GetI32(a)) - sx::GetI32(b);
    return d < 0 ? -1 : (d > 0 ? 1 : 0);
}
} // namespace

WIntArray::WIntArray(const QString& fileName, qint32 n) : WABSArrayIndex(fileName, false, 4, n)
{
    GrowTo(n);
    Fill(0);
}

qint32 WIntArray::AppendValue(qint32 value)
{
    char rec[4];
    sx::PutI32(rec, value);
    return Append(rec);
}

void WIntArray::SetValue(qint32 index, qint32 value)
{
    if (char* p = Record(index)) {
        sx::PutI32(p, value);
        m_sorted = false;
    }
}

qint32 WIntArray::Value(qint32 index) const
{
    const char* p = Record(index);
    // A missing record reads as 0, just like a stored 0.
    return p ? sx::GetI32(p) : 0;
}

void WIntArray::Fill(qint32 value)
{
    for (qint32 i = 1; i <= m_count; ++i)
        sx::PutI32(Record(i), value);
}

void WIntArray::SortValues(Comparison compare, void* context)
{
    Sort(compare ? compare : CompareValues, context);
}
