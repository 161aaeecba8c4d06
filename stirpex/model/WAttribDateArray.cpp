/*
 * Keeps date texts in fixed entries and sorts them by parsing both texts into WDate at comparison
 * time. The array itself must be the context passed with EntryComparison, since CompareDates casts
 * that pointer back to read through TextOf.
 */
#include "WAttribDateArray.h"

#include "RecordBytes.h"
#include "WAttrib.h"
#include "WDate.h"

namespace {
constexpr qint32 kEntrySize = (WAttribDateArray::MaxChars + 1) * 2;

int CompareDates(const void* a, const void* b, void* context)
{
    const auto* array = static_cast<const WAttribDateArray*>(context);
    const QString x = array->TextOf(WAttribArray::NumberOf(a));
    const QString y = array->TextOf(WAttribArray::NumberOf(b));
    // Blank dates tie with one another and come first; this is settled here because CompareTo
    // gives -2 for an empty date.
    if (x.isEmpty() || y.isEmpty())
        return x.isEmpty() == y.isEmpty() ? 0 : (x.isEmpty() ? -1 : 1);
    const WDate dx(x);
    const WDate dy(y);
    return dx.CompareTo(&dy);
}
} // namespace

WAttribDateArray::WAttribDateArray(qint32 individualCount) : WAttribArray(kEntrySize, individualCount) { }

void WAttribDateArray::Store(qint32 individual, WAttrib& attribute)
{
    char* p = Record(individual);
    if (!p)
        return;
    const QString text = attribute.DateText(individual).left(MaxChars);
    // The zeros after the text end it for TextOf and wipe a longer earlier one.
    for (int i = 0; i <= MaxChars; ++i)
        sx::PutU16(p + 2 * i, i < text.size() ? text[i].unicode() : 0);
}

WABSArrayIndex::Comparison WAttribDateArray::EntryComparison() const
{
    return CompareDates;
}

QString WAttribDateArray::TextOf(qint32 individual) const
{
    const char* p = Record(individual);
    QString s;
    for (int i = 0; p && i < MaxChars; ++i) {
        const quint16 c = sx::GetU16(p + 2 * i);
        if (c == 0)
            break;
        s.append(QChar(c));
    }
    return s;
}
