/*
 * Turns each map block, which holds one type byte per block, into a row that lists block numbers
 * by type. BuildRow fills the rows and Entry reads them back, so a lookup needs no scan of the
 * map.
 */
#include "WPAFBlockArray.h"

#include "PAFdbd.h"
#include "RecordBytes.h"
#include "WPAFMMF.h"

#include <array>

WPAFBlockArray::WPAFBlockArray(qint32 maps) : WABSArrayIndex(QString(), false, RowBytes, std::max(maps, 0))
{
    GrowTo(std::max(maps, 0));
}

const char* WPAFBlockArray::Row(qint32 map) const
{
    return Record(map);
}

qint32 WPAFBlockArray::Entry(const char* row, qint32 index)
{
    if (!row || index < 0 || index >= RowEntries)
        return 0;
    return static_cast<qint16>(sx::GetU16(row + 2 * index));
}

bool WPAFBlockArray::BuildRow(const WPAFMMF& mapping, qint32 m, int types, qint64 firstMap)
{
    char* row = Record(m + 1);
    const char* map = mapping.RecordAt(m * PAFdbd::MapBytes + firstMap, PAFdbd::BlockBytes);
    // Type numbers start at 1 and the work arrays have 65 slots with slot 0 unused, hence the
    // limit of 64 types.
    if (!row || !map || static_cast<quint8>(map[0]) != PAFdbd::MapBlockType || types < 1 || types > 64)
        return false;
    std::array<int, 65> counts {};
    for (int k = 0; k < PAFdbd::BlocksPerMap; ++k) {
        const auto t = static_cast<quint8>(map[k]);
        if (t >= 1 && t <= types)
            ++counts[t];
    }
    std::array<int, 65> start {};
    std::array<int, 65> stored {};
    // The lists begin right after the table of starts. With 3 types and counts of 2, 1 and 0, the
    // starts are 3, 5 and 6.
    int next = types;
    for (int t = 1; t <= types; ++t) {
        start[t] = next;
        sx::PutU16(row + 2 * (t - 1), static_cast<quint16>(next));
        next += counts[t];
    }
    // Block 0 is the map block itself, so it is not listed.
    for (int k = 1; k < PAFdbd::BlocksPerMap; ++k) {
        const auto t = static_cast<quint8>(map[k]);
        if (t >= 1 && t <= types) {
            const int at = start[t] + stored[t]++;
            if (at < RowEntries)
                sx::PutU16(row + 2 * at, static_cast<quint16>(k));
        }
    }
    return true;
}
