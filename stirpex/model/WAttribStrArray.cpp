/*
 * Stores a folded, shortened copy of each text so that sorting needs no further folding. Store
 * prepares the entry, and CompareTexts walks two entries in step, with the array that supplied the
 * function as its context.
 */
#include "WAttribStrArray.h"

#include "RecordBytes.h"
#include "TextHelpers.h"
#include "WAttrib.h"

namespace {
// 47 UTF-16 units and a terminating 0.
constexpr qint32 kEntrySize = (WAttribStrArray::MaxChars + 1) * 2;

int CompareTexts(const void* a, const void* b, void* context)
{
    const auto* array = static_cast<const WAttribStrArray*>(context);
    const char* x = array->EntryOf(a);
    const char* y = array->EntryOf(b);
    if (!x || !y)
        return 0;
    for (int i = 0; i <= WAttribStrArray::MaxChars; ++i) {
        const quint16 cx = sx::GetU16(x + 2 * i);
        const quint16 cy = sx::GetU16(y + 2 * i);
        // The text that ends first sorts first, so "ANN" precedes "ANNA"; texts that end together
        // are equal.
        if (cx == 0 || cy == 0)
            return cx == cy ? 0 : (cx == 0 ? -1 : 1);
        if (cx != cy) {
            // Unequal characters are ranked by OrderWeight, not by their code.
            const int wx = sx::OrderWeight(QChar(cx));
            const int wy = sx::OrderWeight(QChar(cy));
            return wx < wy ? -1 : 1;
        }
    }
    return 0;
}
} // namespace

WAttribStrArray::WAttribStrArray(qint32 individualCount) : WAttribArray(kEntrySize, individualCount) { }

void WAttribStrArray::Store(qint32 individual, WAttrib& attribute)
{
    char* p = Record(individual);
    if (!p)
        return;
    // Shortened last, so the limit counts folded characters.
    const QString text = sx::UpperCaseText(sx::FoldAccents(attribute.ValueText(individual))).left(MaxChars);
    // Running to MaxChars inclusive writes the final 0 even for a text of 47 characters.
    for (int i = 0; i <= MaxChars; ++i)
        sx::PutU16(p + 2 * i, i < text.size() ? text[i].unicode() : 0);
}

WABSArrayIndex::Comparison WAttribStrArray::EntryComparison() const
{
    return CompareTexts;
}

QString WAttribStrArray::TextOf(qint32 individual) const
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
