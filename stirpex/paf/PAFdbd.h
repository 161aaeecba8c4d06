#pragma once

#include <QtGlobal>

// What every generation of PAF database shares: the geometry of maps and
// blocks, text records, the common limits, and the header and record layouts
// of PAF 3 and PAF 4. All integers are little-endian and fields are packed
// without alignment; offsets are in bytes.
namespace PAFdbd {

// A reference holds a record number; 0 and -1 both mean none.
inline bool IsReference(qint32 value)
{
    return value != 0 && value != -1;
}

// Maps of 64 MiB, each 8192 blocks of 8192 bytes; block 0 of a map is its map
// block, one type byte per block of the map.
constexpr qint64 MapBytes = 67108864;
constexpr qint64 BlockBytes = 8192;
constexpr int BlocksPerMap = 8192;
constexpr quint8 MapBlockType = 11;

// A text record: its text from byte 13, at most 256 bytes, zero-ended.
constexpr int TextOffset = 13;
constexpr int TextMaxBytes = 256;

// Note-text records of PAF 3 and 4: next number at 0, text from 12.
constexpr int NoteRecordBytes = 256;
constexpr int NoteNext = 0;
constexpr int NoteText34 = 12;
constexpr int NoteTextMax34 = 244;

// Limits of the lists that record objects keep.
constexpr int MaxCitations = 99;
constexpr int MaxSpouseRaredos = 255;
constexpr int MaxParentLinks = 16;
constexpr int MaxChildren = 500;
constexpr int MaxOtherEvents = 500;
constexpr int PumpEvery = 1000;

// Record types (the type byte of a block in its map block).
enum RecordType : quint8 {
    IndividualType = 2,
    RaredoType = 3,
    NoteTextType = 4,
    ChildLinkType = 5,
    CitationType = 6,
    SourceType = 7,
    RepositoryType = 8,
    OtherEventType = 12,
    EventTypeType = 13,
    TotalsBlockType = 14,
    IndividualExtensionType = 15,
    SourceExtensionType = 19,
};

// PAF 3 and 4 file header.
namespace Header34 {
constexpr int OldestVersion = 4;
constexpr int Version = 8;
constexpr int VersionWidth = 4;
constexpr int IndividualCount = 14;
constexpr int FirstDeletedIndividual = 26;
constexpr int RaredoCount = 30;
constexpr int FirstDeletedRaredo = 38;
constexpr int NoteCount = 62;
constexpr int SourceCount = 86;
constexpr int MapCount = 190;
constexpr int VerifyNames = 272;
constexpr int ExactMatch = 273;
constexpr int DisplayLds = 274;
constexpr int PrintIdentifier = 275;
constexpr int ForceUppercase = 276;
constexpr int AutoCap = 277;
constexpr int SubmitterName1 = 416;
constexpr int SubmitterName2 = 477;
constexpr int SubmitterAddress1 = 538;
constexpr int SubmitterAddress2 = 599;
constexpr int SubmitterAddress3 = 660;
constexpr int SubmitterCountry = 782;
constexpr int SubmitterPhone = 843;
constexpr int SubmitterEmail = 1600;
constexpr int SubmitterWidth = 61;
constexpr int PhoneWidth = 26;
constexpr int Title = 1664;
constexpr int TitleWidth = 64;
constexpr int TotalsBlock = 1736;
constexpr int Bytes = 1740;
} // namespace Header34

// PAF 3 and 4 individual record (298 bytes).
namespace Individual34 {
constexpr int Bytes = 298;
constexpr int Sex = 0;
constexpr int Surname = 1; // in a deleted record: the next deleted RIN
constexpr int FreeChain = 1;
constexpr int Given1 = 5;
constexpr int Given2 = 9;
constexpr int Given3 = 13;
constexpr int Suffix = 17;
constexpr int Birth = 22;
constexpr int Christening = 60;
constexpr int Death = 98;
constexpr int Burial = 136;
constexpr int LdsBaptism = 174;
constexpr int LdsEndowment = 196;
constexpr int FirstSpouseRaredo = 218;
constexpr int FirstParentLink = 222;
constexpr int Note = 226;
constexpr int FirstCitation = 234;
constexpr int Created = 254;
constexpr int Changed = 258;
constexpr int Ref = 270;
constexpr int RefWidth = 11;
constexpr int Afn = 281;
constexpr int AfnWidth = 13;
} // namespace Individual34

// PAF 3 and 4 vital event block (38 bytes).
namespace VitalBlock34 {
constexpr int Bytes = 38;
constexpr int Date = 0;
constexpr int DateBytes = 6;
constexpr int Place1 = 6; // four place parts, 4 bytes each
constexpr int FirstCitation = 26;
constexpr int NoteReference = 30;
} // namespace VitalBlock34

// PAF 3 and 4 LDS block (bytes 0 to 17 are read).
namespace LdsBlock34 {
constexpr int Bytes = 18;
constexpr int Date = 0;
constexpr int TextDateMark = 1; // bytes 0-1: the date is a text record
constexpr int TextDate = 2;
constexpr int Temple = 6;
constexpr int FirstCitation = 10;
constexpr int Note = 14;
} // namespace LdsBlock34

// PAF 3 and 4 family record (110 bytes).
namespace Raredo34 {
constexpr int Bytes = 110;
constexpr int FreeChain = 1;
constexpr int Husband = 5;
constexpr int Wife = 9;
constexpr int FirstChildLink = 13;
constexpr int MarriageDate = 17;
constexpr int Place1 = 23;
constexpr int FirstCitation = 43;
constexpr int Sealing = 55;
constexpr int HusbandNext = 77;
constexpr int WifeNext = 81;
constexpr int Note = 89;
} // namespace Raredo34

// PAF 3 and 4 child-link record (39 bytes).
namespace ChildLink34 {
constexpr int Bytes = 39;
constexpr int Raredo = 1;
constexpr int NextChild = 5;
constexpr int NextParent = 9;
constexpr int Child = 13;
constexpr int Sealing = 17;
} // namespace ChildLink34

// PAF 3 and 4 citation record (127 bytes).
namespace Citation34 {
constexpr int Bytes = 127;
constexpr int Detail = 5;
constexpr int DetailWidth = 92;
constexpr int Note = 103;
constexpr int Source = 111;
constexpr int Next = 115;
} // namespace Citation34

// PAF 3 and 4 source record (479 bytes).
namespace Source34 {
constexpr int Bytes = 479;
constexpr int Author = 1;
constexpr int Title = 123;
constexpr int Publication = 245;
constexpr int TextWidth = 122;
constexpr int CallNumber = 367;
constexpr int CallNumberWidth = 92;
constexpr int Note = 459;
constexpr int Repository = 475;
} // namespace Source34

// PAF 3 and 4 repository record (299 bytes).
namespace Repository34 {
constexpr int Bytes = 299;
constexpr int Name = 1;
constexpr int NameWidth = 92;
constexpr int AddressText = 93;
constexpr int Line1 = 135;
constexpr int Line2 = 177;
constexpr int LineWidth = 42;
constexpr int Phone = 261;
constexpr int PhoneWidth = 26;
} // namespace Repository34

} // namespace PAFdbd
