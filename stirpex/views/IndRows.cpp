/*
 * Builds the Individual view's rows in one pass over a person and sorts them if asked. A
 * RowBuilder serves a single call: Build first settles the reference date, because ages are
 * counted from it, then adds the person's own rows, the parents and the marriages, each with its
 * sealings and children. The modes differ in more than order: chronological mode leaves out absent
 * vital and LDS events, which otherwise keep a row showing just their type. Sorting comes last and
 * relies on the ids and the name being rows 0 and 1.
 */
#include "IndRows.h"

#include "ModelTypes.h"
#include "TextHelpers.h"
#include "WABSCollection.h"
#include "WABSIndividual.h"
#include "WABSLDSEvent.h"
#include "WABSMarriage.h"
#include "WABSName.h"
#include "WABSVitEvent.h"
#include "WABSWitness.h"
#include "WDate.h"
#include "WDateDiff.h"

#include <memory>

namespace sx {

namespace {

const QString kIndent = QStringLiteral("     ");

// Builds the rows of one person; the reference date's event stays alive
// while the rows are built.
class RowBuilder {
public:
    RowBuilder(WABSCollection* c, qint32 n, bool chrono, bool useLDS)
            : m_c(c), m_n(n), m_chrono(chrono), m_useLDS(useLDS)
    {
    }

    QList<IndInfoRec> Build();

private:
    void Add(IndInfoRec row)
    {
        // Rows past the limit are dropped silently. The cut follows build order, before any
        // sorting, so what is lost is whatever was added last, such as the children of later
        // marriages, whatever their dates.
        if (m_rows.size() < MaxIndRows)
            m_rows.append(std::move(row));
    }
    void AddTypeOnly(const QString& type)
    {
        IndInfoRec row;
        row.Type = type;
        Add(std::move(row));
    }
    // Accepts a null date, which gives an empty age, so callers pass event dates on unchecked.
    QString Age(const WDate* date) const { return AgeText(m_reference, date, m_fromChristening); }
    void AddEventRow(const QString& type, WABSEvent* event);
    void AddPersonRow(const QString& type, qint32 relative);
    void FindReference(WABSIndividual& ind);
    void AddParents(WABSIndividual& ind);
    void AddMarriage(qint32 index, qint32 familyNumber);

