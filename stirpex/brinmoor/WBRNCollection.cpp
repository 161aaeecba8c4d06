/*
 * Turns a Jet database of family records into the counts, record objects and links the viewer asks
 * for. Construction reads just the header table and settles the version flags; Load then reads the
 * other tables and joins child and couple rows into links, and AfterLoad sorts the spouse families
 * once links exist. Callers use record numbers from 1 up while the rows refer to each other by id,
 * so NumberOfId translates between the two. Database errors leave the opening and loading steps as
 * ViewerError.
 */
#include "WBRNCollection.h"

#include "JetError.h"
#include "JetTableSource.h"
#include "MdbTableSource.h"
#include "ModelTypes.h"
#include "PendingMessages.h"
#include "TextHelpers.h"
#include "ViewerError.h"
#include "WABSNote.h"
#include "WABSRepo.h"
#include "WABSSource.h"
#include "WBRNIndividual.h"
#include "WBRNMarriage.h"
#include "WBRNSubmitter.h"
#include "WBRNTabAR.h"
#include "WBRNTabCR.h"
#include "WBRNTabER.h"
#include "WBRNTabET.h"
#include "WBRNTabHR.h"
#include "WBRNTabInd.h"
#include "WBRNTabLR.h"
#include "WBRNTabMR.h"
#include "WBRNTabSR.h"
#include "WBRNTabSX.h"
#include "WBRNTabTR.h"
#include "WFamLinks.h"
#include "WIndLinks.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

namespace {

// Rows handled between two turns of the message loop: with 1200 rows it gets a turn at row 500 and
// at row 1000.
constexpr int kLinkPumpEvery = 500;

// The database layer's errors reach the viewer's callers as its own.
[[noreturn]] void Raise(const jet::JetError& e)
{
    throw sx::ViewerError(sx::ViewerError::Kind::FileOpen, e.message());
}

} // namespace

WBRNCollection::WBRNCollection(const QString& fileName) : WABSCollection(fileName, sx::BrinmoorFile)
{
    try {
        m_database = std::make_unique<jet::MdbTableSource>(fileName);
    } catch (const jet::JetError& e) {
        Raise(e);
    }
    Open();
}

WBRNCollection::WBRNCollection(const QString& fileName, std::unique_ptr<jet::JetTableSource> database)
        : WABSCollection(fileName, sx::BrinmoorFile), m_database(std::move(database))
{
    Open();
}

// Defined here, where the table and link classes are complete types; the header only declares
// them, and unique_ptr cannot delete an incomplete type.
WBRNCollection::~WBRNCollection() = default;

void WBRNCollection::Open()
{
    try {
        // Any Access database opens; one without the header table (or,
        // when loaded, the others) is another program's.
        m_database->RequireTables({QStringLiteral("TBLHR")}, FileName(), QStringLiteral("Brinmoor"));
        // Made only once the table is known to exist. The version flags below and the submitter
        // read from it, so it is loaded here and not in Load.
        m_hr = std::make_unique<WBRNTabHR>(this, *m_database);
        m_hr->Load();
    } catch (const jet::JetError& e) {
        Raise(e);
    }
    const QString version = VersionText();
    // Ordinal comparison, as the file's own program makes it ("10" < "3i").
    m_isCurrentVersion = QString::compare(version, QLatin1String("3i"), Qt::CaseSensitive) >= 0;
    // Version "3k" passes the limit above but not this one; a file with no version text compares
    // lower than both.
    m_hasDescription = QString::compare(version, QLatin1String("3s"), Qt::CaseSensitive) >= 0;
}

QString WBRNCollection::VersionText()
{
    return m_hr ? m_hr->Setting(QStringLiteral("Version")) : QString();
}

// Links are built only from completely read tables; a cancel at either stage gives false, while a
// database error is thrown.
bool WBRNCollection::Load()
{
    try {
        const bool tables = LoadTables();
        return tables && !sx::CancelRequested() && BuildLinks();
    } catch (const jet::JetError& e) {
        Raise(e);
    }
}

