/*
 * Opens a PAF 5 database by building lists of the blocks that hold each record type, then turns
 * record numbers into file offsets and record objects. Load must succeed before any lookup, since
 * the address methods work from the block lists and totals it fills. Each address method hands its
 * record type's layout to Address. The factory methods wrap the resulting address, or just the
 * number, in a new object owned by the caller.
 */
#include "WPAF5Collection.h"

#include "PAFdbd.h"
#include "RecordBytes.h"
#include "TextHelpers.h"
#include "WABSMarriage.h"
#include "WPAF5Individual.h"
#include "WPAF5Marriage.h"
#include "WPAF5Note.h"
#include "WPAF5Repo.h"
#include "WPAF5Source.h"
#include "WPAF5Submitter.h"
#include "WPAFBlockArray.h"
#include "WPAFMMF.h"
#include "paf5dbd.h"

using namespace paf5dbd;

WPAF5Collection::WPAF5Collection(const QString& fileName) : WPAFCollection(fileName) { }

WPAF5Collection::WPAF5Collection(const QString& fileName, QByteArray bytes)
        : WPAFCollection(fileName, std::move(bytes))
{
}

// Defined here because the header only forward-declares WPAFBlockArray, and unique_ptr needs the
// complete type to delete it.
WPAF5Collection::~WPAF5Collection() = default;

bool WPAF5Collection::Load()
{
    m_loadMessage.clear();
    if (!m_map)
        return false;
    // Until this is set, HeaderInfo returns no rows.
    m_header = m_map->Base();
    // More maps than the format has cannot be addressed.
    const qint32 maps = std::clamp(HeaderI32(Header::MapCount), 0, LastMap + 1);
    m_blocks = std::make_unique<WPAFBlockArray>(maps);
    // A failure here ends the load before the totals and the display order are built.
    if (!BuildBlockLists(*m_blocks, maps, BlockTypes, FirstMap))
        return false;
    // Totals are signed 16-bit values packed without gaps: entry 3 is read at TotalsTable + 6.
    for (int i = 0; i < TotalsCount; ++i)
        m_totals[static_cast<size_t>(i)] = m_map->I16At(TotalsTable + 2 * i);
    // Individuals and families each pass their count, the head of their deleted-record chain, the
    // offset of its next link, and the record size.
    BuildDisplayOrder({HeaderI32(Header::IndividualCount), HeaderI32(Header::FirstDeletedIndividual),
        Individual5::FreeChain, paf5dbd::Individual.bytes, HeaderI32(Header::RaredoCount),
        HeaderI32(Header::FirstDeletedRaredo), Raredo5::FreeChain, paf5dbd::Raredo.bytes});
    return true;
}

qint64 WPAF5Collection::Address(quint8 type, int perBlock, int bytes, qint32 n) const
{
    // Shared by all the address methods, which differ only in the layout they pass; Individual and
    // Raredo take a result of 0 or less as no record.
    return BlockListAddress(m_blocks.get(), m_totals.data(), BlockTypes, FirstMap, LastMap, type, perBlock, bytes, n);
}

qint64 WPAF5Collection::IndividualAddress(qint32 rin)
{
    return Address(paf5dbd::Individual.type, paf5dbd::Individual.perBlock, paf5dbd::Individual.bytes, rin);
}

qint64 WPAF5Collection::RaredoAddress(qint32 mrin)
{
    return Address(paf5dbd::Raredo.type, paf5dbd::Raredo.perBlock, paf5dbd::Raredo.bytes, mrin);
}

qint64 WPAF5Collection::TextBlockAddress(qint32 number)
{
    return Address(paf5dbd::NoteText.type, paf5dbd::NoteText.perBlock, paf5dbd::NoteText.bytes, number);
}

qint64 WPAF5Collection::ChildLinkAddress(qint32 number)
{
    return Address(paf5dbd::ChildLink.type, paf5dbd::ChildLink.perBlock, paf5dbd::ChildLink.bytes, number);
}

