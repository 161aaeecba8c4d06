#include "WTextMMF.h"

#include <cstring>

WTextMMF::WTextMMF(const QString& fileName) : WMMFReadOnly(fileName) { }

WTextMMF::WTextMMF(const QString& fileName, QByteArray bytes) : WMMFReadOnly(fileName, std::move(bytes)) { }

qint64 WTextMMF::LineEnd(qint64 position) const
{
    const qint64 size = Size();
    if (position < 0)
        return -1;
    const char* base = Base();
    for (qint64 i = position; i < size; ++i) {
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
