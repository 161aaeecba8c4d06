#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace mdlFileFormat {
struct PackEntry;
}

// The last entry of "masteritems.cvx": where, in each packed item list, the
// player's viewer finds every item's record body, title and file name, so it
// builds its folder grid from the lists without parsing them again. The
// lists themselves stay in the pack byte for byte; a reader that does not
// know this entry passes it by, and one that finds it wrong reads the lists.
//
// Data: "ROWS", then unsigned LEB128 numbers: the version (1), the number of
// lists, and for each list: its entry's place among the pack's entries
// (from 0), its data length in bytes, the length of its text in UTF-16 units
// (as decoded: UTF-8 when valid, else Windows-1252), flags (1: not whole
// record text) and its number of items; then for each item, in the text's
// UTF-16 units: the gap from the previous item's body end (from 0 for the
// first) to its body, the body's length, the title's offset in the body and
// length, the file name's offset in the body and length, and flags (1: a face
// label of its own). The offsets point at text equal to what the record
// parser gives for the title and file name; a list where they could not be
// found, or with no item, is left out.
namespace ItemRowsIndex {

inline const QString kEntryName = QStringLiteral("masteritems.rows");

// The entry's data for the pack's entries; empty when no list has an item
// it could index.
QByteArray Build(const QList<mdlFileFormat::PackEntry>& entries);

} // namespace ItemRowsIndex