bool WBRNCollection::LoadTables()
{
    jet::JetTableSource& db = *m_database;
    // The names are checked together before the first long read, so a foreign database is refused
    // early.
    db.RequireTables(
        {QStringLiteral("TBLIR"), QStringLiteral("TBLMR"), QStringLiteral("TBLCR"), QStringLiteral("TBLLR"),
            QStringLiteral("TBLET"), QStringLiteral("TBLER"), QStringLiteral("TBLSR"), QStringLiteral("TBLSX"),
            QStringLiteral("TBLAR"), QStringLiteral("TBLTR")},
        FileName(), QStringLiteral("Brinmoor"));
    // After a cancel the remaining table objects are still created, just not read, so their
    // pointers are not null.
    auto load = [](WBRNTable* t) {
        if (!sx::CancelRequested())
            t->Load();
    };
    m_ir = std::make_unique<WBRNTabInd>(this, db);
    load(m_ir.get());
    m_mr = std::make_unique<WBRNTabMR>(this, db);
    load(m_mr.get());
    m_cr = std::make_unique<WBRNTabCR>(this, db);
    load(m_cr.get());
    m_lr = std::make_unique<WBRNTabLR>(this, db);
    load(m_lr.get());
    m_et = std::make_unique<WBRNTabET>(this, db);
    load(m_et.get());
    // Takes the pointers of m_et and m_lr, so both must be created before it.
    m_er = std::make_unique<WBRNTabER>(this, db, m_et.get(), m_lr.get());
    load(m_er.get());
    m_sr = std::make_unique<WBRNTabSR>(this, db);
    load(m_sr.get());
    // Likewise needs m_sr to exist already.
    m_sx = std::make_unique<WBRNTabSX>(this, db, m_sr.get());
    load(m_sx.get());
    m_ar = std::make_unique<WBRNTabAR>(this, db);
    load(m_ar.get());
    m_tr = std::make_unique<WBRNTabTR>(this, db);
    load(m_tr.get());
    return !sx::CancelRequested();
}

// Both passes walk rows by number and turn the ids in them into record numbers. A cancel part way
// returns false and leaves the links made so far in place.
bool WBRNCollection::BuildLinks()
{
    // Sized by the counts, so the individual and couple tables must be loaded by now.
    m_indLinks = std::make_unique<WIndLinks>(QString(), IndividualCount());
    m_famLinks = std::make_unique<WFamLinks>(QString(), RaredoCount());
    for (qint32 i = 1; i <= m_cr->Count(); ++i) {
        if (i % kLinkPumpEvery == 0)
            sx::LetPendingMessagesRun();
        // Asked right after the message turn, so a cancel made during it stops the work before
        // another row is read.
        if (sx::CancelRequested())
            return false;
        WBRNTabCR::ChildLink link;
        m_cr->Link(i, link);
        const qint32 child = m_ir->NumberOfId(link.Child);
        const qint32 family = m_mr->NumberOfId(link.Family);
        // A child row naming an unknown person or family is skipped; otherwise the link is entered
        // on both sides, child to family and family to child.
        if (child > 0 && family > 0) {
            m_indLinks->AddParentRaredo(child, false, false, sx::MotherRelation, sx::FatherRelation, family);
            m_famLinks->AddChild(family, child);
        }
    }
    for (qint32 i = 1; i <= RaredoCount(); ++i) {
        if (i % kLinkPumpEvery == 0)
            sx::LetPendingMessagesRun();
        if (sx::CancelRequested())
            return false;
        WBRNTabMR::Couple couple;
        m_mr->CoupleOf(i, couple);
        const qint32 family = m_mr->NumberOfId(couple.Id);
        // A missing spouse gives no positive number, so a couple with one known partner still gets
        // that partner's links.
        if (const qint32 h = m_ir->NumberOfId(couple.Husband); h > 0) {
            m_famLinks->SetHusband(family, h);
            m_indLinks->AddSpouseRaredo(h, family, false);
        }
        if (const qint32 w = m_ir->NumberOfId(couple.Wife); w > 0) {
            m_famLinks->SetWife(family, w);
            m_indLinks->AddSpouseRaredo(w, family, false);
        }
    }
    return true;
}

