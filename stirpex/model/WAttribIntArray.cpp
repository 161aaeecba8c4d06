/*
 * Holds one 32-bit integer per individual, filled from IntValue by Store and compared by
 * CompareInts with the array as context.
 */
#include "WAttribIntArray.h"

#include "RecordBytes.h"
#include "WAttrib.h"

namespace {
int CompareInts(const void* a, const void* b, void* context)
{
    if (WAttribArray::NumberOf(a) == 0 || WAttribArray::NumberOf(b) == 0)
        return 0;
    const auto* array = static_cast<const WAttribIntArray*>(context);
    const char* x = array->EntryOf(a);
    const char* y = array->EntryOf(b);
    if (!x || !y)
        return 0;
    // Widened first: 2000000000 minus -2000000000 is 4000000000, which overflows 32 bits. The sign
    // alone is returned.
    const qint64 d = static_cast<qint64>(sx::GetI32(x)) - sx::GetI32(y);
    return d < 0 ? -1 : (d > 0 ? 1 : 0);
}
} // namespace

WAttribIntArray::WAttribIntArray(qint32 individualCount) : WAttribArray(4, individualCount) { }

void WAttribIntArray::Store(qint32 individual, WAttrib& attribute)
{
    if (char* p = Record(individual))
        sx::PutI32(p, attribute.IntValue(individual));
}

WABSArrayIndex::Comparison WAttribIntArray::EntryComparison() const
{
    return CompareInts;
}
