/*
 * Steps through a mapped text by offsets, copying nothing. NextLine builds on LineEnd, which stops
 * at the first CR or LF, while NextLevel0Line searches for the digit itself and looks back one
 * byte. Running out of text gives -1, except in LineEnd, which answers the map's size.
 */
#include "WTextMMF.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

WTextMMF::WTextMMF(const QString& fileName) : WMMFReadOnly(fileName) { }

WTextMMF::WTextMMF(const QString& fileName, QByteArray bytes) : WMMFReadOnly(fileName, std::move(bytes)) { }

qint64 WTextMMF::LineEnd(qint64 position) const
{
    const qint64 size = Size();
    if (position < 0)
        return -1;
    const char* base = Base();
    qint64 i = position;
    // Sixteen bytes at a time: every line of a record is looked at while a
    // file loads, so this is the reader's innermost loop.
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    // Blocks are read only while sixteen whole bytes remain, since a load past the map's end could
    // fault; the byte loop below takes what is left.
    for (; i + 16 <= size; i += 16) {
        const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(base + i));
        const int hits = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(w, cr), _mm_cmpeq_epi8(w, lf)));
        // Bit n of hits stands for byte i + n, so the lowest set bit is the first break: hits 0x30
        // gives i + 4.
        if (hits)
            return i + __builtin_ctz(static_cast<unsigned>(hits));
    }
#endif
    for (; i < size; ++i) {
        const char c = base[i];
        if (c == '\r' || c == '\n')
            return i;
    }
    return size;
}

qint64 WTextMMF::NextLine(qint64 position, bool skipBlanks) const
{
    const qint64 size = Size();
    qint64 i = LineEnd(position);
    if (i < 0 || i >= size)
        return -1;
    const char* base = Base();
    if (skipBlanks) {
        while (i < size && (base[i] == '\r' || base[i] == '\n' || base[i] == ' ' || base[i] == '\t'))
            ++i;
    } else if (base[i] == '\r') {
        // CR LF is one break; stopping after the CR would make the LF an empty line.
        ++i;
        if (i < size && base[i] == '\n')
            ++i;
    } else {
        ++i;
    }
    return i < size ? i : -1;
}

qint64 WTextMMF::NextLevel0Line(qint64 position) const
{
    if (position < 0)
        return -1;
    const qint64 size = Size();
    const char* base = Base();
    // A "0" that follows a line break; searching for the digit is quicker
    // than looking at every line end.
    qint64 i = position + 1;
    while (i < size) {
        const void* hit = std::memchr(base + i, '0', static_cast<size_t>(size - i));
        if (!hit)
            return -1;
        i = static_cast<const char*>(hit) - base;
        // The search starts at position + 1, so i is at least 1 and the byte before it exists.
        const char before = base[i - 1];
        if (before == '\n' || before == '\r')
            return i;
        ++i;
    }
    return -1;
}

bool WTextMMF::UsesLf()
{
    if (!m_lfChecked) {
        m_lfChecked = true;
        const qint64 end = LineEnd(0);
        m_usesLf = end >= 0 && end < Size() && Base()[end] == '\n';
    }
    return m_usesLf;
}
