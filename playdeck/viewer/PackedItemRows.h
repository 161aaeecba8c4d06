#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

// The rows that publishing adds as the last entry of "masteritems.cvx":
// for each packed item list, where each item's record body, title and file
// name stand in its text, so the viewer builds its rows without parsing the
// list. A pack without it, or with one that does not fit its lists, is read
// by parsing the lists as before.
//
// Data: "ROWS", then unsigned LEB128 numbers: the version (1), the number of
// lists, and for each list: its entry's place among the pack's entries
// (from 0), its data length in bytes, the length of its text in UTF-16 units,
// flags (1: not whole record text) and its number of items; then for each
// item, in UTF-16 units: the gap from the previous item's body end (from 0
// for the first) to its body, the body's length, the title's offset in the
// body and length, the file name's offset in the body and length, and flags
// (1: a face label of its own).
struct PackedItem {
    // Positions in the list's text.
    qsizetype bodyStart = 0;
    qsizetype bodyLength = 0;
    qsizetype titleStart = 0;
    qsizetype titleLength = 0;
    qsizetype fileStart = 0;
    qsizetype fileLength = 0;
    bool faceLabel = false;
};

struct PackedItemList {
    qint64 dataBytes = 0;
    qsizetype textLength = 0;
    bool damaged = false;
    QList<PackedItem> items;
};

namespace PackedItemRows {

inline const QString kEntryName = QStringLiteral("masteritems.rows");

// The lists by the place of their entry in the pack; empty when the data is
// not whole (every number, place and length is checked, nothing is trusted),
// or names a place twice or one past entryCount. Each list's items lie
// within its textLength, in order.
QHash<qsizetype, PackedItemList> Parse(const QByteArray& data, qsizetype entryCount);

} // namespace PackedItemRows
