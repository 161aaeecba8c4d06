// Any bytes as a GEDCOM file: loading, the link pass, sorting the spouse
// families and reading every part of every record must hold, and no read
// may leave the map. The bytes are read where they are, as a mapping of the
// file would be.
#include "ModelTypes.h"
#include "NameSearch.h"
#include "PendingMessages.h"
#include "ViewerError.h"
#include "WABSAddress.h"
#include "WABSCitation.h"
#include "WABSIndividual.h"
#include "WABSLDSEvent.h"
#include "WABSMarriage.h"
#include "WABSName.h"
#include "WABSNote.h"
#include "WABSRepo.h"
#include "WABSSource.h"
#include "WABSSubmitter.h"
#include "WABSVitEvent.h"
#include "WColSortIterator.h"
#include "WGEDCollection.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

namespace {

// The size can only be had once the text has been built, so each call runs the whole text path
// behind it.
qsizetype Touch(const QString& s)
{
    return s.size();
}

// Returns a sum whose value means nothing; it only makes each result count. Flags add 0 or 1, and
// a number without an individual adds 0.
qsizetype ReadIndividual(WGEDCollection& c, qint32 n)
{
    std::unique_ptr<WABSIndividual> ind = c.Individual(n);
    if (!ind)
        return 0;
    qsizetype sink = Touch(ind->IdText()) + Touch(ind->RefText()) + Touch(ind->AfnText()) + ind->Sex().unicode();
    sink += Touch(ind->DisplayName()) + Touch(ind->Surname()) + Touch(ind->GivenNames()) + Touch(ind->AgeText());
    sink += Touch(ind->LifeSpanText(true)) + Touch(ind->NotesText()) + Touch(ind->CitationsText());
    sink += Touch(ind->ChangedDateText()) + Touch(ind->RecordText()) + ind->IsLiving(110);
    if (std::unique_ptr<WABSName> name = ind->PrimaryName())
        sink += Touch(name->Prefix()) + Touch(name->Suffix()) + Touch(name->CitationsText()) + Touch(name->NoteText());
    for (int type : {sx::BirthEvent, sx::DeathEvent, sx::ChristeningEvent, sx::BurialEvent})
        sink += Touch(ind->EventText(type)) + ind->EventYear(type);
    // Unlike the people in the entry point, the events have no cap, so all those counted are read.
    // Each number from 1 to EventCount must give an event, as the result is used untested.
    for (qint32 e = 1; e <= ind->EventCount(sx::OtherEvent); ++e) {
        std::unique_ptr<WABSVitEvent> ev = ind->Event(sx::OtherEvent, e);
        sink += Touch(ev->TypeName()) + Touch(ev->DescriptionText()) + Touch(ev->DateText()) + Touch(ev->PlaceText())
            + Touch(ev->NoteText()) + Touch(ev->CitationsText()) + ev->HasNote();
    }
    for (int type : {sx::LdsBaptismEvent, sx::LdsEndowmentEvent, sx::LdsSealedToParentsEvent}) {
        // An ordinance that gives no event is skipped.
        if (std::unique_ptr<WABSLDSEvent> lds = ind->LDSEvent(type))
            sink += Touch(lds->DateText()) + Touch(lds->PlaceText()) + lds->HasTemple();
    }
    for (qint32 i = 1; i <= ind->CitationCount(); ++i) {
        std::unique_ptr<WABSCitation> cit = ind->Citation(i);
        // The conditional turns a missing citation into an empty source pointer, so one test
        // covers both cases. The source lives only as long as the if statement.
        if (std::unique_ptr<WABSSource> src = cit ? cit->Source() : nullptr)
            sink += Touch(src->RecordText()) + src->RepositoryNumber() + src->HasText();
    }
    sink += Touch(c.PersonSummary(n));
    return sink;
}

// Expects n between 1 and RaredoCount(), as the caller's loop ensures.
qsizetype ReadFamily(WGEDCollection& c, qint32 n)
{
    std::unique_ptr<WABSMarriage> fam = c.Raredo(n);
    qsizetype sink = fam->SpouseCount() + Touch(fam->MarriageText()) + Touch(fam->SortDateText());
    sink += Touch(fam->RecordText()) + Touch(fam->NotesText()) + Touch(fam->CitationsText());
    // Goes before the child loop so that Child is exercised on the sorted order, not the order of
    // the file.
    fam->SortChildren();
    for (qint32 k = 1; k <= fam->ChildCount(); ++k)
        sink += fam->Child(k);
    for (qint32 k = 1; k <= fam->LDSEventCount(); ++k)
        sink += Touch(fam->LDSEvent(k)->DateText());
    return sink;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Volatile makes every store count, so the compiler cannot drop the reads whose results end up
    // here.
    volatile qsizetype sink = 0;
    try {
        // The byte array copies the fuzzer's buffer, so no file is needed and the input itself
        // stays unchanged.
        WGEDCollection c(QStringLiteral("fuzz.ged"),
            QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
        // A file that Load refuses ends here: neither the link pass nor the reads may run on a
        // collection that did not load.
        if (!c.Load())
            return 0;
        c.AfterLoad();
        // At most 64 people and 64 families are read in full, which keeps an input with thousands
        // of small records quick. With 10 people n runs from 1 to 10.
        const qint32 people = std::min<qint32>(c.IndividualCount(), 64);
        for (qint32 n = 1; n <= people; ++n)
            sink = sink + ReadIndividual(c, n);
        const qint32 families = std::min<qint32>(c.RaredoCount(), 64);
        for (qint32 n = 1; n <= families; ++n)
            sink = sink + ReadFamily(c, n);
        for (qint32 n = 1; n <= std::min<qint32>(c.NoteCount(), 16); ++n)
            sink = sink + Touch(c.Note(n)->JoinedText(QStringLiteral("\r\n")));
        for (qint32 n = 1; n <= std::min<qint32>(c.SourceCount(), 16); ++n)
            sink = sink + Touch(c.Source(n)->DescriptionText());
        for (qint32 n = 1; n <= std::min<qint32>(c.CountOf(WGEDCollection::RepositorySlot), 16); ++n) {
            // Held in a variable because the address is fetched from it afterwards. A repository
            // without an address skips the inner reads.
            std::unique_ptr<WABSRepo> repo = c.Repository(n);
            sink = sink + Touch(repo->Name()) + Touch(repo->RecordText());
            if (std::unique_ptr<WABSAddress> a = repo->Address())
                sink = sink + Touch(a->AddressText()) + Touch(a->City());
        }
        if (std::unique_ptr<WABSSubmitter> s = c.Submitter())
            sink = sink + Touch(s->Name()) + Touch(s->Email()) + Touch(s->AddressLine2());
        // The loop keeps the returned list alive until its last entry, so the references into it
        // stay valid.
        for (const HeaderRec& r : c.HeaderInfo())
            sink = sink + Touch(r.Value);
        sink = sink + Touch(c.HeaderText());
        // Sorting takes in every person, not just the 64 read above, so it needs its own limit:
        // 256 people are sorted and searched, 257 are not.
        if (c.IndividualCount() <= 256) {
            WColSortIterator it(QString(), &c, 0);
            // The sort comes before both searches, which take the iterator in the order it leaves.
            it.SortByColumn(7);
            sink = sink + sx::FindBySurnameGiven(it, QStringLiteral("M"), QString())
                + sx::FindByName(it, QStringLiteral("zz"));
        }
    } catch (const sx::ViewerError&) {
        // An empty file cannot be mapped; one without records is refused; a
        // damaged one may name a missing record.
    }
    (void)sink;
    return 0;
}
