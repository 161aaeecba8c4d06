#pragma once

#include "WABSArrayIndex.h"

class WPAFMMF;

// The block lists of a PAF 4 or PAF 5 file: one row per map, numbered from 1.
// A row is 8232 signed 16-bit entries: entry t - 1 is where the list of
// blocks of type t begins in the row, then the block numbers of the map,
// grouped by type in ascending order.
class WPAFBlockArray final : public WABSArrayIndex {
public:
    static constexpr int RowEntries = 8232;
    static constexpr int RowBytes = RowEntries * 2;

    explicit WPAFBlockArray(qint32 maps);

    // The row of map number (from 1), or none outside the array.
    const char* Row(qint32 map) const;
    // Entry index of a row; 0 outside it.
    static qint32 Entry(const char* row, qint32 index);
    // Fills the row of map m (from 0) from its map block at
    // m * 64 MiB + firstMap, for the types 1 to types. False when the map
    // block is not in the file or its byte 0 is not the map block type.
    bool BuildRow(const WPAFMMF& mapping, qint32 m, int types, qint64 firstMap);
};
