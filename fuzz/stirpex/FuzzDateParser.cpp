// Two date texts (split at the first line break), read through both text
// converters: parsing, showing, comparing and measuring must hold for any
// bytes.
#include "TextHelpers.h"
#include "WDate.h"
#include "WDateDiff.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const qsizetype cut = bytes.indexOf('\n');
    const QByteArray first = cut < 0 ? bytes : bytes.left(cut);
    const QByteArray second = cut < 0 ? QByteArray() : bytes.mid(cut + 1);

    const WDate a(sx::AnselToAnsi(first));
    const WDate b(sx::Utf8ToAnsi(second));
    const WDate c(sx::FromWindows1252(bytes));
    volatile qsizetype sink = a.DisplayText().size() + b.DisplayText().size() + c.DisplayText().size();
    sink = sink + a.CompareTo(&b) + b.CompareTo(&a) + c.CompareTo(&a) + a.CompareTo(&a);
    for (int p = 0; p < 3; ++p)
        sink = sink + a.DayNumber(p) + b.DayNumber(p);
    WDateDiff diff;
    if (diff.Compute(&a, &b))
        sink = sink + diff.Years() + diff.Months() + diff.Days() + diff.Text().size();
    sink = sink + sx::SoundexCode(a.StoredText()).size() + sx::FoldAccents(b.StoredText()).size();
    (void)sink;
    return 0;
}
