// Any bytes as a PAF database: the reader its signature picks (else one by
// the first byte) loads it, then every part of the first records is read.
// The same bytes are then looked up as a Lindmark database, whose layout the
// importers read through the same lookup.
// No address taken from the file may lead outside the map, and every chain
// must end.
#include "ModelTypes.h"
#include "ViewerError.h"
#include "WABSAddress.h"
#include "WABSCitation.h"
#include "WABSIndividual.h"
#include "WABSLDSEvent.h"
#include "WABSMarriage.h"
#include "WABSName.h"
#include "WABSNote.h"
#include "WABSPlace.h"
#include "WABSRepo.h"
#include "WABSSource.h"
#include "WABSSubmitter.h"
#include "WABSVitEvent.h"
#include "WDate.h"
#include "WPAF3Collection.h"
#include "WPAF4Collection.h"
#include "WPAF5Collection.h"
#include "WPAFBlockArray.h"
#include "WPAFMMF.h"
#include "WPAFRecordMap.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstring>
#include <functional>

namespace {

// 3, 4 or 5 by the signature fields at offsets 4 and 8, as the factory
// decides; a file that has none still goes to one reader.
int Generation(const uint8_t* data, size_t size)
{
    // Collects up to 4 bytes and stops early at a zero byte or the end of the input. The size test
    // must stand before data[i]: in a 10-byte input the field at 8 gets two bytes at most, and an
    // offset past the end gives an empty field.
    auto field = [&](size_t offset) {
        QByteArray f;
        for (size_t i = offset; i < offset + 4 && i < size && data[i] != 0; ++i)
            f.append(static_cast<char>(data[i]));
        return f;
    };
    // The whole field is compared, so "300" followed by a zero byte matches but "3000" does not.
    const QByteArray b = field(8);
    if (b == "300")
        return 3;
    if (b == "400")
        return 4;
    // The only generation that needs both fields: "PAF" at offset 8 and "500" at offset 4.
    if (b == "PAF" && field(4) == "500")
        return 5;
    // Spreads unsigned inputs over the three readers: a first byte of 80 leaves 2 and gives 5.
    // Empty input has no first byte to read and gives 3.
    return size > 0 ? 3 + data[0] % 3 : 3;
}

// The bytes are read where they are, as a mapping of the file would be.
std::unique_ptr<WPAFCollection> Reader(int generation, const QByteArray& bytes)
{
    const QString name = QStringLiteral("fuzz.paf");
    // Expects 3, 4 or 5 from Generation; anything other than 3 or 4 ends at the last reader.
    if (generation == 3)
        return std::make_unique<WPAF3Collection>(name, bytes);
    if (generation == 4)
        return std::make_unique<WPAF4Collection>(name, bytes);
    return std::make_unique<WPAF5Collection>(name, bytes);
}

// Measuring the text means it has to be built, which is what runs the reader's code.
qsizetype Touch(const QString& s)
{
    return s.size();
}

// Takes a getter because events, individuals and families each offer their own Citation method;
// one loop then serves them all.
qsizetype ReadCitations(const std::function<std::unique_ptr<WABSCitation>(qint32)>& get, qint32 count)
{
    qsizetype sink = 0;
    // Goes one past the count to test the reader's own range check, but never beyond 8: a count of
    // 2 asks for 1 to 3, a count of 20 for 1 to 8, and a count of 0 still asks for 1.
    for (qint32 i = 1; i <= std::min(count + 1, 8); ++i) {
        if (std::unique_ptr<WABSCitation> c = get(i)) {
            sink += Touch(c->CitationText());
            if (std::unique_ptr<WABSSource> s = c->Source())
                sink += s->RepositoryNumber() + s->HasText() + (s->Text() ? 1 : 0);
        }
    }
    return sink;
}

// Borrows the event and takes null as nothing to read. Callers may pass get() on a temporary,
// since that lives until the call returns.
qsizetype ReadEvent(WABSEvent* e)
{
    if (!e)
        return 0;
    qsizetype sink = Touch(e->DateText()) + Touch(e->SortDateText()) + Touch(e->TypeName())
        + Touch(e->DescriptionText()) + Touch(e->NoteText()) + e->HasNote() + e->HasValidDate();
    if (std::unique_ptr<WABSPlace> p = e->Place()) {
        sink += Touch(p->DisplayText()) + p->CitationCount();
        if (std::unique_ptr<WABSNote> n = p->Note())
            sink += n->Lines().size();
        // Asked for whatever the place's citation count says, so a place with none is tried as
        // well.
        if (std::unique_ptr<WABSCitation> c = p->Citation(1))
            sink += Touch(c->DetailText());
    }
    sink += ReadCitations([e](qint32 i) { return e->Citation(i); }, e->CitationCount());
    return sink;
}

// Reads one person and, through ReadEvent and ReadCitations, everything hanging from it; a missing
// person adds 0.
qsizetype ReadIndividual(WPAFCollection& c, qint32 n)
{
    std::unique_ptr<WABSIndividual> ind = c.Individual(n);
    if (!ind)
        return 0;
    qsizetype sink = Touch(ind->IdText()) + Touch(ind->RefText()) + Touch(ind->AfnText()) + ind->Sex().unicode();
    sink += Touch(ind->DisplayName()) + Touch(ind->AgeText()) + Touch(ind->NotesText());
    sink += Touch(ind->ChangedDateText()) + ind->HasNoParents() + ind->HasNoSpouseRaredo();
    // A plain pointer that owns nothing, so it is used while the individual is still alive.
    if (const WDate* d = ind->CreatedDate())
        sink += Touch(d->DisplayText());
    if (std::unique_ptr<WABSName> name = ind->PrimaryName())
        sink += Touch(name->Prefix()) + Touch(name->Suffix()) + Touch(name->GivenNames());
    for (int type : {sx::BirthEvent, sx::DeathEvent, sx::ChristeningEvent, sx::BurialEvent})
        sink += ReadEvent(ind->Event(type, 1).get());
    const qint32 others = ind->EventCount(sx::OtherEvent);
    // As with citations, one event past the count is asked for, up to 8; ReadEvent takes the null
    // that may come back.
    for (qint32 e = 1; e <= std::min(others + 1, 8); ++e)
        sink += ReadEvent(ind->Event(sx::OtherEvent, e).get());
    for (int type : {sx::LdsBaptismEvent, sx::LdsEndowmentEvent, sx::LdsSealedToParentsEvent}) {
        // Kept in a variable because it is used twice: as a general event, and for the temple flag
        // that only this type has.
        std::unique_ptr<WABSLDSEvent> lds = ind->LDSEvent(type);
        sink += ReadEvent(lds.get()) + (lds ? lds->HasTemple() : 0);
    }
    sink += ReadCitations([&ind](qint32 i) { return ind->Citation(i); }, ind->CitationCount());
    for (qint32 p = 1; p <= std::min(ind->ParentRaredoCount(), 4); ++p) {
        // Set to zero first, so a call that fills in nothing adds 0 and not an undefined value.
        qint32 family = 0;
        int mother = 0;
        int father = 0;
        ind->ParentRaredoWithRelations(p, family, mother, father);
        sink += family;
    }
    for (qint32 s = 1; s <= std::min(ind->SpouseRaredoCount(), 4); ++s)
        sink += ind->SpouseRaredo(s);
    sink += Touch(c.PersonSummary(n));
    return sink;
}

// Tests for a missing family, so a damaged file may lack one within its own count.
qsizetype ReadFamily(WPAFCollection& c, qint32 n)
{
    std::unique_ptr<WABSMarriage> fam = c.Raredo(n);
    if (!fam)
        return 0;
    qsizetype sink = fam->SpouseCount() + Touch(fam->MarriageText()) + Touch(fam->SortDateText());
    sink += Touch(fam->NotesText()) + fam->HusbandNumber() + fam->WifeNumber();
    sink += ReadCitations([&fam](qint32 i) { return fam->Citation(i); }, fam->CitationCount());
    // Sorted before the children are read, so the loop runs over the links as the sort left them.
    fam->SortChildren();
    for (qint32 k = 1; k <= fam->ChildCount(); ++k)
        sink += fam->Child(k);
    for (qint32 k = 1; k <= fam->LDSEventCount(); ++k)
        sink += ReadEvent(fam->LDSEvent(k).get());
    return sink;
}

// Records of the kinds the importers read, through the Lindmark layout.
qsizetype LookUpLindmark(const QByteArray& bytes)
{
    const WPAFLayout layout = WPAFLayout::Lindmark();
    WPAFMMF map(QStringLiteral("fuzz.jq"), bytes);
    // The count comes from the file and sizes the array below, so it is clamped first: a negative
    // one becomes 0, and one that is too large becomes lastMap + 1, the number of maps from 0 to
    // lastMap.
    const qint32 clusters = std::clamp(map.I32At(312), 0, layout.lastMap + 1);
    WPAFBlockArray blocks(clusters);
    // Every row must be built before the first lookup, which finds its blocks through them.
    for (qint32 c = 0; c < clusters; ++c)
        blocks.BuildRow(map, c, layout.types, layout.firstMap);
    const std::vector<qint16> counts = sx::ReadPafMapCounts(map, layout);
    qsizetype sink = 0;
    // One record kind: the type looked for, how many records a block holds, and the bytes from one
    // record to the next.
    struct Kind {
        quint8 type;
        int perBlock;
        int spacing;
    };
    // The product of the last two numbers stays below 8192 in each row, for example 19 * 420 =
    // 7980 and 62 * 132 = 8184. Type 2 is tried with two spacings. Record 0 is asked for too, as
    // the number below the first.
    for (const Kind k : {Kind {2, 19, 420}, Kind {2, 15, 542}, Kind {3, 62, 132}, Kind {5, 146, 56}, Kind {17, 127, 64}})
        for (qint32 n = 0; n <= 24; ++n) {
            const WPAFLookup f = sx::FindPafRecord(map, blocks, counts.data(), layout, k.type, k.perBlock, k.spacing, n);
            // A record reported as found must lie inside the map: with a spacing of 56 the test
            // covers the 55 bytes from address + 1. The trap turns a wrong address into a crash
            // the fuzzer reports, even if nothing reads there.
            if (f.status == WPAFLookup::Found && !map.Contains(f.address + 1, k.spacing - 1))
                __builtin_trap();
            sink += f.block + f.index;
        }
    return sink;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    volatile qsizetype sink = 0;
    try {
        std::unique_ptr<WPAFCollection> c = Reader(
            Generation(data, size), QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
        // A failed load skips the reads but does not return, because the Lindmark lookup below has
        // to run for every input.
        if (c->Load()) {
            c->AfterLoad();
            // The caps here are lower than 64 because each person brings many nested events,
            // places and citations.
            for (qint32 n = 1; n <= std::min<qint32>(c->IndividualCount(), 24); ++n)
                sink = sink + ReadIndividual(*c, n);
            for (qint32 n = 1; n <= std::min<qint32>(c->RaredoCount(), 24); ++n)
                sink = sink + ReadFamily(*c, n);
            for (qint32 n = 1; n <= std::min<qint32>(c->NoteCount(), 8); ++n)
                sink = sink + Touch(c->Note(n)->JoinedText(QStringLiteral("\r\n")));
            for (qint32 n = 1; n <= std::min<qint32>(c->SourceCount(), 8); ++n)
                sink = sink + Touch(c->Source(n)->DescriptionText()) + c->Source(n)->HasNote();
            for (qint32 n = 1; n <= 4; ++n) {
                std::unique_ptr<WABSRepo> repo = c->Repository(n);
                sink = sink + Touch(repo->Name());
                if (std::unique_ptr<WABSAddress> a = repo->Address())
                    sink = sink + Touch(a->AddressText()) + Touch(a->Phone());
            }
            if (std::unique_ptr<WABSSubmitter> s = c->Submitter())
                sink = sink + Touch(s->Name()) + Touch(s->Email()) + Touch(s->Phone());
            for (const HeaderRec& r : c->HeaderInfo())
                sink = sink + Touch(r.Value);
            sink = sink + c->FindIndividualById(QStringLiteral("3")) + Touch(c->FileDateText());
        }
    } catch (const sx::ViewerError&) {
        // An empty file cannot be mapped.
    }
    // A try block of its own, so that an exception from the first reader does not keep the same
    // bytes from the second lookup.
    try {
        sink = sink + LookUpLindmark(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    } catch (const sx::ViewerError&) {
    }
    (void)sink;
    return 0;
}
