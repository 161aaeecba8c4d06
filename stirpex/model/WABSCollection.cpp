/*
 * Answers the questions about persons and families that are the same for every reader, using only
 * the record lookups a reader supplies. A query fetches a person object, takes family numbers from
 * it, fetches those families and reads further person numbers from them. The objects are held in
 * local owners and freed on return. Number 0 and failed lookups end a query with 0, false, null or
 * an empty text. The remaining virtual methods are neutral defaults for readers that have nothing
 * special to do.
 */
#include "WABSCollection.h"

#include "ModelTypes.h"
#include "WABSIndividual.h"
#include "WABSLDSEvent.h"
#include "WABSMarriage.h"
#include "WABSNote.h"
#include "WABSRepo.h"
#include "WABSSource.h"
#include "WABSSubmitter.h"
#include "WDate.h"

namespace {

// The order matters: after entry 0 come six groups of six (Father, Mother, Parent, Son, Daughter,
// Child), each with its suffixes in the same order. RelationBySex computes indexes from this
// layout.
const char* const kRelationNames[37] = {
    "Unknown",
    "Father",
    "Father-Ado",
    "Father-Ste",
    "Father-God",
    "Father-Fst",
    "Father-Oth",
    "Mother",
    "Mother-Ado",
    "Mother-Ste",
    "Mother-God",
    "Mother-Fst",
    "Mother-Oth",
    "Parent",
    "Parent-Ado",
    "Parent-Ste",
    "Parent-God",
    "Parent-Fst",
    "Parent-Oth",
    "Son",
    "Son-Ado",
    "Son-Ste",
    "Son-God",
    "Son-Fst",
    "Son-Oth",
    "Daughter",
    "Dau-Ado",
    "Dau-Ste",
    "Dau-God",
    "Dau-Fst",
    "Dau-Oth",
    "Child",
    "Child-Ado",
    "Child-Ste",
    "Child-God",
    "Child-Fst",
    "Child-Oth",
};

// Row: parent-side relation 0..18; columns: male, female, unknown child.
int RelationBySex(int relation, int column)
{
    // Unknown has no suffix group and stays Unknown for either sex.
    if (relation == 0)
        return 0;
    // The place within the group of six carries over to the child side. Relation 8, Mother-Ado,
    // gives (8 - 1) % 6 = 1, and for a female child 25 + 1 = 26, Dau-Ado.
    const int suffix = (relation - 1) % 6;
    static constexpr int kNouns[3] = {19, 25, 31};
    return kNouns[column] + suffix;
}

const QString kCrLf = QStringLiteral("\r\n");

} // namespace

WABSCollection::WABSCollection(QString fileName, quint8 fileKind)
        : m_fileName(std::move(fileName)), m_fileKind(fileKind)
{
}

WABSCollection::~WABSCollection() = default;

void WABSCollection::Close() { }
void WABSCollection::AfterLoad() { }

std::unique_ptr<WDate> WABSCollection::MarriageDateOf(qint32 number)
{
    const std::unique_ptr<WABSMarriage> family = Raredo(number);
    const WDate* date = family ? family->MarriageDate() : nullptr;
    // The date belongs to the family object, which is freed on return, so the caller gets its own
    // copy.
    return date ? std::make_unique<WDate>(*date) : nullptr;
}
// By default display order is record order; a reader that overrides one direction must override
// the other to match.
qint32 WABSCollection::DisplayToRecord(qint32 index)
{
    return index;
}
qint32 WABSCollection::RecordToDisplay(qint32 number)
{
    return number;
}
// The default lookups by id find nothing and answer 0, the number that stands for no record.
qint32 WABSCollection::FindIndividualById(const QString&)
{
    return 0;
}
qint32 WABSCollection::FindRaredoById(const QString&)
{
    return 0;
}
qint32 WABSCollection::FindNoteById(const QString&)
{
    return 0;
}
qint32 WABSCollection::FindSourceById(const QString&)
{
    return 0;
}
qint32 WABSCollection::FindRepositoryById(const QString&)
{
    return 0;
}

