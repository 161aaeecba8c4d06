#pragma once

#include <QtEndian>

#include <cstring>

// Index records are packed and may sit at any address in a map, so their
// fields are read and written through these helpers, never by casting.
namespace sx {

inline qint32 GetI32(const void* p)
{
    return qFromLittleEndian<qint32>(p);
}
inline quint32 GetU32(const void* p)
{
    return qFromLittleEndian<quint32>(p);
}
inline quint16 GetU16(const void* p)
{
    return qFromLittleEndian<quint16>(p);
}
inline void PutI32(void* p, qint32 v)
{
    qToLittleEndian<qint32>(v, p);
}
inline void PutU32(void* p, quint32 v)
{
    qToLittleEndian<quint32>(v, p);
}
inline void PutU16(void* p, quint16 v)
{
    qToLittleEndian<quint16>(v, p);
}

} // namespace sx
