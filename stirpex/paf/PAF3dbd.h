#pragma once

#include <QtGlobal>

// PAF 3 file geography: maps of 64 MiB from offset 4096 and the map totals
// table in the header area, read on every request.
namespace PAF3dbd {

constexpr qint64 FirstMap = 4096;
constexpr int LastMap = 101;
// Map m: ten signed 16-bit block counts (types 1 to 10) at 2048 + m * 20.
constexpr int TotalsTable = 2048;
constexpr int TotalsPerMap = 10;
// Block 0 of a map holds four map records of 2048 type bytes.
constexpr int MapRecords = 4;
constexpr int MapRecordBytes = 2048;

// Record sizes by type; a block holds 8192 div size records.
constexpr int IndividualBytes = 298;
constexpr int RaredoBytes = 110;
constexpr int NoteTextBytes = 256;
constexpr int ChildLinkBytes = 39;
constexpr int CitationBytes = 127;
constexpr int SourceBytes = 479;
constexpr int RepositoryBytes = 299;

} // namespace PAF3dbd
