/*
 * Keeps the data end as a little-endian number in the map's own header, so an append goes to the
 * right place whatever position the last access left. Append and AppendZeros seek to that end and
 * then write through WriteData, which moves it on.
 */
#include "WVersionMMF.h"

#include <QtEndian>

#include <cstring>

WVersionMMF::WVersionMMF(const QString& fileName, qint64 growthStep, qint64 initialSize)
        : WMMF(ScratchTag {}, fileName, true, growthStep, initialSize)
{
    Reset();
}

void WVersionMMF::Reset()
{
    uchar header[HeaderSize];
    qToLittleEndian<quint32>(1, header);
    qToLittleEndian<quint32>(static_cast<quint32>(HeaderSize), header + 4);
    Seek(0, 0);
    Write(header, HeaderSize);
}

quint32 WVersionMMF::DataEnd() const
{
    const char* p = PointerAt(4, 4);
    return p ? qFromLittleEndian<quint32>(p) : static_cast<quint32>(HeaderSize);
}

void WVersionMMF::SetDataEnd(quint32 end)
{
    if (char* p = WritablePointerAt(4, 4))
        qToLittleEndian<quint32>(end, p);
}

qint64 WVersionMMF::WriteData(const void* buffer, qint64 count)
{
    const qint64 at = Write(buffer, count);
    // The end only moves forward: rewriting earlier data leaves it where it was.
    if (count >= 0 && DataEnd() < at + count)
        SetDataEnd(static_cast<quint32>(at + count));
    return at;
}

qint64 WVersionMMF::Append(const void* buffer, qint64 count)
{
    Seek(DataEnd(), 0);
    return WriteData(buffer, count);
}

qint64 WVersionMMF::AppendZeros(qint64 count)
{
    static const char zeros[65536] = {};
    Seek(DataEnd(), 0);
    const qint64 start = Position();
    // 70000 zeros go out as one block of 65536 and a rest of 4464.
    while (count > 65535) {
        WriteData(zeros, 65536);
        count -= 65536;
    }
    if (count > 0)
        WriteData(zeros, count);
    return start;
}
