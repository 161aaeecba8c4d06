/*
 * Opens the dBase tables and memo files of a TMG project and turns them into numbered people,
 * sources and families. Load drives the work: it drops what an earlier load left, opens and
 * indexes the tables, opens the memos and lets BuildLinks derive the families. Inside BuildLinks a
 * couple index lets later steps reuse the families that earlier ones made. Afterwards the factory
 * methods check a number against the live counts and return objects that are given this collection
 * to read from.
 */
#include "WTMGCollection.h"

#include "DbaseError.h"
#include "DbaseHooks.h"
#include "ModelTypes.h"
#include "PendingMessages.h"
#include "TextHelpers.h"
#include "TmgText.h"
#include "ViewerError.h"
#include "WABSNote.h"
#include "WABSRepo.h"
#include "WAVLTree.h"
#include "WFamLinks.h"
#include "WIndLinks.h"
#include "WOptions.h"
#include "WTMGFPT.h"
#include "WTMGIndividual.h"
#include "WTMGMarriage.h"
#include "WTMGPrimeEventArray.h"
#include "WTMGRelLink.h"
#include "WTMGSource.h"
#include "WTMGSubmitter.h"
#include "WTMGTabA.h"
#include "WTMGTabE.h"
#include "WTMGTabF.h"
#include "WTMGTabG.h"
#include "WTMGTabM.h"
#include "WTMGTabN.h"
#include "WTMGTabP.h"
#include "WTMGTabS.h"
#include "WTMGTabT.h"
#include "WTMGTabU.h"
#include "WTMGTab_.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <cstring>

namespace {

// A letter's place here is its slot in m_memos, so both must keep the same order: E is at index 4,
// so its memo file is m_memos[4].
constexpr char kMemoLetters[] = "NGFSEMRPTA";
constexpr int kRelationsPumpEvery = 1000;
constexpr int kLinksPumpEvery = 300;

// The couple index orders family numbers by husband, then wife, read from
// the family links when compared; a lookup compares the couple it seeks.
struct CoupleIndex {
    WFamLinks* links = nullptr;
    qint32 husband = 0;
    qint32 wife = 0;
};

// The husband decides and the wife only breaks ties: (3, 9) sorts before (4, 1), and (4, 1) before
// (4, 2).
int CompareCouple(qint32 h1, qint32 w1, qint32 h2, qint32 w2)
{
    if (h1 != h2)
        return h1 < h2 ? -1 : 1;
    if (w1 != w2)
        return w1 < w2 ? -1 : 1;
    return 0;
}

// The couple sought comes from the context, not from the key argument, so findCouple fills in
// husband and wife first and then searches with a dummy key of 0.
int SearchCouple(qint32, qint32 nodeFamily, void* context)
{
    const auto* c = static_cast<const CoupleIndex*>(context);
    return CompareCouple(c->husband, c->wife, c->links->Husband(nodeFamily), c->links->Wife(nodeFamily));
}

// Both sides are read from the family links, so a family needs its husband and wife set before it
// goes into the tree, and changing them afterwards would break the tree's order.
int InsertCouple(qint32 family, qint32 nodeFamily, void* context)
{
    const auto* c = static_cast<const CoupleIndex*>(context);
    return CompareCouple(
        c->links->Husband(family), c->links->Wife(family), c->links->Husband(nodeFamily), c->links->Wife(nodeFamily));
}

// Lets the window breathe every so many steps; false once the user cancelled.
bool Breathe(qint64 step, int every)
{
    // Steps in between return true without looking at the cancel flag. With 1000 a cancel is
    // noticed at steps 1000, 2000 and so on, so one that comes after the last full round must be
    // caught by a later check.
    if (step % every != 0)
        return true;
    sx::LetPendingMessagesRun();
    return !sx::CancelRequested();
}

} // namespace

QString WTMGCollection::ReadVersion(const QString& fileName)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // Both line-end characters are removed below, so a CRLF file gives the same pieces as an LF
    // file. The limit keeps a file without line breaks from being read whole.
    QByteArray line = f.readLine(4096);
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    // The split keeps empty pieces, so a doubled or trailing blank makes more than three and the
    // line is turned down.
    const QStringList pieces = sx::TmgText(line).split(QLatin1Char(' '));
    if (pieces.size() == 3 && pieces[0] == QLatin1String("TMG") && pieces[1] == QLatin1String("Version"))
        return pieces[2];
    return {};
}

