#pragma once

#include <QtGlobal>

#include <vector>

class WPAFBlockArray;
class WPAFMMF;

// Where a database generation keeps its database map and its clusters, so
// one lookup serves every generation that addresses records by map counts
// and map blocks.
struct WPAFLayout {
    qint64 mapOffset = 0; // the map counts: one 16-bit word per cluster and type
    qint64 firstMap = 0; // block 0 of cluster 0
    int types = 0; // record types per cluster
    int lastMap = 0; // clusters 0 to lastMap are searched

    static WPAFLayout Paf5() { return {4096, 12288, 32, 30}; }
    static WPAFLayout Lindmark() { return {2048, 10240, 40, 101}; }
};

// Where record n of a type lies, as far as the lookup got.
struct WPAFLookup {
    enum Status {
        Found,
        NotFound, // beyond the counts, no block listed, or not in the file
        NoTable, // the counts place it in a cluster whose map block was not loaded
    };
    Status status = NotFound;
    qint32 cluster = 0;
    qint32 block = 0;
    qint32 index = 0; // from 0 within the block
    qint64 recordsBefore = 0; // records of the type in the clusters before
    qint64 address = 0; // offset from 0, when found
};

namespace sx {

// The map counts of a layout: 4096 words from its map offset, 0 outside the
// file.
std::vector<qint16> ReadPafMapCounts(const WPAFMMF& mapping, const WPAFLayout& layout);

// Record n (from 1) of a type whose records lie spacing bytes apart, perBlock
// to a block. counts holds (lastMap + 1) * types words; a negative count is
// taken as none. The record is found only when its block is listed in its
// cluster's row of blocks, the map block really gives that block the type,
// and all spacing bytes of the record lie in the file.
WPAFLookup FindPafRecord(const WPAFMMF& mapping, const WPAFBlockArray& blocks, const qint16* counts,
    const WPAFLayout& layout, quint8 type, int perBlock, int spacing, qint32 n);

} // namespace sx
