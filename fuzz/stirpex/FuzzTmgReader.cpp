// Any bytes as the files of a project of The Master Genealogist: the project
// file, its dBase tables and memo files. Opening, the id indexes, the
// derived families and reading every part of the first records must hold.
//
// Input: the project's files in name order, separated by "TMG!", over a
// small sound project (see fuzzhome::FileSet; CV_FUZZ_WRITE_SEED writes the
// seed).
#include "../FuzzHome.h"

#include "DbaseError.h"
#include "ModelTypes.h"
#include "TmgProjectWriter.h"
#include "ViewerError.h"
#include "WABSCitation.h"
#include "WABSIndividual.h"
#include "WABSMarriage.h"
#include "WABSName.h"
#include "WABSNote.h"
#include "WABSSource.h"
#include "WABSVitEvent.h"
#include "WTMGCollection.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

using sx::testing::TmgDateCode;
using Writer = sx::testing::TmgProjectWriter;

// The sound project that every input is laid over. TheProject makes it once and keeps it for the
// whole run, so the paths stay the same from one input to the next.
struct Project {
    QString folder;
    QString projectFile;
    // The order decides which part of an input lands in which file, so the paths handed over must
    // be sorted the same way on each run for a saved input to mean the same thing.
    std::unique_ptr<fuzzhome::FileSet> files; // in name order
};

// Adds a person and their primary name under the same id. The birth date comes from the id: 3
// gives year 1883, month 4, day 4. Ids up to 27 give a day that exists in every month.
void AddPerson(Writer& w, qint32 id, char sex, const QByteArray& given, const QByteArray& surname)
{
    Writer::Person p;
    p.id = id;
    p.sex = sex;
    p.birth = TmgDateCode(1880 + id, id % 12 + 1, id + 1);
    w.Add(p);
    Writer::Name n;
    n.person = id;
    n.given = given;
    n.surname = surname;
    n.primary = true;
    w.Add(n);
}

// Written once per run, in memory-backed storage where there is some.
Project& TheProject()
{
    // A function static, so the lambda runs on the first call and later inputs find the files
    // already there.
    static Project project = [] {
        Project p;
        const QString base = QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
        // The process id keeps fuzzers running side by side out of each other's files.
        p.folder = base + QStringLiteral("/fuzz-tmg-%1").arg(QCoreApplication::applicationPid());
        // A folder left by an earlier process with the same id would add its files to the listing
        // below, so it goes first.
        QDir(p.folder).removeRecursively();
        QDir().mkpath(p.folder);
        Writer w(p.folder);
        w.AddStandardTags();
        AddPerson(w, 1, 'M', "Thomas", "Brook");
        AddPerson(w, 2, 'F', "Mary", "Hale");
        AddPerson(w, 3, 'M', "John", "Brook");
        AddPerson(w, 4, 'F', "Ada", "Brook");
        // The event's number is kept because the citation and the witness below refer to it. Its
        // place, 9, is added further down.
        const qint32 wedding = w.Add(Writer::Event {.type = 4,
            .per1 = 1,
            .per2 = 2,
            .date = TmgDateCode(1905, 5, 1),
            .place = 9,
            .memo = "In the parish church"});
        // Month and day are 0, so this date has only a year.
        w.Add(Writer::Event {.type = 3, .per1 = 1, .date = TmgDateCode(1950, 0, 0, '2')});
        w.Add(Writer::Place {9, "Church $!&$!&^xLondon"});
        w.Add(Writer::Source {.id = 3, .type = 1, .title = "Register"});
        w.Add(Writer::SourceType {1, "Parish register"});
        w.Add(Writer::Citation {'E', wedding, 3, "page 12"});
        // Person 3 is tied to both 1 and 2, person 4 to 1 alone, so the derived families meet both
        // a couple and a single parent.
        w.Add(Writer::Relation {3, 1, 70});
        w.Add(Writer::Relation {3, 2, 71});
        w.Add(Writer::Relation {4, 1, 70});
        w.Add(Writer::Witness {.person = 3, .event = wedding});
        // Must come before the listing, which picks up what has been written to the folder.
        p.projectFile = w.Write();
        QStringList paths;
        for (const QString& name : QDir(p.folder).entryList(QDir::Files, QDir::Name))
            paths << p.folder + QLatin1Char('/') + name;
        p.files = std::make_unique<fuzzhome::FileSet>("TMG!", paths);
        return p;
    }();
    // Registered once the project is made, so it runs before the project is
    // destroyed at exit (a handler registered while it was being made would
    // run after, on a freed name).
    static const bool removedAtExit = (std::atexit([] { QDir(TheProject().folder).removeRecursively(); }), true);
    (void)removedAtExit;
    return project;
}

// Makes the caller's sum depend on the text, so that building it cannot be dropped as unused. Only
// the length is read.
qsizetype Touch(const QString& s)
{
    return s.size();
}

