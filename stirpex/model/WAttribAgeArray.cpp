/*
 * Keeps one parsed age per individual in 12-byte records and supplies the comparison that sorts
 * them. Store() turns a column's text into a record, and AgeOf() reads it back for the comparison.
 * Ages must therefore be stored before sorting.
 */
#include "WAttribAgeArray.h"

#include "RecordBytes.h"
#include "WAttrib.h"

namespace {
// Byte offsets of the fields; the years take four bytes from offset 4.
constexpr int kValid = 0;
constexpr int kApproximate = 1;
constexpr int kYears = 4;
constexpr int kUnknown = 8;

// Not a strict weak order (two approximate ages of the same years, one of
// them unknown, answer 1 both ways); only the index sort is used with it.
int CompareAges(const void* a, const void* b, void* context)
{
    const qint32 na = WAttribArray::NumberOf(a);
    const qint32 nb = WAttribArray::NumberOf(b);
    if (na == 0 || nb == 0)
        return 0;
    // The entries yield just individuals' numbers, so the sort must pass this array as the
    // context.
    const auto* array = static_cast<const WAttribAgeArray*>(context);
    const WAttribAgeArray::Age x = array->AgeOf(na);
    const WAttribAgeArray::Age y = array->AgeOf(nb);
    // A person without a valid age comes before one with an age.
    if (!x.valid)
        return y.valid ? -1 : 1;
    if (!y.valid)
        return 1;
    if (x.years != y.years)
        return x.years < y.years ? -1 : 1;
    // At equal years an exact age precedes an approximate one, and among approximate ages the
    // unknown one comes last: 71, ~71, ~71?.
    if (x.approximate && y.approximate) {
        if (x.unknown && y.unknown)
            return 0;
        return x.unknown ? 1 : -1;
    }
    return x.approximate ? 1 : -1;
}
} // namespace

WAttribAgeArray::WAttribAgeArray(qint32 individualCount) : WAttribArray(12, individualCount) { }

// "~71?" gives 71 years with both flags set; a text without digits leaves the age invalid.
WAttribAgeArray::Age WAttribAgeArray::FromText(const QString& text)
{
    Age age;
    if (text.isEmpty())
        return age;
    age.approximate = text.startsWith(u'~');
    age.unknown = text.endsWith(u'?');
    QString digits;
    for (const QChar c : text) {
        if (c >= u'0' && c <= u'9')
            digits.append(c);
    }
    bool ok = false;
    // Nine digits at most always fit an int, so a longer run is cut instead of failing.
    age.years = digits.left(9).toInt(&ok);
    age.valid = ok;
    return age;
}

void WAttribAgeArray::Store(qint32 individual, WAttrib& attribute)
{
    char* p = Record(individual);
    if (!p)
        return;
    const Age age = FromText(attribute.ValueText(individual));
    p[kValid] = age.valid ? 1 : 0;
    p[kApproximate] = age.approximate ? 1 : 0;
    sx::PutI32(p + kYears, age.years);
    p[kUnknown] = age.unknown ? 1 : 0;
}

WABSArrayIndex::Comparison WAttribAgeArray::EntryComparison() const
{
    return CompareAges;
}

WAttribAgeArray::Age WAttribAgeArray::AgeOf(qint32 individual) const
{
    Age age;
    const char* p = Record(individual);
    if (!p)
        return age;
    age.valid = p[kValid] != 0;
    age.approximate = p[kApproximate] != 0;
    age.years = sx::GetI32(p + kYears);
    age.unknown = p[kUnknown] != 0;
    return age;
}