QString WABSCollection::RelationName(int index)
{
    if (index < 0 || index > 36)
        return {};
    return QLatin1String(kRelationNames[index]);
}

QString WABSCollection::RelationNameBySex(int relation, QChar sex)
{
    // Only the parent-side relations 0 to 18 are accepted; the child-side entries from 19 on give
    // an empty text.
    if (relation < 0 || relation > 18)
        return {};
    // A sex other than M or F, in either case, selects the Child names.
    const int column = (sex == u'M' || sex == u'm') ? 0 : (sex == u'F' || sex == u'f') ? 1 : 2;
    return RelationName(RelationBySex(relation, column));
}

// Looks only at the person's first parent family; further ones, such as an adoptive family listed
// second, are not consulted. The answer is 0 when a step of the chain is missing.
qint32 WABSCollection::FatherOf(qint32 individual)
{
    if (individual == 0)
        return 0;
    std::unique_ptr<WABSIndividual> ind = Individual(individual);
    if (!ind)
        return 0;
    const qint32 family = ind->ParentRaredo(1);
    if (family == 0)
        return 0;
    std::unique_ptr<WABSMarriage> fam = Raredo(family);
    return fam ? fam->HusbandNumber() : 0;
}

// Follows the same path as FatherOf, through the first parent family, and takes the wife.
qint32 WABSCollection::MotherOf(qint32 individual)
{
    if (individual == 0)
        return 0;
    std::unique_ptr<WABSIndividual> ind = Individual(individual);
    if (!ind)
        return 0;
    const qint32 family = ind->ParentRaredo(1);
    if (family == 0)
        return 0;
    std::unique_ptr<WABSMarriage> fam = Raredo(family);
    return fam ? fam->WifeNumber() : 0;
}

// Stops at the first spouse family with a child; a family that can't be fetched is passed over.
bool WABSCollection::HasChildren(qint32 individual)
{
    std::unique_ptr<WABSIndividual> ind = individual ? Individual(individual) : nullptr;
    if (!ind)
        return false;
    for (qint32 i = 1; i <= ind->SpouseRaredoCount(); ++i) {
        std::unique_ptr<WABSMarriage> fam = Raredo(ind->SpouseRaredo(i));
        if (fam && fam->ChildCount() > 0)
            return true;
    }
    return false;
}

bool WABSCollection::HasSealingToSpouse(qint32 individual, qint32 spouseFamilyIndex)
{
    std::unique_ptr<WABSIndividual> ind = individual ? Individual(individual) : nullptr;
    if (!ind)
        return false;
    // One event that can be fetched is enough for the family to count, whatever its type.
    auto familyHasSealing = [this, &ind](qint32 index) {
        std::unique_ptr<WABSMarriage> fam = Raredo(ind->SpouseRaredo(index));
        if (!fam)
            return false;
        for (qint32 e = 1; e <= fam->LDSEventCount(); ++e) {
            if (fam->LDSEvent(e))
                return true;
        }
        return false;
    };
    const qint32 count = ind->SpouseRaredoCount();
    // An index outside the person's families, such as 0, falls through to the search over all of
    // them.
    if (spouseFamilyIndex >= 1 && spouseFamilyIndex <= count)
        return familyHasSealing(spouseFamilyIndex);
    for (qint32 i = 1; i <= count; ++i) {
        if (familyHasSealing(i))
            return true;
    }
    return false;
}