WTMGCollection::WTMGCollection(const QString& fileName) : WABSCollection(fileName, sx::TmgFile)
{
    const QFileInfo info(fileName);
    m_folder = info.absolutePath();
    if (!m_folder.endsWith(QLatin1Char('/')))
        m_folder += QLatin1Char('/');
    // At most seven characters of the name count, and underscores at the end are dropped:
    // smith__.tmg and smith.tmg both give smith.
    m_prefix = info.completeBaseName().left(7);
    while (m_prefix.endsWith(QLatin1Char('_')))
        m_prefix.chop(1);
}

// Defined here because destroying the unique_ptr members needs their complete types, which the
// header only forward-declares.
WTMGCollection::~WTMGCollection() = default;

void WTMGCollection::DropAll()
{
    // Resetting an empty pointer does nothing, so this can run at any stage of a load, however far
    // it got.
    m_primeEvents.reset();
    m_indLinks.reset();
    m_famLinks.reset();
    for (auto& m : m_memos)
        m.reset();
    m_tab_.reset();
    m_tabN.reset();
    m_tabE.reset();
    m_tabG.reset();
    m_tabF.reset();
    m_tabS.reset();
    m_tabM.reset();
    m_tabR.reset();
    m_tabW.reset();
    m_tabP.reset();
    m_tabT.reset();
    m_tabA.reset();
    m_tabU.reset();
}

QString WTMGCollection::MissingTableText(const QString& fileName)
{
    return QStringLiteral("The file %1, one of the tables of this TMG project, is missing.\r\nA TMG project's table "
                          "files must be in the same folder as its .tmg file.")
        .arg(fileName);
}

bool WTMGCollection::Load()
{
    // A repeated Load starts from nothing, so old tables never stand beside new ones.
    DropAll();
    bool done = false;
    try {
        done = OpenTables();
    } catch (const dbase::OpenError& e) {
        // The throw skips the cleanup further down, so the tables opened before the failing one
        // are released here.
        DropAll();
        throw sx::ViewerError(sx::ViewerError::Kind::FileOpen,
            QFileInfo::exists(e.fileName()) ? sx::FileErrorText(e.fileName()) : MissingTableText(e.fileName()));
    }
    if (done && !sx::CancelRequested())
        OpenMemos();
    // The short circuit matters: BuildLinks reads the tables and must not run on ones that were
    // not opened or only partly indexed.
    done = done && !sx::CancelRequested() && BuildLinks();
    if (!done || sx::CancelRequested()) {
        DropAll();
        return false;
    }
    // TmgIndividual returns null while this array is absent, so no individual is handed out before
    // the load is complete.
    m_primeEvents = std::make_unique<WTMGPrimeEventArray>(IndividualCount());
    return true;
}

bool WTMGCollection::OpenTables()
{
    const dbase::LoopHooks hooks {[] { sx::LetPendingMessagesRun(); }, [] { return sx::CancelRequested(); }};
    // The slot's own type tells which table class to create. The cancel flag is tested before
    // opening, so a cancel during one index build is caught by the next call, or after the last
    // table by the separate test below.
    auto open = [&](auto& slot, QByteArrayView idField) {
        using Table = typename std::decay_t<decltype(slot)>::element_type;
        if (sx::CancelRequested())
            return false;
        slot = std::make_unique<Table>(m_folder, m_prefix);
        slot->BuildIndex(idField, hooks);
        return true;
    };
    if (!open(m_tab_, "PER_NO") || !open(m_tabN, "NPER") || !open(m_tabF, ""))
        return false;
    if (!open(m_tabG, "RECNO"))
        return false;
    m_tabG->BuildPersonOrder();
    if (!open(m_tabS, "") || !open(m_tabM, "MAJNUM") || !open(m_tabP, "RECNO") || !open(m_tabE, "EPER")
        || !open(m_tabT, "ETYPENUM") || !open(m_tabA, "") || !open(m_tabU, ""))
        return false;
    if (sx::CancelRequested())
        return false;
    // Opened with the rest, so a project without them is refused alike, but
    // nothing is read from them.
    m_tabR = std::make_unique<WTMGDBF>(m_folder, u'R', m_prefix);
    m_tabW = std::make_unique<WTMGDBF>(m_folder, u'W', m_prefix);
    return !sx::CancelRequested();
}

void WTMGCollection::OpenMemos()
{
    // The bound must match both the letters in kMemoLetters and the slots of m_memos.
    for (int i = 0; i < 10; ++i)
        m_memos[i] = std::make_unique<WTMGFPT>(m_folder, QLatin1Char(kMemoLetters[i]), m_prefix);
}

QString WTMGCollection::MemoText(char letter, qint32 block) const
{
    const char* at = std::strchr(kMemoLetters, letter);
    // strchr also finds the closing zero of the string, so a letter of 0 would give index 10, one
    // past the last slot; the test for 0 prevents that.
    if (block < 1 || letter == 0 || !at)
        return {};
    const auto& memo = m_memos[at - kMemoLetters];
    return memo ? sx::TmgText(memo->MemoText(block)) : QString();
}

