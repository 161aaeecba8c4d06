/*
 * Opens a PAF 4 database and turns record numbers into file offsets for the objects it creates.
 * Load() has to run first: it reads the header, builds the block lists, fills m_totals and then
 * reads the display order, stopping at the first failure. The address methods pass their record
 * type's layout to Address(), which works from m_blocks and m_totals. Individual() and Raredo()
 * take an offset of 0 or less as no record. The objects keep raw pointers to the collection or its
 * mapping, so they must not outlive it.
 */
#include "WPAF4Collection.h"

#include "PAF3dbd.h"
#include "PAF4dbd.h"
#include "PAFdbd.h"
#include "RecordBytes.h"
#include "WABSMarriage.h"
#include "WPAF34Note.h"
#include "WPAF34Repo.h"
#include "WPAF4Individual.h"
#include "WPAF4Marriage.h"
#include "WPAF4Source.h"
#include "WPAF4Submitter.h"
#include "WPAFBlockArray.h"
#include "WPAFMMF.h"

using namespace PAFdbd;

WPAF4Collection::WPAF4Collection(const QString& fileName) : WPAF34Collection(fileName) { }

WPAF4Collection::WPAF4Collection(const QString& fileName, QByteArray bytes)
        : WPAF34Collection(fileName, std::move(bytes))
{
}

// Defined here because the header only forward-declares WPAFBlockArray, and unique_ptr needs the
// full type to delete it.
WPAF4Collection::~WPAF4Collection() = default;

bool WPAF4Collection::Load()
{
    m_loadMessage.clear();
    if (!LoadHeader())
        return false;
    // More maps than the format has cannot be addressed.
    const qint32 maps = std::clamp(HeaderI32(Header34::MapCount), 0, PAF4dbd::LastMap + 1);
    // The clamp has brought maps between 0 and LastMap + 1, even when the header holds a negative
    // count.
    m_blocks = std::make_unique<WPAFBlockArray>(maps);
    if (!BuildBlockLists(*m_blocks, maps, PAF4dbd::BlockTypes, PAF4dbd::FirstMap))
        return false;
    if (!LoadTotals())
        return false;
    LoadDisplayOrder();
    return true;
}

// Fills m_totals from the totals block, then raises entries to the counts of the PAF 3 totals
// table where those are larger. Each failed check calls Refuse() and returns false before m_totals
// is touched.
bool WPAF4Collection::LoadTotals()
{
    const qint32 a = HeaderI32(Header34::TotalsBlock);
    if (a <= 0) {
        Refuse(QStringLiteral("Invalid PAF 4 File"));
        return false;
    }
    // Block a counts from 1 over the maps' blocks; its type byte sits in the
    // map block of the map it falls in.
    const qint64 map = (static_cast<qint64>(a) - 1) / BlocksPerMap;
    // With a = BlocksPerMap + 1, map is 1 and block is 0; subtracting 1 first keeps a =
    // BlocksPerMap in map 0.
    const qint64 block = (static_cast<qint64>(a) - 1) % BlocksPerMap;
    const char* mapBlock = m_map->RecordAt(map * MapBytes + PAF4dbd::FirstMap, BlockBytes);
    // With 8192-byte blocks, block 1 starts at byte 4096 and block 3 at 3 * 8192 - 4096 = 20480.
    const char* totals = m_map->RecordAt(static_cast<qint64>(a) * BlockBytes - 4096, BlockBytes);
    if (!mapBlock) {
        Refuse(QStringLiteral("Error with PAF"));
        return false;
    }
    if (static_cast<quint8>(mapBlock[block]) != TotalsBlockType) {
        Refuse(QStringLiteral("Invalid PAF 4 File"));
        return false;
    }
    if (!totals) {
        Refuse(QStringLiteral("Error with PAF"));
        return false;
    }
    for (int i = 0; i < PAF4dbd::TotalsCount; ++i)
        m_totals[static_cast<size_t>(i)] = static_cast<qint16>(sx::GetU16(totals + 2 * i));
    // The PAF 3 table has TotalsPerMap columns per map and m_totals has BlockTypes, so the two
    // indexes differ. The larger count wins: 5 here and 7 in the table gives 7.
    for (int m = 0; m <= PAF4dbd::LastMap; ++m) {
        for (int t = 1; t <= PAF4dbd::SharedTotalsTypes; ++t) {
            const qint16 older = m_map->I16At(PAF3dbd::TotalsTable + (m * PAF3dbd::TotalsPerMap + t - 1) * 2);
            qint16& total = m_totals[static_cast<size_t>(m * PAF4dbd::BlockTypes + t - 1)];
            total = std::max(total, older);
        }
    }
    return true;
}