std::unique_ptr<WABSLDSEvent> WABSCollection::SpouseRaredoLDSEvent(
    qint32 individual, qint32 spouseFamilyIndex, qint32 eventIndex)
{
    std::unique_ptr<WABSIndividual> ind = individual ? Individual(individual) : nullptr;
    // Here an index out of range gives null; there is no fallback to the other families as in
    // HasSealingToSpouse.
    if (!ind || spouseFamilyIndex < 1 || spouseFamilyIndex > ind->SpouseRaredoCount())
        return nullptr;
    std::unique_ptr<WABSMarriage> fam = Raredo(ind->SpouseRaredo(spouseFamilyIndex));
    return fam ? fam->LDSEvent(eventIndex) : nullptr;
}

QString WABSCollection::NameTextOf(qint32 individual)
{
    std::unique_ptr<WABSIndividual> ind = individual ? Individual(individual) : nullptr;
    return ind ? ind->NameText(true) : QString();
}

QString WABSCollection::DisplayNameOf(qint32 individual)
{
    std::unique_ptr<WABSIndividual> ind = individual ? Individual(individual) : nullptr;
    return ind ? ind->DisplayName() : QString();
}

// The person's own lines come first, then a block for each spouse family that can be fetched. Each
// child costs further lookups, for its birth year, its own children and its name.
QString WABSCollection::PersonSummary(qint32 individual)
{
    using namespace sx;
    std::unique_ptr<WABSIndividual> ind = individual ? Individual(individual) : nullptr;
    if (!ind)
        return {};
    QStringList lines;
    lines << QStringLiteral("Name :") + ind->DisplayName();
    lines << QStringLiteral("Sex    :") + QString(ind->Sex());
    lines << QStringLiteral("Birth   :") + ind->EventText(BirthEvent);
    lines << QStringLiteral("Chr     :") + ind->EventText(ChristeningEvent);
    lines << QStringLiteral("Death :") + ind->EventText(DeathEvent);
    lines << QStringLiteral("Bur     :") + ind->EventText(BurialEvent);
    lines << QStringLiteral("Age     :") + ind->AgeText();
    lines << QStringLiteral("Father :") + DisplayNameOf(FatherOf(individual));
    lines << QStringLiteral("Mother :") + DisplayNameOf(MotherOf(individual));
    QString text = lines.join(kCrLf);

    // Number 0 means the family names no such person, which is shown by a fixed text instead of an
    // empty name.
    auto nameOrNone = [this](qint32 n) { return n == 0 ? QStringLiteral("<No Given Name>") : DisplayNameOf(n); };
    QString block;
    for (qint32 i = 1; i <= ind->SpouseRaredoCount(); ++i) {
        std::unique_ptr<WABSMarriage> fam = Raredo(ind->SpouseRaredo(i));
        if (!fam)
            continue;
        block += QStringLiteral("Spouse: ") + nameOrNone(fam->OtherSpouse(individual)) + kCrLf;
        block += QStringLiteral("   Mar. Date: ") + fam->MarriageDateText() + QStringLiteral(", ")
            + fam->MarriagePlaceText() + kCrLf;
        // Sorting has to come before the loop, which reads the children by position.
        fam->SortChildren();
        for (qint32 c = 1; c <= fam->ChildCount(); ++c) {
            const qint32 child = fam->Child(c);
            if (child <= 0)
                continue;
            std::unique_ptr<WABSIndividual> kid = Individual(child);
            const int year = kid ? kid->EventYear(BirthEvent) : 0;
            // The "< " marks a child who has children in turn. A child without a known birth year
            // gets eight blanks in place of the year.
            QString line = HasChildren(child) ? QStringLiteral("< ") : QStringLiteral("   ");
            line += year != 0 ? QString::number(year) + QLatin1Char(' ') : QString(8, u' ');
            line += nameOrNone(child);
            block += QStringLiteral("   ") + line + kCrLf;
        }
    }
    if (ind->SpouseRaredoCount() > 0) {
        // Each block line ends with a line break; the last is dropped so that the summary doesn't
        // end in one.
        if (block.endsWith(kCrLf))
            block.chop(2);
        text += kCrLf + block;
    }
    return text;
}