// The order of the steps shapes the result: marriage events make families first, the parent
// columns add couples not yet known, children are then attached to known couples, and parents left
// over get a family of their own. False means cancelled, and Load then discards the half-built
// links.
bool WTMGCollection::BuildLinks()
{
    const qint32 people = IndividualCount();
    m_indLinks = std::make_unique<WIndLinks>(QString(), people);
    m_famLinks = std::make_unique<WFamLinks>(QString(), 0);
    WTMGRelLink fathers;
    WTMGRelLink mothers;
    CoupleIndex couple {m_famLinks.get(), 0, 0};
    WAVLTree couples(QString(), &couple, SearchCouple, InsertCouple, 0);
    auto findCouple = [&](qint32 husband, qint32 wife) {
        couple.husband = husband;
        couple.wife = wife;
        // Callers take 0 as no such couple; real families are numbered from 1.
        return couples.ValueOf(couples.Find(0));
    };
    auto newFamily = [&](qint32 husband, qint32 wife, qint32 event) {
        const qint32 family = m_famLinks->AppendRaredo();
        m_famLinks->SetHusband(family, husband);
        m_famLinks->SetWife(family, wife);
        // The event's position stays with the family; it is 0 for a family that no event made.
        m_famLinks->SetExtra(family, event);
        couples.Insert(family, family);
        return family;
    };

    // Parent-child relationships, by the group of their tag type.
    const QList<qint32> fatherTypes = m_tabT->TagsOfGroup(2);
    const QList<qint32> motherTypes = m_tabT->TagsOfGroup(3);
    for (qint32 p = 1; p <= m_tabF->LiveCount(); ++p) {
        if (!Breathe(p, kRelationsPumpEvery))
            return false;
        const WTMGRelation r = m_tabF->Relation(p);
        WTMGRelLink* list = fatherTypes.contains(r.Type) ? &fathers : motherTypes.contains(r.Type) ? &mothers : nullptr;
        if (!list)
            continue;
        const qint32 child = IndividualOfPerson(r.Child);
        const qint32 parent = IndividualOfPerson(r.Parent);
        // Both ends must be in the people table; a relationship with an unknown person is left
        // out.
        if (child > 0 && parent > 0)
            list->Add(child, parent, r.Type);
    }
    if (sx::CancelRequested())
        return false;
    // The pairing further down walks both lists side by side and depends on this order.
    fathers.SortByChild();
    mothers.SortByChild();

    // Families from marriage-type events.
    QList<qint32> marriageTypes {4, 26, 27, 28};
    if (WOptions::GetBool(WOpt::TMGEngage))
        marriageTypes.append(23);
    for (qint32 e = 1; e <= m_tabG->LiveCount(); ++e) {
        if (!Breathe(e, kRelationsPumpEvery))
            return false;
        const WTMGEventRow row = m_tabG->Event(e);
        if (!marriageTypes.contains(row.Type) || (row.Principal1 == 0 && row.Principal2 == 0))
            continue;
        const qint32 p1 = IndividualOfPerson(row.Principal1);
        const qint32 p2 = IndividualOfPerson(row.Principal2);
        qint32 husband = 0;
        qint32 wife = 0;
        if (p1 > 0) {
            const QChar s1 = m_tab_->Sex(p1);
            // The first principal is the husband unless the sexes say otherwise: an F becomes the
            // wife, and so does someone who is neither M nor F when the partner is M. Two
            // principals who are both M keep the event's order.
            if (s1 == u'F' || (s1 != u'M' && p2 > 0 && m_tab_->Sex(p2) == u'M')) {
                husband = p2;
                wife = p1;
            } else {
                husband = p1;
                wife = p2;
            }
        } else if (p2 > 0) {
            (m_tab_->Sex(p2) != u'F' ? husband : wife) = p2;
        }
        // No lookup is made here, so a couple with two marriage events gets two families, each
        // tied to its own event.
        const qint32 family = newFamily(husband, wife, e);
        for (qint32 spouse : {p1, p2}) {
            if (spouse > 0)
                m_indLinks->AddSpouseRaredo(spouse, family, false);
        }
    }

    // Couples named by the people's father and mother columns.
    for (qint32 p = 1; p <= people; ++p) {
        if (!Breathe(p, kLinksPumpEvery))
            return false;
        const qint32 fatherId = m_tab_->FatherId(p);
        const qint32 motherId = m_tab_->MotherId(p);
        if (fatherId == 0 && motherId == 0)
            continue;
        const qint32 father = IndividualOfPerson(fatherId);
        const qint32 mother = IndividualOfPerson(motherId);
        // No spouse links are made here; they follow when a child is attached below. Someone with
        // only a father adds the couple (father, 0), which the last step finds again for that lone
        // parent.
        if (findCouple(father, mother) == 0)
            newFamily(father, mother, 0);
    }

    // A child's father and mother that form a known couple: one family.
    qint32 m = 1;
    for (qint32 f = 1; f <= fathers.Count(); ++f) {
        if (!Breathe(f, kLinksPumpEvery))
            return false;
        const qint32 child = fathers.Child(f);
        // Both lists are sorted by child, so m only moves forward, and it stops at a child's first
        // mother because the same child may have another father. With fathers for children 5, 5, 8
        // and mothers for 5, 8, m stays at 1 for both fathers of 5 and moves to 2 for child 8.
        while (m <= mothers.Count() && mothers.Child(m) < child)
            ++m;
        for (qint32 k = m; k <= mothers.Count() && mothers.Child(k) == child; ++k) {
            if (mothers.IsUsed(k))
                continue;
            const qint32 father = fathers.Parent(f);
            const qint32 mother = mothers.Parent(k);
            const qint32 family = findCouple(father, mother);
            // These two are not a known couple, so the next mother is tried. A father who matches
            // none stays unmarked and is left to the last step.
            if (family == 0)
                continue;
            fathers.MarkUsed(f);
            mothers.MarkUsed(k);
            // The lookup matched on these same two numbers, so writing them again leaves the
            // couple index in order.
            m_famLinks->SetHusband(family, father);
            m_famLinks->SetWife(family, mother);
            m_indLinks->AddSpouseRaredo(father, family, false);
            m_indLinks->AddSpouseRaredo(mother, family, false);
            m_famLinks->AddChild(family, child);
            // The mother's tag type goes before the father's, here and in the last step, where the
            // absent side gets 0.
            m_indLinks->AddParentRaredo(child, true, false, mothers.TagType(k), fathers.TagType(f), family);
            break;
        }
    }

    // Every other parent: a family of the parent alone.
    for (bool fatherSide : {true, false}) {
        WTMGRelLink& list = fatherSide ? fathers : mothers;
        for (qint32 i = 1; i <= list.Count(); ++i) {
            if (!Breathe(i, kLinksPumpEvery))
                return false;
            if (list.IsUsed(i))
                continue;
            const qint32 parent = list.Parent(i);
            const qint32 child = list.Child(i);
            const qint32 husband = fatherSide ? parent : 0;
            const qint32 wife = fatherSide ? 0 : parent;
            // Children of one lone parent share a family: father 12 with children 30 and 31 makes
            // (12, 0) for the first child, unless it exists already, and finds it for the second.
            qint32 family = findCouple(husband, wife);
            if (family == 0)
                family = newFamily(husband, wife, 0);
            const qint32 type = list.TagType(i);
            m_indLinks->AddParentRaredo(child, false, false, fatherSide ? 0 : type, fatherSide ? type : 0, family);
            m_famLinks->AddChild(family, child);
            m_indLinks->AddSpouseRaredo(parent, family, false);
        }
    }
    return !sx::CancelRequested();
}