    WABSCollection* m_c;
    qint32 m_n;
    bool m_chrono;
    bool m_useLDS;
    std::unique_ptr<WABSVitEvent> m_referenceEvent;
    // Belongs to m_referenceEvent; replacing that event would leave this pointer dangling.
    const WDate* m_reference = nullptr;
    bool m_fromChristening = false;
    QList<IndInfoRec> m_rows;
};

// The christening is read only when the birth is absent or its date is not valid. A valid birth
// date with year 0 does not fall back: the reference stays null and the ages in the table come out
// empty.
void RowBuilder::FindReference(WABSIndividual& ind)
{
    m_referenceEvent = ind.Event(BirthEvent, 1);
    const WDate* date = m_referenceEvent ? m_referenceEvent->Date() : nullptr;
    if (!date || !date->IsValid()) {
        m_referenceEvent = ind.Event(ChristeningEvent, 1);
        date = m_referenceEvent ? m_referenceEvent->Date() : nullptr;
        m_fromChristening = date && date->IsValid();
    }
    m_reference = date && date->IsValid() && date->Year() != 0 ? date : nullptr;
    // A christening date without a year has set the flag above but cannot serve as reference, so
    // the flag is taken back.
    if (!m_reference)
        m_fromChristening = false;
}

// A null event still adds a row, with the type as its only text; callers that want no such row
// must test first.
void RowBuilder::AddEventRow(const QString& type, WABSEvent* event)
{
    IndInfoRec row;
    row.Type = type;
    if (event) {
        row.Date = event->DateText();
        const QString place = event->PlaceText();
        const QString description = event->DescriptionText();
        row.Information = place;
        // Place "Leeds" and description "at home" give "Leeds, at home"; either one alone gets no
        // comma.
        if (!place.isEmpty() && !description.isEmpty())
            row.Information += QStringLiteral(", ");
        row.Information += description;
        row.SortDate = event->SortDateText();
        row.Age = Age(event->Date());
        row.Sources = event->CitationsText();
        row.Notes = event->NoteText();
    }
    Add(std::move(row));
}

// Adds a relative by number; a number of 0 or below, or one that cannot be loaded, adds nothing.
// The age runs from this person's reference date to the relative's birth, so parents normally show
// a negative age and children a positive one.
void RowBuilder::AddPersonRow(const QString& type, qint32 relative)
{
    std::unique_ptr<WABSIndividual> r = relative > 0 ? m_c->Individual(relative) : nullptr;
    if (!r)
        return;
    IndInfoRec row;
    row.Type = type;
    std::unique_ptr<WABSVitEvent> birth = r->Event(BirthEvent, 1);
    row.Date = birth ? birth->DateText() : QString();
    row.SortDate = row.Date;
    row.Information = r->LifeSpanText(true);
    row.Age = birth ? Age(birth->Date()) : QString();
    row.Sources = r->CitationsText();
    row.Notes = r->NotesText();
    row.Link = relative;
    Add(std::move(row));
}

void RowBuilder::AddParents(WABSIndividual& ind)
{
    const qint32 count = ind.ParentRaredoCount();
    for (qint32 i = 1; i <= count; ++i) {
        qint32 familyNumber = 0;
        int motherRelation = 0;
        int fatherRelation = 0;
        if (!ind.ParentRaredoWithRelations(i, familyNumber, motherRelation, fatherRelation))
            continue;
        std::unique_ptr<WABSMarriage> fam = familyNumber ? m_c->Raredo(familyNumber) : nullptr;
        if (!fam)
            continue;
        // The mark goes on the first parent family only, and only if there are several. It depends
        // on the index, so if family 1 cannot be loaded no other family takes the mark over.
        const QString mark = (count > 1 && i == 1) ? QStringLiteral(" (P)") : QString();
        if (fam->HusbandNumber() != 0)
            AddPersonRow(m_c->RelationName(fatherRelation) + mark, fam->HusbandNumber());
        if (fam->WifeNumber() != 0)
            AddPersonRow(m_c->RelationName(motherRelation) + mark, fam->WifeNumber());
    }
}

// Adds the marriage row, then the sealings, then the children. The marriage row may be left out
// while the children still follow.
void RowBuilder::AddMarriage(qint32 index, qint32 familyNumber)
{
    std::unique_ptr<WABSMarriage> fam = familyNumber ? m_c->Raredo(familyNumber) : nullptr;
    if (!fam)
        return;
    const bool created = fam->NoRaredoRecord();
    const qint32 spouse = fam->OtherSpouse(m_n);
    // The second marriage with three children reads "Marriage 2 (3)".
    const QString numbered = QStringLiteral("Marriage ") + QString::number(index) + QStringLiteral(" (")
        + QString::number(fam->ChildCount()) + QLatin1Char(')');
    // A family without a record of its own gets no marriage row in chronological mode; in the
    // other mode the row stays and its information is prefixed below.
    if (!(created && m_chrono)) {
        IndInfoRec row;
        if (spouse != 0) {
            row.Type = m_chrono ? QStringLiteral("Marriage") : numbered;
            row.Information = m_c->NameTextOf(spouse) + QStringLiteral(", m. ") + fam->MarriageText();
            row.Date = fam->MarriageDateText();
            row.Link = spouse;
        } else {
            // Without a spouse the numbered label is used in both modes, and the row has no link
            // and no date text.
            row.Type = numbered;
        }
        if (created)
            row.Information = QStringLiteral("[Created by Stirpex] ") + row.Information;
        row.SortDate = fam->SortDateText();
        row.Age = Age(fam->MarriageDate());
        row.Sources = fam->CitationsText();
        row.Notes = fam->NotesText();
        Add(std::move(row));
    }
    if (spouse != 0 && m_useLDS) {
        const QString type = (m_chrono ? QString() : kIndent) + QStringLiteral("LDS Sealed to Spouse");
        for (qint32 k = 1; k <= fam->LDSEventCount(); ++k) {
            // A sealing that cannot be read keeps its place as a bare label, except in
            // chronological mode.
            std::unique_ptr<WABSLDSEvent> sealing = fam->LDSEvent(k);
            if (sealing)
                AddEventRow(type, sealing.get());
            else if (!m_chrono)
                AddTypeOnly(type);
        }
    }
    const bool nIsHusband = fam->HusbandNumber() == m_n;
    const QString indent = m_chrono ? QString() : kIndent;
    for (qint32 c = 1; c <= fam->ChildCount(); ++c) {
        const qint32 child = fam->Child(c);
        std::unique_ptr<WABSIndividual> kid = child > 0 ? m_c->Individual(child) : nullptr;
        if (!kid)
            continue;
        // "Child" stays as the label when none of the child's parent families is this one.
        QString type = indent + QStringLiteral("Child");
        for (qint32 p = 1; p <= kid->ParentRaredoCount(); ++p) {
            qint32 parentFamily = 0;
            int motherRelation = 0;
            int fatherRelation = 0;
            if (kid->ParentRaredoWithRelations(p, parentFamily, motherRelation, fatherRelation)
                && parentFamily == familyNumber) {
                // The child's record holds a relation to each parent; the one that counts is the
                // relation to the person shown, hence the father's when that person is the husband
                // here and otherwise the mother's.
                type = indent + m_c->RelationNameBySex(nIsHusband ? fatherRelation : motherRelation, kid->Sex());
                break;
            }
        }
        AddPersonRow(type, child);
    }
}

QList<IndInfoRec> RowBuilder::Build()
{
    // The collection is tested before its count is read, and numbers run from 1 to that count;
    // anything else gives an empty list.
    std::unique_ptr<WABSIndividual> ind
        = (m_c && m_n > 0 && m_n <= m_c->IndividualCount()) ? m_c->Individual(m_n) : nullptr;
    if (!ind)
        return {};
    FindReference(*ind);

    // This row and the name row must be added first, in this order, since the sort leaves indexes
    // 0 and 1 alone.
    IndInfoRec id;
    id.Type = (m_c->FileKind() == GedcomFile ? QStringLiteral("REF / AFN /") : QStringLiteral("RIN / AFN /"))
        + (m_c->FileKind() == BrinmoorFile ? QStringLiteral(" User ID") : QStringLiteral(" Custom"));
    id.Information = ind->IdText() + QStringLiteral(" / ") + ind->AfnText() + QStringLiteral(" / ") + ind->RefText();
    id.Sources = ind->CitationsText();
    id.Notes = ind->NotesText();
    Add(std::move(id));

    IndInfoRec name;
    name.Type = QStringLiteral("Name");
    name.Link = m_n;
    name.Information = ind->NameText(true);
    if (std::unique_ptr<WABSName> primary = ind->PrimaryName()) {
        name.Sources = primary->CitationsText();
        name.Notes = primary->NoteText();
    }
    Add(std::move(name));

    static const struct {
        const char* type;
        int kind;
    } kVital[]
        = {{"Birth", BirthEvent}, {"Christening", ChristeningEvent}, {"Death", DeathEvent}, {"Burial", BurialEvent}};
    for (const auto& v : kVital) {
        std::unique_ptr<WABSVitEvent> event = ind->Event(v.kind, 1);
        // Outside chronological mode the null event is passed on, so all four labels appear even
        // for a person without events.
        if (event || !m_chrono)
            AddEventRow(QLatin1String(v.type), event.get());
    }
    if (m_useLDS) {
        static const struct {
            const char* type;
            int kind;
        } kLds[] = {{"LDS Baptism", LdsBaptismEvent}, {"LDS Endowment", LdsEndowmentEvent},
            {"LDS Sealed To Parents", LdsSealedToParentsEvent}};
        for (const auto& v : kLds) {
            std::unique_ptr<WABSLDSEvent> event = ind->LDSEvent(v.kind);
            if (event || !m_chrono)
                AddEventRow(QLatin1String(v.type), event.get());
        }
    }
    for (qint32 i = 1; i <= ind->EventCount(OtherEvent); ++i) {
        std::unique_ptr<WABSVitEvent> event = ind->Event(OtherEvent, i);
        if (event)
            AddEventRow(event->TypeName(), event.get());
        else
            AddTypeOnly(QStringLiteral("User Event"));
    }
    for (qint32 i = 1; i <= ind->WitnessCount(); ++i) {
        std::unique_ptr<WABSWitness> w = ind->Witness(i);
        if (!w) {
            AddTypeOnly(QStringLiteral("Witness"));
            continue;
        }
        IndInfoRec row;
        row.Type = QStringLiteral("Witness");
        row.Information = w->DescriptionText();
        row.Date = w->DateText();
        row.SortDate = w->SortDateText();
        row.Age = Age(w->Date());
        // A negative principal number becomes 0, which means no link.
        row.Link = std::max<qint32>(w->PrincipalNumber(), 0);
        Add(std::move(row));
    }
    AddParents(*ind);
    for (qint32 i = 1; i <= ind->SpouseRaredoCount(); ++i)
        AddMarriage(i, ind->SpouseRaredo(i));
    if (m_chrono)
        SortChronologically(m_rows);
    return m_rows;
}

// The sort date as a structured date, or none.
std::unique_ptr<WDate> Structured(const QString& text)
{
    // Text that does not parse to a structured date yields null, and the sort then treats the row
    // as undated.
    auto date = std::make_unique<WDate>(text);
    if (!date->IsValid() || !date->IsStructured())
        return nullptr;
    return date;
}

} // namespace

QList<IndInfoRec> BuildIndRows(WABSCollection* collection, qint32 individual, bool chronological, bool useLDS)
{
    return RowBuilder(collection, individual, chronological, useLDS).Build();
}

QString AgeText(const WDate* reference, const WDate* date, bool referenceFromChristening)
{
    if (!reference || !date || !reference->IsValid() || !date->IsValid() || date->Year() == 0)
        return {};
    // Equal dates return here, so they show "-----" without brackets even when the reference is a
    // christening.
    if (reference->CompareTo(date) == 0)
        return QStringLiteral("-----");
    WDateDiff diff;
    if (!diff.Compute(reference, date))
        return {};
    QString text = QString::number(diff.Years());
    // With 30 years between the dates and the reference later, the text is "-30", or "[-30]" from
    // a christening. Less than a year apart stays "0", never "-0".
    if (text != QLatin1String("0") && reference->CompareTo(date) > 0)
        text = QLatin1Char('-') + text;
    if (referenceFromChristening)
        text = QLatin1Char('[') + text + QLatin1Char(']');
    return text;
}

// Parses each sort date once up front, then exchanges rows in place. The work grows with the
// square of the row count; at the 1023 rows Build allows, that is about half a million
// comparisons.
void SortChronologically(QList<IndInfoRec>& rows)
{
    // Indexes 2.. are the rows from the third on.
    const qsizetype count = rows.size();
    std::vector<std::unique_ptr<WDate>> dates;
    dates.reserve(static_cast<size_t>(count));
    for (const IndInfoRec& r : rows)
        dates.push_back(Structured(r.SortDate));
    // Tells whether row j belongs before row i. It must answer false for rows equal in date and
    // type, so that these are not swapped.
    auto comesFirst = [&](qsizetype j, qsizetype i) {
        const WDate* dj = dates[static_cast<size_t>(j)].get();
        const WDate* di = dates[static_cast<size_t>(i)].get();
        if (di && dj) {
            const int c = dj->CompareTo(di);
            return c < 0 || (c == 0 && CompareBytes(rows[j].Type, rows[i].Type) < 0);
        }
        if (di && !dj)
            return true;
        if (!di && dj)
            return false;
        const int c = CompareBytes(rows[j].SortDate, rows[i].SortDate);
        return c < 0 || (c == 0 && CompareBytes(rows[j].Type, rows[i].Type) < 0);
    };
    // The count is signed, so an empty list gives a bound of -1 and the loop does not run; with
    // three rows or fewer there is nothing to order.
    for (qsizetype i = 2; i < count - 1; ++i) {
        for (qsizetype j = i + 1; j < count; ++j) {
            if (comesFirst(j, i)) {
                rows.swapItemsAt(i, j);
                // The dates are matched to rows by index, so both lists have to be swapped
                // together.
                std::swap(dates[static_cast<size_t>(i)], dates[static_cast<size_t>(j)]);
            }
        }
    }
}

} // namespace sx