qint64 WPAF5Collection::SourceAddress(qint32 number)
{
    return Address(paf5dbd::Source.type, paf5dbd::Source.perBlock, paf5dbd::Source.bytes, number);
}

qint64 WPAF5Collection::RepositoryAddress(qint32 number)
{
    return Address(paf5dbd::Repository.type, paf5dbd::Repository.perBlock, paf5dbd::Repository.bytes, number);
}

qint64 WPAF5Collection::CitationAddress(qint32 number)
{
    return Address(paf5dbd::Citation.type, paf5dbd::Citation.perBlock, paf5dbd::Citation.bytes, number);
}

qint64 WPAF5Collection::OtherEventAddress(qint32 number)
{
    return Address(paf5dbd::OtherEvent.type, paf5dbd::OtherEvent.perBlock, paf5dbd::OtherEvent.bytes, number);
}

qint64 WPAF5Collection::EventTypeAddress(qint32 number)
{
    return Address(paf5dbd::EventType.type, paf5dbd::EventType.perBlock, paf5dbd::EventType.bytes, number);
}

qint32 WPAF5Collection::CitationChain(qint32 first, QList<qint32>& list)
{
    return WalkCitationChain(first, list, Citation5::Next, paf5dbd::Citation.bytes);
}

std::unique_ptr<WABSIndividual> WPAF5Collection::Individual(qint32 number)
{
    if (number == 0)
        return nullptr;
    // The caller counts in display order, so the number is first mapped to a record number; Raredo
    // takes its number as the record number directly.
    const qint32 rin = DisplayToRecord(number);
    const qint64 address = IndividualAddress(rin);
    if (address <= 0)
        return nullptr;
    return std::make_unique<WPAF5Individual>(this, rin, address);
}

std::unique_ptr<WABSMarriage> WPAF5Collection::Raredo(qint32 number)
{
    if (number == 0)
        return nullptr;
    const qint64 address = RaredoAddress(number);
    if (address <= 0)
        return nullptr;
    return std::make_unique<WPAF5Marriage>(this, number, address);
}

std::unique_ptr<WABSSubmitter> WPAF5Collection::Submitter()
{
    return std::make_unique<WPAF5Submitter>(m_map.get());
}

std::unique_ptr<WABSNote> WPAF5Collection::Note(qint32 number)
{
    if (number == 0)
        return nullptr;
    // Only 0 is refused here and no address is looked up, so a non-null object does not prove that
    // the record exists. Source and Repository work the same way.
    return std::make_unique<WPAF5Note>(this, number);
}

std::unique_ptr<WABSSource> WPAF5Collection::Source(qint32 number)
{
    if (number == 0)
        return nullptr;
    return std::make_unique<WPAF5Source>(this, number);
}

std::unique_ptr<WABSRepo> WPAF5Collection::Repository(qint32 number)
{
    if (number == 0)
        return nullptr;
    return std::make_unique<WPAF5Repo>(this, number);
}

qint32 WPAF5Collection::RaredoCount()
{
    // A negative count in a damaged header is reported as 0.
    return std::max(HeaderI32(Header::RaredoCount), 0);
}

qint32 WPAF5Collection::NoteCount()
{
    return std::max(HeaderI32(Header::NoteCount), 0);
}

qint32 WPAF5Collection::SourceCount()
{
    return std::max(HeaderI32(Header::SourceCount), 0);
}

QList<HeaderRec> WPAF5Collection::HeaderInfo()
{
    QList<HeaderRec> rows;
    if (!m_header)
        return rows;
    auto add = [&rows](const char* label, const QString& value) {
        rows.append(HeaderRec {QLatin1String(label), value, QString()});
    };
    add("Source", QStringLiteral("PAF"));
    add("Oldest Version", sx::Utf8ToAnsi(HeaderField(Header::OldestVersion, Header::VersionWidth)));
    add("Version", sx::Utf8ToAnsi(HeaderField(Header::Version, Header::VersionWidth)));
    add("Deleted Individuals", QString::number(m_deletedIndividuals));
    add("Deleted Marriages", QString::number(m_deletedRaredos));
    return rows;
}