qint32 WTMGCollection::IndividualOfPerson(qint32 personId) const
{
    return m_tab_ ? m_tab_->NumberOfId(personId) : 0;
}

QString WTMGCollection::FileSizeText()
{
    return NotAvailableText();
}

QString WTMGCollection::FileDateText()
{
    // This is the date of the project file alone, not of its tables. The C locale below keeps
    // month names in English whatever the system language.
    const QFileInfo info(m_fileName);
    const QDateTime modified = info.exists() ? info.lastModified() : QDateTime();
    if (!modified.isValid())
        return {};
    return QLocale::c().toString(modified, QStringLiteral("dd MMM yyyy, h:mm AP"));
}

void WTMGCollection::AfterLoad()
{
    // A cancelled load leaves no links, so there is nothing to sort.
    if (m_indLinks)
        m_indLinks->SortSpouseFamilies(this);
}

std::unique_ptr<WTMGIndividual> WTMGCollection::TmgIndividual(qint32 number)
{
    // Numbers start at 1, so the 0 that IndividualOfPerson gives for an unknown id ends here as
    // null and callers can chain the two calls.
    if (number <= 0 || number > IndividualCount() || !m_primeEvents)
        return nullptr;
    return std::make_unique<WTMGIndividual>(this, number);
}

std::unique_ptr<WABSIndividual> WTMGCollection::Individual(qint32 number)
{
    return TmgIndividual(number);
}

