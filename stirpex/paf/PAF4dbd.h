#pragma once

#include <QtGlobal>

// PAF 4 additions to the PAF 3 layouts: the totals block, per-map block
// lists, and the extension, other-event and event-type records.
namespace PAF4dbd {

constexpr qint64 FirstMap = 4096;
constexpr int BlockTypes = 40;
constexpr int LastMap = 101;
constexpr int TotalsCount = 4096;
// Types 1 to 10 take the larger of the totals block and the PAF 3 table.
constexpr int SharedTotalsTypes = 10;

// Addressing parameters: records per block and record size.
struct Kind {
    quint8 type;
    int perBlock;
    int bytes;
};
constexpr Kind Individual {2, 27, 298};
constexpr Kind Raredo {3, 74, 110};
constexpr Kind NoteText {4, 32, 256};
constexpr Kind ChildLink {5, 210, 39};
constexpr Kind Citation {6, 64, 127};
constexpr Kind Source {7, 17, 479};
constexpr Kind Repository {8, 27, 299};
constexpr Kind OtherEvent {12, 97, 84};
constexpr Kind EventType {13, 136, 60};
constexpr Kind IndividualExtension {15, 85, 96};
constexpr Kind SourceExtension {19, 204, 40};

// Individual extension (one per RIN).
namespace Extension {
constexpr int FirstOtherEvent = 4;
constexpr int Prefix = 28;
constexpr int LdsPlace1 = 52; // four place parts
} // namespace Extension

// Source extension (one per source number).
namespace SourceExt {
constexpr int TextNote = 8;
} // namespace SourceExt

// Other event record.
namespace Other {
constexpr int Next = 0;
constexpr int Description = 13;
constexpr int EventType = 17;
constexpr int Block = 21; // a vital event block
} // namespace Other

// Event type record: the text address of its name.
namespace EventTypeRec {
constexpr int Name = 0;
} // namespace EventTypeRec

} // namespace PAF4dbd
