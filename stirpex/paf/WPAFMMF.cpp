/*
 * Turns file addresses into pointers, numbers and text views of the mapped bytes, with PointerAt
 * of the base class doing the lookup. A text reference goes through PafTextAddress to an address
 * and then through ZeroEndedAt to a view. That view points into the mapping and copies nothing, so
 * it must not outlive it.
 */
#include "WPAFMMF.h"

#include "PAFdbd.h"
#include "RecordBytes.h"

#include <cstring>

WPAFMMF::WPAFMMF(const QString& fileName) : WMMFReadOnly(fileName) { }

WPAFMMF::WPAFMMF(const QString& fileName, QByteArray bytes) : WMMFReadOnly(fileName, std::move(bytes)) { }

const char* WPAFMMF::RecordAt(qint64 address, qint64 length) const
{
    if (address <= 0 || length < 0)
        return nullptr;
    return PointerAt(address, length);
}

qint32 WPAFMMF::I32At(qint64 address) const
{
    const char* p = PointerAt(address, 4);
    return p && address >= 0 ? sx::GetI32(p) : 0;
}

qint16 WPAFMMF::I16At(qint64 address) const
{
    const char* p = PointerAt(address, 2);
    return p && address >= 0 ? static_cast<qint16>(sx::GetU16(p)) : 0;
}

quint8 WPAFMMF::ByteAt(qint64 address) const
{
    const char* p = PointerAt(address, 1);
    return p && address >= 0 ? static_cast<quint8>(*p) : 0;
}

QByteArrayView WPAFMMF::ZeroEndedAt(qint64 address, qint64 maxLength) const
{
    if (address <= 0 || maxLength <= 0 || address >= Size())
        return {};
    // Cutting to the bytes left keeps a text near the end readable: with 10 bytes left and a limit
    // of 256, only 10 are asked for and searched.
    const qint64 length = std::min(maxLength, Size() - address);
    const char* p = PointerAt(address, length);
    if (!p)
        return {};
    const void* nul = std::memchr(p, 0, static_cast<size_t>(length));
    // Without a zero byte the whole stretch counts as text.
    return QByteArrayView(p, nul ? static_cast<const char*>(nul) - p : length);
}

QByteArrayView WPAFMMF::TextRecordText(qint32 field) const
{
    const qint64 address = sx::PafTextAddress(field);
    if (address == 0)
        return {};
    return ZeroEndedAt(address + PAFdbd::TextOffset, PAFdbd::TextMaxBytes);
}

namespace sx {

QByteArrayView PafField(const char* field, int width)
{
    if (!field || width <= 0)
        return {};
    const void* nul = std::memchr(field, 0, static_cast<size_t>(width));
    return QByteArrayView(field, nul ? static_cast<const char*>(nul) - field : width);
}

qint64 PafTextAddress(qint32 field)
{
    // The step through quint32 keeps offsets from 2 GB up positive: a field with only its top bit
    // set becomes 2147483648, not a negative address.
    return PAFdbd::IsReference(field) ? static_cast<qint64>(static_cast<quint32>(field)) : 0;
}

} // namespace sx