std::unique_ptr<WABSMarriage> WTMGCollection::Raredo(qint32 number)
{
    if (number <= 0 || number > RaredoCount())
        return nullptr;
    return std::make_unique<WTMGMarriage>(this, number);
}

std::unique_ptr<WABSSubmitter> WTMGCollection::Submitter()
{
    return std::make_unique<WTMGSubmitter>();
}

std::unique_ptr<WABSNote> WTMGCollection::Note(qint32)
{
    // Notes have no numbers of their own here, in line with a NoteCount of 0; a citation supplies
    // its note itself.
    return nullptr;
}

std::unique_ptr<WABSSource> WTMGCollection::Source(qint32 number)
{
    if (!m_tabM || number <= 0 || number > SourceCount())
        return nullptr;
    return std::make_unique<WTMGSource>(this, number);
}

std::unique_ptr<WABSRepo> WTMGCollection::Repository(qint32)
{
    return nullptr;
}

qint32 WTMGCollection::IndividualCount()
{
    return m_tab_ ? m_tab_->LiveCount() : 0;
}

qint32 WTMGCollection::RaredoCount()
{
    return m_famLinks ? m_famLinks->Count() : 0;
}

qint32 WTMGCollection::NoteCount()
{
    return 0;
}

qint32 WTMGCollection::SourceCount()
{
    return m_tabM ? m_tabM->LiveCount() : 0;
}

QList<HeaderRec> WTMGCollection::HeaderInfo()
{
    const QString columns = QStringLiteral("60,120,180");
    QList<HeaderRec> recs {
        {QStringLiteral("File Type"), QStringLiteral("The Master Genealogist"), QString()},
        {QStringLiteral("TMG Version"), ReadVersion(m_fileName), QString()},
        {QStringLiteral("Files"), QStringLiteral("Records\tAvg/Per\tFile Size"), columns},
    };
    const qint32 people = IndividualCount();
    auto add = [&](const char* label, const WTMGDBF* table, bool isPeople) {
        const qint32 live = table ? table->LiveCount() : 0;
        // The average is live records per person: 250 names for 100 people show 2.50. The people
        // row and a project without people show a dash, which also avoids a division by zero.
        const QString perPerson = isPeople || people == 0 ? QStringLiteral("-")
                                                          : QString::number(static_cast<double>(live) / people, 'f', 2);
        const QString value = sx::ThousandsText(live) + QLatin1Char('\t') + perPerson + QLatin1Char('\t')
            + sx::ThousandsText(table ? table->FileSize() : 0) + QLatin1Char('\t');
        recs.append(HeaderRec {QLatin1String(label), value, columns});
    };
    add("People file", m_tab_.get(), true);
    add("Names file", m_tabN.get(), false);
    add("Witnesses file", m_tabE.get(), false);
    add("Events file", m_tabG.get(), false);
    add("Places file", m_tabP.get(), false);
    add("Relationships file", m_tabF.get(), false);
    add("Citations file", m_tabS.get(), false);
    add("Sources file", m_tabM.get(), false);
    return recs;
}

QString WTMGCollection::HeaderText()
{
    return {};
}

QString WTMGCollection::NotAvailableText()
{
    return QStringLiteral("N/A");
}

qint32 WTMGCollection::FindIndividualById(const QString& id)
{
    // toInt gives 0 for text that is not a number, so such input ends like an unknown id.
    const qint32 n = id.trimmed().toInt();
    return n < 1 ? 0 : IndividualOfPerson(n);
}

QString WTMGCollection::RelationName(int tagType)
{
    if (tagType <= 0 || !m_tabT)
        return {};
    return m_tabT->TagName(tagType);
}

QString WTMGCollection::RelationNameBySex(int tagType, QChar sex)
{
    if (!m_tabT)
        return {};
    const qint32 group = m_tabT->Group(tagType);
    const QString name = m_tabT->TagName(tagType);
    // Outside these groups the tag name is returned as it stands. Inside them the part before the
    // dash gives way to a word for the child: Father-Step becomes Son-Step for M and Child-Step
    // when the sex is neither M nor F. A name without a dash gives an empty text.
    if (group != 2 && group != 3 && group != 12)
        return name;
    const qsizetype dash = name.indexOf(QLatin1Char('-'));
    if (dash < 0)
        return {};
    const QString noun = sex == u'F' || sex == u'f' ? QStringLiteral("Dau")
        : sex == u'M' || sex == u'm'                ? QStringLiteral("Son")
                                                    : QStringLiteral("Child");
    return noun + name.mid(dash);
}
