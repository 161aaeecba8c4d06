/*
 * Finds the file address of the n-th record of a type. FindPafRecord adds up the counts from
 * ReadPafMapCounts until it reaches the cluster holding the record, takes the block number from
 * that cluster's row, and turns block and index into an address. The result is filled in step by
 * step, so a failed search still shows how far it got.
 */
#include "WPAFRecordMap.h"

#include "PAFdbd.h"
#include "WPAFBlockArray.h"
#include "WPAFMMF.h"

namespace sx {

std::vector<qint16> ReadPafMapCounts(const WPAFMMF& mapping, const WPAFLayout& layout)
{
    std::vector<qint16> counts(4096, 0);
    for (int i = 0; i < 4096; ++i)
        counts[static_cast<size_t>(i)] = mapping.I16At(layout.mapOffset + 2 * i);
    return counts;
}

WPAFLookup FindPafRecord(const WPAFMMF& mapping, const WPAFBlockArray& blocks, const qint16* counts,
    const WPAFLayout& layout, quint8 type, int perBlock, int spacing, qint32 n)
{
    WPAFLookup found;
    if (!counts || n <= 0 || type < 1 || type > layout.types || perBlock <= 0 || spacing <= 0)
        return found;
    qint64 before = 0;
    qint32 m = 0;
    for (;; ++m) {
        if (m > layout.lastMap)
            return found;
        // A count is in blocks, hence the factor perBlock. With 32 types, type 3 of cluster 2 is
        // word 2 * 32 + 3 - 1 = 66.
        const qint64 inMap = static_cast<qint64>(perBlock) * std::max<qint16>(counts[m * layout.types + type - 1], 0);
        if (before + inMap >= n)
            break;
        before += inMap;
    }
    found.cluster = m;
    found.recordsBefore = before;
    if (m >= blocks.Count()) {
        found.status = WPAFLookup::NoTable;
        return found;
    }
    // With 10 records to a block and clusters of 2 and 3 blocks, record 37 has 20 before it, so r
    // is 17: the second block of cluster 1, index 6.
    const qint64 r = n - before;
    const char* row = blocks.Row(m + 1);
    // The inner entry gives the position in the row where the type's blocks begin; the outer one
    // reads the block number from there.
    const qint32 k
        = WPAFBlockArray::Entry(row, WPAFBlockArray::Entry(row, type - 1) + static_cast<qint32>((r - 1) / perBlock));
    found.block = k;
    found.index = static_cast<qint32>((r - 1) % perBlock);
    if (k < 1 || k >= PAFdbd::BlocksPerMap)
        return found;
    const qint64 mapStart = m * PAFdbd::MapBytes + layout.firstMap;
    // The counts may claim more blocks than the map block lists: the block
    // found must really be of the type asked for.
    if (mapping.ByteAt(mapStart + k) != type)
        return found;
    const qint64 address = mapStart + k * PAFdbd::BlockBytes + static_cast<qint64>(spacing) * found.index;
    if (!mapping.Contains(address, spacing))
        return found;
    found.address = address;
    found.status = WPAFLookup::Found;
    return found;
}

} // namespace sx
