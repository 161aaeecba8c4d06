// Any bytes as a Brinmoor family file: the Jet database is opened through
// libmdb as the viewer opens it, then the reader's tables, links and first
// records are read. A damaged database must end in a message, never a crash.
//
// libmdb opens files by name, so the bytes sit in an anonymous memory file
// named through /proc/self/fd: nothing is written to a disc per input.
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

#include <sys/mman.h>
#include <unistd.h>

namespace {

int MemoryFile()
{
    static const int fd = ::memfd_create("fuzz-brinmoor.mdb", MFD_CLOEXEC);
    return fd;
}

bool Fill(const uint8_t* data, size_t size)
{
    const int fd = MemoryFile();
    if (fd < 0 || ::ftruncate(fd, 0) != 0)
        return false;
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pwrite(fd, data + done, size - done, static_cast<off_t>(done));
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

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
    if (!Fill(data, size))
        return 0;
    volatile qsizetype sink = 0;
    try {
        WBRNCollection c(QStringLiteral("/proc/self/fd/%1").arg(MemoryFile()));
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
