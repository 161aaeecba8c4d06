/*
 * Byte positions and limits for decoding a PAF 5 database. The header and the totals table come
 * first, then maps of 8192-byte blocks, and a block holds records of one type. A Kind value
 * describes how such records are packed, and the offsets in the nested namespaces count from the
 * start of a record or of an embedded block. The event and LDS blocks are laid out once and sit
 * inside several record types, so a field there lies at the sum of two offsets.
 */
#pragma once

#include "PAF4dbd.h"

// PAF 5 layouts: its own header, a totals table at a fixed place, 12-byte
// dates, slash-separated names in typed text records.
namespace paf5dbd {

using Kind = PAF4dbd::Kind;

// The totals table holds 4096 two-byte counts from byte 4096, so it ends at 4096 + 2 * 4096 =
// 12288, exactly where map 0 begins.
constexpr qint64 FirstMap = 12288;
constexpr int BlockTypes = 32;
// A map spans 64 MiB, so map 30 ends at 2080387072; one more whole map would pass 2^31, the limit
// of a signed 32-bit address.
constexpr int LastMap = 30;
constexpr int TotalsTable = 4096;
constexpr int TotalsCount = 4096;

// The values are block type, records per block and record size in bytes. Count times size must fit
// in 8192: here 37 * 221 = 8177. Record 38 therefore opens the second block.
constexpr Kind Individual {2, 37, 221};
constexpr Kind Raredo {3, 77, 106};
constexpr Kind NoteText {4, 32, 256};
constexpr Kind ChildLink {5, 178, 46};
constexpr Kind Citation {6, 56, 145};
constexpr Kind Source {7, 16, 507};
constexpr Kind Repository {8, 16, 497};
constexpr Kind OtherEvent {12, 138, 59};
constexpr Kind EventType {13, 57, 143};

namespace Header {
constexpr int Version = 0;
constexpr int OldestVersion = 4;
constexpr int Signature = 8;
constexpr int VersionWidth = 4;
constexpr int MapCount = 18;
constexpr int IndividualCount = 22;
constexpr int FirstDeletedIndividual = 34;
constexpr int RaredoCount = 130;
constexpr int FirstDeletedRaredo = 142;
constexpr int NoteCount = 150;
constexpr int SourceCount = 190;
constexpr int SubmitterName = 734;
constexpr int SubmitterAddress1 = 818;
constexpr int SubmitterAddress2 = 902;
constexpr int SubmitterAddress3 = 986;
constexpr int SubmitterCountry = 1154;
constexpr int SubmitterWidth = 84;
constexpr int SubmitterPhone = 1238;
constexpr int PhoneWidth = 52;
constexpr int SubmitterEmail = 1318;
// The email field closes the header: 1318 + 84 = 1402.
constexpr int Bytes = 1402;
} // namespace Header

namespace Individual5 {
constexpr int FirstName = 0; // in a deleted record: the next deleted RIN
constexpr int FreeChain = 0;
constexpr int FirstSpouseRaredo = 4;
constexpr int FirstParentLink = 8;
constexpr int Note = 12;
constexpr int FirstCitation = 16;
constexpr int Changed = 20;
constexpr int FirstOtherEvent = 28;
// The blocks from here to Sex touch: four event blocks of 24 bytes reach 160, two LDS blocks of 21
// reach 202.
constexpr int Birth = 64;
constexpr int Christening = 88;
constexpr int Death = 112;
constexpr int Burial = 136;
constexpr int LdsBaptism = 160;
constexpr int LdsEndowment = 181;
constexpr int Sex = 202;
} // namespace Individual5

// Event block (24 bytes).
namespace EventBlock {
constexpr int Bytes = 24;
constexpr int Date = 0;
constexpr int DateBytes = 12;
constexpr int Place = 12;
constexpr int FirstCitation = 20;
} // namespace EventBlock

// LDS block (21 bytes).
namespace LdsBlock {
constexpr int Bytes = 21;
constexpr int Date = 0;
constexpr int Temple = 12;
constexpr int FirstCitation = 16;
constexpr int TempleFlag = 20;
} // namespace LdsBlock

namespace Raredo5 {
constexpr int FreeChain = 0;
constexpr int Husband = 4;
constexpr int Wife = 8;
constexpr int FirstChildLink = 12;
constexpr int HusbandNext = 16;
constexpr int WifeNext = 20;
constexpr int Note = 28;
// One event block of 24 bytes, so the sealing starts at 52 + 24 = 76.
constexpr int Marriage = 52;
constexpr int Sealing = 76;
} // namespace Raredo5

namespace ChildLink5 {
constexpr int Raredo = 0;
// A link sits in two chains at once: NextChild runs through the children of one family, NextParent
// through the parent families of one child.
constexpr int NextChild = 4;
constexpr int NextParent = 8;
constexpr int Child = 12;
constexpr int Sealing = 16;
} // namespace ChildLink5

namespace NoteText5 {
constexpr int Next = 0;
constexpr int Text = 13;
// Text fills the rest of the record: 13 + 243 = 256.
constexpr int TextMax = 243;
} // namespace NoteText5

namespace Citation5 {
constexpr int Detail = 4;
constexpr int DetailWidth = 92;
constexpr int Note = 108;
constexpr int Source = 116;
constexpr int Next = 120;
} // namespace Citation5

namespace Source5 {
constexpr int Author = 0;
constexpr int Title = 124;
constexpr int Publication = 248;
constexpr int TextWidth = 124;
constexpr int CallNumber = 372;
constexpr int CallNumberWidth = 92;
constexpr int Note = 464;
constexpr int Repository = 480;
constexpr int TextNote = 488;
} // namespace Source5

namespace Repository5 {
constexpr int Name = 0;
constexpr int AddressText = 84;
constexpr int Line1 = 168;
constexpr int Line2 = 252;
constexpr int Width = 84;
constexpr int Phone = 420;
constexpr int PhoneWidth = 52;
} // namespace Repository5

namespace Other5 {
constexpr int Next = 0;
constexpr int Description = 12;
constexpr int EventType = 16;
constexpr int Block = 20;
} // namespace Other5

namespace EventType5 {
constexpr int Name = 0;
} // namespace EventType5

// Name records: a chain of typed text records from the individual's field 0.
namespace NameRecord {
constexpr int Next = 0;
constexpr int Type = 12;
constexpr int Length = 13;
constexpr int Text = 15;
constexpr quint8 AfnType = 10;
constexpr quint8 RefType = 11;
constexpr int MaxChain = 256;
constexpr int MaxPart = 255;
} // namespace NameRecord

} // namespace paf5dbd