// Asks for each text and record of one person and adds up lengths and numbers. The sum means
// nothing in itself; an individual that is not there gives 0.
qsizetype ReadIndividual(WTMGCollection& c, qint32 n)
{
    std::unique_ptr<WABSIndividual> ind = c.Individual(n);
    if (!ind)
        return 0;
    qsizetype sink = Touch(ind->IdText()) + Touch(ind->RefText()) + ind->Sex().unicode() + Touch(ind->DisplayName());
    sink += Touch(ind->Surname()) + Touch(ind->GivenNames()) + Touch(ind->AgeText()) + Touch(ind->NotesText());
    sink += Touch(ind->CitationsText()) + Touch(ind->ChangedDateText()) + Touch(ind->LifeSpanText(true));
    if (std::unique_ptr<WABSName> name = ind->PrimaryName())
        sink += Touch(name->Prefix()) + Touch(name->Suffix()) + Touch(name->CitationsText());
    for (int type : {sx::BirthEvent, sx::DeathEvent, sx::ChristeningEvent, sx::BurialEvent})
        sink += Touch(ind->EventText(type)) + ind->EventYear(type);
    // Records count from 1. The cap bounds the time one input can take when a damaged table claims
    // a huge count.
    for (qint32 e = 1; e <= std::min<qint32>(ind->EventCount(sx::OtherEvent), 32); ++e) {
        if (std::unique_ptr<WABSVitEvent> ev = ind->Event(sx::OtherEvent, e))
            sink += Touch(ev->TypeName()) + Touch(ev->DateText()) + Touch(ev->PlaceText()) + Touch(ev->NoteText())
                + Touch(ev->CitationsText());
    }
    for (qint32 i = 1; i <= std::min<qint32>(ind->CitationCount(), 8); ++i) {
        std::unique_ptr<WABSCitation> cit = ind->Citation(i);
        // A citation may be missing as well as its source, so both are tested before the texts are
        // read.
        if (std::unique_ptr<WABSSource> src = cit ? cit->Source() : nullptr)
            sink += Touch(src->DescriptionText()) + Touch(src->Title());
    }
    // The three numbers start at 0 so that the sum is defined even if the call leaves them alone.
    for (qint32 p = 1; p <= std::min(ind->ParentRaredoCount(), 4); ++p) {
        qint32 family = 0;
        int mother = 0;
        int father = 0;
        ind->ParentRaredoWithRelations(p, family, mother, father);
        sink += family + mother + father;
    }
    sink += Touch(c.PersonSummary(n));
    return sink;
}

// Reads one family as ReadIndividual reads a person, with the children sorted before they are
// fetched by number.
qsizetype ReadFamily(WTMGCollection& c, qint32 n)
{
    std::unique_ptr<WABSMarriage> fam = c.Raredo(n);
    if (!fam)
        return 0;
    qsizetype sink = fam->SpouseCount() + Touch(fam->MarriageText()) + Touch(fam->NotesText());
    sink += Touch(fam->CitationsText()) + Touch(fam->SortDateText());
    fam->SortChildren();
    for (qint32 k = 1; k <= fam->ChildCount(); ++k)
        sink += fam->Child(k);
    return sink;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Project& p = TheProject();
    // The files must hold the input before the collection opens them.
    p.files->Take(data, size);

    // Volatile, so each addition counts as a visible effect and the reads feeding it stay in the
    // program.
    volatile qsizetype sink = 0;
    // Only the two errors caught below are an accepted answer to bad files. Any other exception
    // leaves this function and ends the run as a finding.
    try {
        // Made inside the try, so errors from opening are caught too, and destroyed before the
        // next input changes the files.
        WTMGCollection c(p.projectFile);
        if (c.Load()) {
            c.AfterLoad();
            for (qint32 n = 1; n <= std::min<qint32>(c.IndividualCount(), 32); ++n)
                sink = sink + ReadIndividual(c, n);
            for (qint32 n = 1; n <= std::min<qint32>(c.RaredoCount(), 32); ++n)
                sink = sink + ReadFamily(c, n);
            for (qint32 n = 1; n <= std::min<qint32>(c.SourceCount(), 8); ++n) {
                if (std::unique_ptr<WABSSource> s = c.Source(n))
                    sink = sink + Touch(s->DescriptionText());
            }
            for (const HeaderRec& r : c.HeaderInfo())
                sink = sink + Touch(r.Value);
            // In the sound project both have something to find: person 3 exists and relations use
            // tag 70.
            sink = sink + c.FindIndividualById(QStringLiteral("3")) + Touch(c.RelationName(70));
        }
    } catch (const sx::ViewerError&) {
        // A table that cannot be mapped (an empty one) fails the load.
    } catch (const dbase::OpenError&) {
    }
    (void)sink;
    return 0;
}
