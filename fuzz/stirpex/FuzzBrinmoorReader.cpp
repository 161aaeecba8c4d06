// Any bytes as a Brinmoor family file: the Jet database is opened as the
// viewer opens it (through the reader program, which alone runs libmdb),
// then the reader's tables, links and first records are read. A damaged
// database must end in a message, never a crash.
//
// The reader program opens the file by name, so the bytes go to a file of
// a private folder: a memory file's /proc/self/fd name would mean nothing
// in the reader's process.
#include "../FuzzHome.h"

#include "JetError.h"
#include "ModelTypes.h"
#include "ViewerError.h"
#include "WABSIndividual.h"
#include "WABSMarriage.h"
#include "WABSName.h"
#include "WABSVitEvent.h"
#include "WBRNCollection.h"

#include <QString>

#include <cstddef>
#include <cstdint>

namespace {

qsizetype Touch(const QString& s)
{
    return s.size();
}

qsizetype ReadIndividual(WBRNCollection& c, qint32 n)
{
    std::unique_ptr<WABSIndividual> ind = c.Individual(n);
    if (!ind)
        return 0;
    qsizetype sink = Touch(ind->IdText()) + ind->Sex().unicode() + Touch(ind->DisplayName()) + Touch(ind->AgeText());
    sink += Touch(ind->NotesText()) + Touch(ind->CitationsText()) + Touch(ind->LifeSpanText(true));
    if (std::unique_ptr<WABSName> name = ind->PrimaryName())
        sink += Touch(name->Prefix()) + Touch(name->Suffix());
    for (int type : {sx::BirthEvent, sx::DeathEvent, sx::ChristeningEvent, sx::BurialEvent})
        sink += Touch(ind->EventText(type)) + ind->EventYear(type);
    for (qint32 e = 1; e <= std::min<qint32>(ind->EventCount(sx::OtherEvent), 16); ++e) {
        if (std::unique_ptr<WABSVitEvent> ev = ind->Event(sx::OtherEvent, e))
            sink += Touch(ev->TypeName()) + Touch(ev->DateText()) + Touch(ev->PlaceText());
    }
    return sink + Touch(c.PersonSummary(n));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const QString path = fuzzhome::Home() + QStringLiteral("/family.fdb");
    if (!fuzzhome::Write(path, reinterpret_cast<const char*>(data), size))
        return 0;
    volatile qsizetype sink = 0;
    try {
        WBRNCollection c(path);
        if (c.Load()) {
            c.AfterLoad();
            for (qint32 n = 1; n <= std::min<qint32>(c.IndividualCount(), 16); ++n)
                sink = sink + ReadIndividual(c, n);
            for (qint32 n = 1; n <= std::min<qint32>(c.RaredoCount(), 16); ++n) {
                if (std::unique_ptr<WABSMarriage> fam = c.Raredo(n))
                    sink = sink + fam->SpouseCount() + Touch(fam->MarriageText()) + fam->ChildCount();
            }
            for (const HeaderRec& r : c.HeaderInfo())
                sink = sink + Touch(r.Value);
        }
    } catch (const sx::ViewerError&) {
        // Not a Jet database, or one without the reader's tables.
    } catch (const jet::JetError&) {
    }
    (void)sink;
    return 0;
}
