/*
 * Opens a PAF 3 database and creates objects for its records. Load() reads the header and then the
 * display order. Requests then go through ScanAddress(), which walks the per-map block totals and
 * a map's type bytes to turn a record number into a file offset, with 0 meaning that no record can
 * be addressed. The objects handed out keep raw pointers to the collection or its mapping, so they
 * must not outlive it.
 */
#include "WPAF3Collection.h"

#include "PAF3dbd.h"
#include "PAFdbd.h"
#include "WABSMarriage.h"
#include "WPAF34Note.h"
#include "WPAF34Repo.h"
#include "WPAF3Individual.h"
#include "WPAF3Marriage.h"
#include "WPAF3Source.h"
#include "WPAF3Submitter.h"
#include "WPAFMMF.h"

#include <cstring>

using namespace PAFdbd;

WPAF3Collection::WPAF3Collection(const QString& fileName) : WPAF34Collection(fileName) { }

WPAF3Collection::WPAF3Collection(const QString& fileName, QByteArray bytes)
        : WPAF34Collection(fileName, std::move(bytes))
{
}

bool WPAF3Collection::Load()
{
    m_loadMessage.clear();
    if (!LoadHeader())
        return false;
    LoadDisplayOrder();
    return true;
}

std::unique_ptr<WABSIndividual> WPAF3Collection::Individual(qint32 number)
{
    if (number == 0)
        return nullptr;
    // The argument is a display number, but records are addressed by rin, so it is translated
    // first; Raredo() takes its number unchanged.
    const qint32 rin = DisplayToRecord(number);
    const qint64 address = IndividualAddress(rin);
    if (address <= 0)
        return nullptr;
    return std::make_unique<WPAF3Individual>(this, m_map.get(), rin, address);
}

std::unique_ptr<WABSMarriage> WPAF3Collection::Raredo(qint32 number)
{
    if (number == 0)
        return nullptr;
    const qint64 address = RaredoAddress(number);
    if (address <= 0)
        return nullptr;
    return std::make_unique<WPAF3Marriage>(this, m_map.get(), number, address);
}

std::unique_ptr<WABSSubmitter> WPAF3Collection::Submitter()
{
    return std::make_unique<WPAF3Submitter>(m_map.get());
}

// Only number 0 is turned away here. No address is checked, so a non-null result does not prove
// that the record exists; Source() and Repository() work the same way.
std::unique_ptr<WABSNote> WPAF3Collection::Note(qint32 number)
{
    if (number == 0)
        return nullptr;
    return std::make_unique<WPAF34Note>(this, number);
}

std::unique_ptr<WABSSource> WPAF3Collection::Source(qint32 number)
{
    if (number == 0)
        return nullptr;
    return std::make_unique<WPAF3Source>(this, m_map.get(), number);
}

std::unique_ptr<WABSRepo> WPAF3Collection::Repository(qint32 number)
{
    if (number == 0)
        return nullptr;
    return std::make_unique<WPAF34Repo>(this, number);
}

// With 8192-byte blocks, bytes 100 and n 200 give 81 records per block, index 199, ordinal 2 and
// slot 37. If maps 0 and 1 hold 1 and 3 blocks of the type, map 1 is chosen with sum 1, wanted
// becomes 2, and the record starts 3700 bytes into that map's second block of the type.
qint64 WPAF3Collection::ScanAddress(quint8 type, int bytes, qint32 n) const
{
    if (!m_map || n <= 0 || bytes <= 0)
        return 0;
    const int perBlock = static_cast<int>(BlockBytes) / bytes;
    const qint64 index = n - 1;
    const qint64 ordinal = index / perBlock;
    // The map whose running total of blocks of this type passes the ordinal.
    qint64 sum = 0;
    int map = -1;
    for (int m = 0; m <= PAF3dbd::LastMap; ++m) {
        // Each map has a row of TotalsPerMap 16-bit counts, and types count from 1, so type 1 is
        // column 0. Negative counts are taken as 0 to keep the running sum from falling.
        const qint16 total = m_map->I16At(PAF3dbd::TotalsTable + m * PAF3dbd::TotalsPerMap * 2 + (type - 1) * 2);
        if (sum + std::max<qint16>(total, 0) > ordinal) {
            map = m;
            break;
        }
        sum += std::max<qint16>(total, 0);
    }
    if (map < 0)
        return 0;
    const qint64 mapStart = map * MapBytes + PAF3dbd::FirstMap;
    const char* types = m_map->RecordAt(mapStart, PAF3dbd::MapRecords * PAF3dbd::MapRecordBytes);
    if (!types)
        return 0;
    // Find the (ordinal - sum + 1)-th block of the type in the map records.
    qint64 wanted = ordinal - sum + 1;
    const int blockCount = PAF3dbd::MapRecords * PAF3dbd::MapRecordBytes;
    for (int b = 0; b < blockCount; ++b) {
        // The left test short-circuits, so wanted drops only on blocks of the right type.
        if (static_cast<quint8>(types[b]) != type || --wanted > 0)
            continue;
        // Block 0 is the map block itself and holds no records.
        if (b == 0)
            return 0;
        const qint64 address = mapStart + b * BlockBytes + static_cast<qint64>(bytes) * (index % perBlock);
        return m_map->Contains(address, bytes) ? address : 0;
    }
    // Reached when the totals promise more blocks of the type than the map's type bytes show.
    return 0;
}

qint64 WPAF3Collection::IndividualAddress(qint32 rin)
{
    return ScanAddress(IndividualType, PAF3dbd::IndividualBytes, rin);
}

qint64 WPAF3Collection::RaredoAddress(qint32 mrin)
{
    return ScanAddress(RaredoType, PAF3dbd::RaredoBytes, mrin);
}

qint64 WPAF3Collection::TextBlockAddress(qint32 number)
{
    return ScanAddress(NoteTextType, PAF3dbd::NoteTextBytes, number);
}

qint64 WPAF3Collection::ChildLinkAddress(qint32 number)
{
    return ScanAddress(ChildLinkType, PAF3dbd::ChildLinkBytes, number);
}

qint64 WPAF3Collection::SourceAddress(qint32 number)
{
    return ScanAddress(SourceType, PAF3dbd::SourceBytes, number);
}

qint64 WPAF3Collection::RepositoryAddress(qint32 number)
{
    return ScanAddress(RepositoryType, PAF3dbd::RepositoryBytes, number);
}

qint64 WPAF3Collection::CitationAddress(qint32 number)
{
    return ScanAddress(CitationType, PAF3dbd::CitationBytes, number);
}

qint64 WPAF3Collection::OtherEventAddress(qint32)
{
    return 0;
}

qint64 WPAF3Collection::EventTypeAddress(qint32)
{
    return 0;
}
