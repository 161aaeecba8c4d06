/*
 * Holds one double per individual and compares two of them in memory. Store asks the attribute for
 * the value, and CompareReals reads it back through the array passed as context.
 */
#include "WAttribFloatArray.h"

#include "WAttrib.h"

#include <cstring>

namespace {
double ValueAt(const char* p)
{
    // Copied bytewise, so p need not be aligned for a double.
    double v = 0;
    std::memcpy(&v, p, sizeof v);
    return v;
}

int CompareReals(const void* a, const void* b, void* context)
{
    if (WAttribArray::NumberOf(a) == 0 || WAttribArray::NumberOf(b) == 0)
        return 0;
    const auto* array = static_cast<const WAttribFloatArray*>(context);
    const char* x = array->EntryOf(a);
    const char* y = array->EntryOf(b);
    if (!x || !y)
        return 0;
    const double vx = ValueAt(x);
    const double vy = ValueAt(y);
    // Compared rather than subtracted: 1.2 - 0.9 would become 0 as an int.
    return vx < vy ? -1 : (vx > vy ? 1 : 0);
}
} // namespace

WAttribFloatArray::WAttribFloatArray(qint32 individualCount) : WAttribArray(sizeof(double), individualCount) { }

void WAttribFloatArray::Store(qint32 individual, WAttrib& attribute)
{
    if (char* p = Record(individual)) {
        const double v = attribute.FloatValue(individual);
        std::memcpy(p, &v, sizeof v);
    }
}

WABSArrayIndex::Comparison WAttribFloatArray::EntryComparison() const
{
    return CompareReals;
}