// Without links, as after a cancel during table reading, there is nothing to sort.
void WBRNCollection::AfterLoad()
{
    if (m_indLinks)
        m_indLinks->SortSpouseFamilies(this);
}

QString WBRNCollection::FileSizeText()
{
    const QFileInfo info(m_fileName);
    // A path that is no regular file passes -1 instead of a size, which keeps it apart from an
    // empty file's 0.
    return sx::ThousandsText(info.isFile() ? info.size() : -1);
}

// The time is asked of the opened file, so a file that cannot be opened for reading gives an empty
// text.
QString WBRNCollection::FileDateText()
{
    QFile f(m_fileName);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QDateTime modified = f.fileTime(QFileDevice::FileModificationTime);
    // A time at or before the start of 1970 counts as unknown.
    if (!modified.isValid() || modified.toSecsSinceEpoch() <= 0)
        return {};
    // The C locale keeps month names English whatever the user's settings, as in "05 Mar 2021,
    // 2:07 PM".
    return QLocale::c().toString(modified, QStringLiteral("dd MMM yyyy, h:mm AP"));
}

// Numbers run from 1 to the count; others give null. Each call makes a new object that the caller
// owns.
std::unique_ptr<WABSIndividual> WBRNCollection::Individual(qint32 number)
{
    if (number <= 0 || number > IndividualCount())
        return nullptr;
    return std::make_unique<WBRNIndividual>(this, number);
}

std::unique_ptr<WABSMarriage> WBRNCollection::Raredo(qint32 number)
{
    if (number <= 0 || number > RaredoCount())
        return nullptr;
    return std::make_unique<WBRNMarriage>(this, number);
}

// Needs only the header table, so it can be called before Load.
std::unique_ptr<WABSSubmitter> WBRNCollection::Submitter()
{
    return std::make_unique<WBRNSubmitter>(m_hr.get());
}

// Null for every number, in step with a NoteCount of 0: citation details become notes through the
// citation itself.
std::unique_ptr<WABSNote> WBRNCollection::Note(qint32)
{
    return nullptr;
}

// Before Load there is no source table, and any number gives null.
std::unique_ptr<WABSSource> WBRNCollection::Source(qint32 number)
{
    if (!m_sr || number <= 0 || number > m_sr->Count())
        return nullptr;
    return m_sr->Source(number);
}

std::unique_ptr<WABSRepo> WBRNCollection::Repository(qint32)
{
    return nullptr;
}

// Zero until the table exists, so the range check in Individual then turns down every number.
qint32 WBRNCollection::IndividualCount()
{
    return m_ir ? m_ir->Count() : 0;
}

qint32 WBRNCollection::RaredoCount()
{
    return m_mr ? m_mr->Count() : 0;
}

qint32 WBRNCollection::NoteCount()
{
    return 0;
}

qint32 WBRNCollection::SourceCount()
{
    return m_sr ? m_sr->Count() : 0;
}

// Reads m_hr without a check: a constructor that returns has always set it.
QList<HeaderRec> WBRNCollection::HeaderInfo()
{
    return {
        HeaderRec {QStringLiteral("File Type"), QStringLiteral("Brinmoor Genealogy Database"), QString()},
        HeaderRec {QStringLiteral("Database Version"), VersionText(), QString()},
        HeaderRec {QStringLiteral("File Description"), m_hr->Setting(QStringLiteral("filedesc")), QString()},
    };
}

QString WBRNCollection::HeaderText()
{
    return {};
}

QString WBRNCollection::NotAvailableText()
{
    return QStringLiteral("N/A");
}

// Takes the id stored in the file and returns the record number, which Individual expects. Blanks
// around the id are ignored; " 42 " looks up 42, while "I42", zero and negative ids give 0.
qint32 WBRNCollection::FindIndividualById(const QString& id)
{
    bool ok = false;
    const qint32 n = id.trimmed().toInt(&ok);
    if (!ok || n <= 0 || !m_ir)
        return 0;
    return m_ir->NumberOfId(n);
}
