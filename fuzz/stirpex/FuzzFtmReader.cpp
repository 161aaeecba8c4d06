// Any bytes as a Raredo Tree Maker file: loading, the family links, sorting
// and reading every part of every record must hold, every chain must end,
// and no read may leave the map.
#include "ModelTypes.h"
#include "ViewerError.h"
#include "WABSCitation.h"
#include "WABSIndividual.h"
#include "WABSLDSEvent.h"
#include "WABSMarriage.h"
#include "WABSName.h"
#include "WABSNote.h"
#include "WABSSource.h"
#include "WABSSubmitter.h"
#include "WABSVitEvent.h"
#include "WFTWCollection.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstddef>
#include <cstdint>

namespace {

// One path for the whole process, rewritten for each input; the process id keeps parallel fuzzers
// apart.
const QString& FuzzFile()
{
    static const QString path
        = QDir::tempPath() + QStringLiteral("/fuzz-ftm-%1.ftw").arg(QCoreApplication::applicationPid());
    return path;
}

// Taking the size forces the text to be built in full, and gives the caller a number to add to its
// volatile sum.
qsizetype Touch(const QString& s)
{
    return s.size();
}

// Borrows the source and accepts null, so callers can pass the result of get() on an empty
// pointer.
qsizetype ReadSource(WABSSource* src)
{
    if (!src)
        return 0;
    return Touch(src->DescriptionText()) + Touch(src->Title()) + src->HasNote() + Touch(src->RecordText());
}

// Record numbers start at 1. A number that yields no individual adds nothing.
qsizetype ReadIndividual(WFTWCollection& c, qint32 n)
{
    std::unique_ptr<WABSIndividual> ind = c.Individual(n);
    if (!ind)
        return 0;
    qsizetype sink = Touch(ind->IdText()) + ind->Sex().unicode() + Touch(ind->DisplayName());
    sink += Touch(ind->Surname()) + Touch(ind->GivenNames()) + Touch(ind->AgeText()) + Touch(ind->NotesText());
    sink += Touch(ind->CitationsText()) + Touch(ind->ChangedDateText()) + Touch(ind->LifeSpanText(true));
    for (int type : {sx::BirthEvent, sx::DeathEvent, sx::ChristeningEvent, sx::BurialEvent})
        sink += Touch(ind->EventText(type)) + ind->EventYear(type);
    // The count comes from a damaged file and may be huge, so at most 64 events are read; a zero
    // or negative count skips the loop.
    for (qint32 e = 1; e <= std::min<qint32>(ind->EventCount(sx::OtherEvent), 64); ++e) {
        if (std::unique_ptr<WABSVitEvent> ev = ind->Event(sx::OtherEvent, e))
            sink += Touch(ev->TypeName()) + Touch(ev->DateText()) + Touch(ev->PlaceText()) + Touch(ev->CitationsText());
    }
    for (int type : {sx::LdsBaptismEvent, sx::LdsEndowmentEvent, sx::LdsSealedToParentsEvent}) {
        if (std::unique_ptr<WABSLDSEvent> lds = ind->LDSEvent(type))
            sink += Touch(lds->DateText()) + Touch(lds->PlaceText()) + Touch(lds->TypeName());
    }
    for (qint32 i = 1; i <= std::min<qint32>(ind->CitationCount(), 16); ++i) {
        std::unique_ptr<WABSCitation> cit = ind->Citation(i);
        // A missing citation becomes a missing source, which ReadSource takes as null. The pointer
        // keeps the source alive during that call.
        std::unique_ptr<WABSSource> src = cit ? cit->Source() : nullptr;
        sink += ReadSource(src.get());
    }
    sink += Touch(c.PersonSummary(n));
    return sink;
}

// The caller keeps n between 1 and RaredoCount(), because the family is used without a null test.
qsizetype ReadFamily(WFTWCollection& c, qint32 n)
{
    std::unique_ptr<WABSMarriage> fam = c.Raredo(n);
    qsizetype sink = fam->SpouseCount() + Touch(fam->MarriageText()) + Touch(fam->NotesText());
    sink += Touch(fam->CitationsText());
    // Sorting comes first, so the loop reads the children through the order it leaves. The loop
    // has no cap of its own: a child chain that never ended would show up here as a hang.
    fam->SortChildren();
    for (qint32 k = 1; k <= fam->ChildCount(); ++k)
        sink += fam->Child(k);
    return sink;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    {
        // The inner block closes the file, and so flushes its bytes, before the collection opens
        // it by name. Without that the reader could see a file that is still empty or cut short.
        QFile f(FuzzFile());
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    volatile qsizetype sink = 0;
    try {
        WFTWCollection c(FuzzFile());
        c.Load();
        // Must follow Load and come before the reads below, which follow the links between people
        // and families.
        c.AfterLoad();
        // Caps the work for each input: a file claiming 1000 people has numbers 1 to 64 read, one
        // claiming none skips the loop.
        const qint32 people = std::min<qint32>(c.IndividualCount(), 64);
        for (qint32 n = 1; n <= people; ++n)
            sink = sink + ReadIndividual(c, n);
        const qint32 families = std::min<qint32>(c.RaredoCount(), 64);
        for (qint32 n = 1; n <= families; ++n)
            sink = sink + ReadFamily(c, n);
        for (qint32 n = 1; n <= std::min<qint32>(c.NoteCount(), 16); ++n)
            sink = sink + Touch(c.NoteText(n));
        for (qint32 n = 1; n <= std::min<qint32>(c.SourceCount(), 16); ++n) {
            std::unique_ptr<WABSSource> src = c.Source(n);
            sink = sink + ReadSource(src.get());
        }
        // Kept in a variable because three texts are read from the same object.
        std::unique_ptr<WABSSubmitter> s = c.Submitter();
        sink = sink + Touch(s->Name()) + Touch(s->AddressLine3()) + Touch(s->Email());
        for (const HeaderRec& r : c.HeaderInfo())
            sink = sink + Touch(r.Value);
    } catch (const sx::ViewerError&) {
        // An empty file cannot be mapped.
    }
    // The collection ended with the try block, so its mapping is gone before the file is removed.
    // A ViewerError comes through here too.
    QFile::remove(FuzzFile());
    (void)sink;
    return 0;
}