// A map or type out of range gives 0 instead of reading outside m_totals. Types count from 1, so
// type 1 of map 2 is entry 2 * BlockTypes.
qint16 WPAF4Collection::Total(int map, int type) const
{
    if (map < 0 || map > PAF4dbd::LastMap || type < 1 || type > PAF4dbd::BlockTypes)
        return 0;
    return m_totals[static_cast<size_t>(map * PAF4dbd::BlockTypes + type - 1)];
}

qint64 WPAF4Collection::Address(quint8 type, int perBlock, int bytes, qint32 n) const
{
    return BlockListAddress(m_blocks.get(), m_totals.data(), PAF4dbd::BlockTypes, PAF4dbd::FirstMap, PAF4dbd::LastMap,
        type, perBlock, bytes, n);
}

qint64 WPAF4Collection::IndividualAddress(qint32 rin)
{
    return Address(PAF4dbd::Individual.type, PAF4dbd::Individual.perBlock, PAF4dbd::Individual.bytes, rin);
}

qint64 WPAF4Collection::RaredoAddress(qint32 mrin)
{
    return Address(PAF4dbd::Raredo.type, PAF4dbd::Raredo.perBlock, PAF4dbd::Raredo.bytes, mrin);
}

qint64 WPAF4Collection::TextBlockAddress(qint32 number)
{
    return Address(PAF4dbd::NoteText.type, PAF4dbd::NoteText.perBlock, PAF4dbd::NoteText.bytes, number);
}

qint64 WPAF4Collection::ChildLinkAddress(qint32 number)
{
    return Address(PAF4dbd::ChildLink.type, PAF4dbd::ChildLink.perBlock, PAF4dbd::ChildLink.bytes, number);
}

qint64 WPAF4Collection::SourceAddress(qint32 number)
{
    return Address(PAF4dbd::Source.type, PAF4dbd::Source.perBlock, PAF4dbd::Source.bytes, number);
}

qint64 WPAF4Collection::RepositoryAddress(qint32 number)
{
    return Address(PAF4dbd::Repository.type, PAF4dbd::Repository.perBlock, PAF4dbd::Repository.bytes, number);
}

qint64 WPAF4Collection::CitationAddress(qint32 number)
{
    return Address(PAF4dbd::Citation.type, PAF4dbd::Citation.perBlock, PAF4dbd::Citation.bytes, number);
}

qint64 WPAF4Collection::OtherEventAddress(qint32 number)
{
    return Address(PAF4dbd::OtherEvent.type, PAF4dbd::OtherEvent.perBlock, PAF4dbd::OtherEvent.bytes, number);
}

qint64 WPAF4Collection::EventTypeAddress(qint32 number)
{
    return Address(PAF4dbd::EventType.type, PAF4dbd::EventType.perBlock, PAF4dbd::EventType.bytes, number);
}

// An extension has the same number as the record it extends, so a person's rin finds it directly.
qint64 WPAF4Collection::IndividualExtensionAddress(qint32 rin)
{
    return Address(PAF4dbd::IndividualExtension.type, PAF4dbd::IndividualExtension.perBlock,
        PAF4dbd::IndividualExtension.bytes, rin);
}

qint64 WPAF4Collection::SourceExtensionAddress(qint32 number)
{
    return Address(
        PAF4dbd::SourceExtension.type, PAF4dbd::SourceExtension.perBlock, PAF4dbd::SourceExtension.bytes, number);
}

std::unique_ptr<WABSIndividual> WPAF4Collection::Individual(qint32 number)
{
    if (number == 0)
        return nullptr;
    // Display numbers are translated to a rin before addressing; Raredo() uses its number as
    // given.
    const qint32 rin = DisplayToRecord(number);
    const qint64 address = IndividualAddress(rin);
    if (address <= 0)
        return nullptr;
    return std::make_unique<WPAF4Individual>(this, m_map.get(), rin, address);
}

std::unique_ptr<WABSMarriage> WPAF4Collection::Raredo(qint32 number)
{
    if (number == 0)
        return nullptr;
    const qint64 address = RaredoAddress(number);
    if (address <= 0)
        return nullptr;
    return std::make_unique<WPAF4Marriage>(this, m_map.get(), number, address);
}

std::unique_ptr<WABSSubmitter> WPAF4Collection::Submitter()
{
    return std::make_unique<WPAF4Submitter>(m_map.get());
}

// Any number but 0 gives an object, with no address check here; Source() and Repository() work the
// same way.
std::unique_ptr<WABSNote> WPAF4Collection::Note(qint32 number)
{
    if (number == 0)
        return nullptr;
    return std::make_unique<WPAF34Note>(this, number);
}

std::unique_ptr<WABSSource> WPAF4Collection::Source(qint32 number)
{
    if (number == 0)
        return nullptr;
    return std::make_unique<WPAF4Source>(this, number);
}

std::unique_ptr<WABSRepo> WPAF4Collection::Repository(qint32 number)
{
    if (number == 0)
        return nullptr;
    return std::make_unique<WPAF34Repo>(this, number);
}
