/*
 * Turns a person's number into the rows that belong to that person, reading them on demand.
 * SetRecord looks up the person id once; the name, event and witness scans match rows by that id,
 * while the people table, the links and the prime event array are addressed by number. Names,
 * other events, witnesses and the changed date are kept after first use until the next SetRecord.
 * LoadPrimeEvents picks the birth, death and similar events, and OtherEvents then draws on what is
 * left. Rows are handed out wrapped in new objects that the caller owns.
 */
#include "WTMGIndividual.h"

#include "ModelTypes.h"
#include "WIndLinks.h"
#include "WTMGCollection.h"
#include "WTMGDate.h"
#include "WTMGLDSEvent.h"
#include "WTMGName.h"
#include "WTMGNameEvent.h"
#include "WTMGTabE.h"
#include "WTMGTabG.h"
#include "WTMGTabN.h"
#include "WTMGTab_.h"
#include "WTMGVitEvent.h"
#include "WTMGWitness.h"

#include "WABSCitation.h"
#include "WABSNote.h"

namespace {
// Tag types that may supply the birth event when their date equals the person's recorded birth
// date. LoadPrimeEvents accepts type 2 even without that match, the others only with it.
bool IsBirthType(qint32 type)
{
    switch (type) {
    case 2:
    case 12:
    case 41:
    case 58:
    case 62:
    case 69:
        return true;
    default:
        return false;
    }
}
} // namespace

WTMGIndividual::WTMGIndividual(WTMGCollection* collection, qint32 number)
        : WABSIndividual(collection, number), m_tmg(collection)
{
    SetRecord(number);
}

// Defined here because the header only forward-declares WTMGDate, and destroying m_changedDate
// needs the complete type.
WTMGIndividual::~WTMGIndividual() = default;

void WTMGIndividual::FreeExtras() { }

// Drops everything cached for the previous person, so one object can be moved from record to
// record. Any list reference or date pointer obtained earlier must not be used after this call.
// Prime events need no reset here, since the collection keeps them under the person's number.
void WTMGIndividual::SetRecord(qint32 number)
{
    m_number = number;
    m_personId = 0;
    // -1 means the names have not been looked up yet; 0 means they have, and no row was found.
    m_primaryName = -1;
    m_otherNames.clear();
    m_otherEvents.clear();
    m_otherEventsBuilt = false;
    m_witnesses.clear();
    m_witnessesBuilt = false;
    m_changedDate.reset();
    m_changedDateBuilt = false;
    // With number 0 or no people table the id stays 0, which the name, event and witness scans
    // treat as nobody.
    if (number != 0 && m_tmg->Tab_())
        m_personId = m_tmg->Tab_()->PersonId(number);
}

QString WTMGIndividual::IdText()
{
    // Shows the project's person id, which can differ from the record number used everywhere else
    // to address this person.
    return QString::number(m_personId);
}

QString WTMGIndividual::RefText()
{
    return m_tmg->Tab_() ? m_tmg->Tab_()->Reference(m_number) : QString();
}

QString WTMGIndividual::AfnText()
{
    return {};
}

QChar WTMGIndividual::Sex()
{
    // Anything but F or M, including the null character of a missing table, is reported as U.
    const QChar s = m_tmg->Tab_() ? m_tmg->Tab_()->Sex(m_number) : QChar();
    return s == u'F' || s == u'M' ? s : QChar(u'U');
}

const WDate* WTMGIndividual::CreatedDate()
{
    return nullptr;
}

const WDate* WTMGIndividual::ChangedDate()
{
    if (!m_changedDateBuilt) {
        // Set before the lookup, so a missing table or an edit date that gives no result is not
        // tried again on each call. The returned pointer stays owned by this object.
        m_changedDateBuilt = true;
        if (m_tmg->Tab_())
            m_changedDate = WTMGDate::FromAuditText(m_tmg->Tab_()->LastEdit(m_number));
    }
    return m_changedDate.get();
}

// Fills this person's slots of the collection's prime event array in one pass over the person's
// events. A FirstPlace of -1 marks a person not examined yet; another value ends the call at once,
// so the pass is not repeated by a second object for the same number.
void WTMGIndividual::LoadPrimeEvents()
{
    WTMGPrimeEventArray* prime = m_tmg->PrimeEvents();
    const WTMGTabG* g = m_tmg->TabG();
    if (!prime || !g || prime->Value(m_number, WTMGPrimeEventArray::FirstPlace) != -1)
        return;
    prime->Clear(m_number);
    // Id 0 names no person: events without a principal belong to nobody.
    const qint32 first = m_personId > 0 ? g->FirstOfPerson(m_personId) : 0;
    if (first == 0)
        return;
    // This is an index into the person order, not an event position like the other fields.
    // OtherEvents starts its own scan from it.
    prime->SetValue(m_number, WTMGPrimeEventArray::FirstPlace, first);
    // Tab_ is present here: a first row is only searched for when m_personId is above 0, and
    // SetRecord sets that from the people table.
    const QString birthCode = m_tmg->Tab_()->BirthCode(m_number);
    const QString deathCode = m_tmg->Tab_()->DeathCode(m_number);
    bool exactBirth = false;
    // Keeps the earliest candidate in person order by writing only to a slot that still holds 0.
    auto takeFirst = [&](WTMGPrimeEventArray::Field field, qint32 position) {
        if (prime->Value(m_number, field) == 0)
            prime->SetValue(m_number, field, position);
    };
    // The events of one person stand next to each other in this order, so the first row with a
    // different first principal ends the pass, as does position 0 at the end of the order.
    for (qint32 k = first;; ++k) {
        const qint32 position = g->OrderedPosition(k);
        if (position == 0)
            break;
        const WTMGEventRow row = g->Event(position);
        if (row.Principal1 != m_personId)
            break;
        const qint32 type = row.Type;
        // A birth type whose date equals the birth code beats a plain type 2 event, wherever it
        // stands. For example, a type 2 event at position 40 with another date is taken first; a
        // type 12 event at position 57 with the matching date then replaces it, and exactBirth
        // keeps later rows from changing the choice.
        if (IsBirthType(type) && !exactBirth && g->DateCode(position) == birthCode) {
            prime->SetValue(m_number, WTMGPrimeEventArray::Birth, position);
            exactBirth = true;
        } else if (type == 2 && !exactBirth) {
            takeFirst(WTMGPrimeEventArray::Birth, position);
        }
        switch (type) {
        case 20:
            takeFirst(WTMGPrimeEventArray::Christening, position);
            break;
        case 3:
            // There is no fallback for death: a type 3 event with another date stays out of the
            // slot and turns up in OtherEvents. If several dates match, the last one is kept.
            if (g->DateCode(position) == deathCode)
                prime->SetValue(m_number, WTMGPrimeEventArray::Death, position);
            break;
        case 6:
            takeFirst(WTMGPrimeEventArray::Burial, position);
            break;
        case 16:
            takeFirst(WTMGPrimeEventArray::LdsBaptism, position);
            break;
        case 24:
            takeFirst(WTMGPrimeEventArray::LdsEndowment, position);
            break;
        // Both types compete for one slot. The first in person order gets it and a later one
        // remains among the other events.
        case 32:
        case 61:
            takeFirst(WTMGPrimeEventArray::LdsSealingToParents, position);
            break;
        default:
            break;
        }
    }
}

// Makes sure the choice has been made before reading it, so callers need not call LoadPrimeEvents
// themselves.
qint32 WTMGIndividual::PrimeEvent(WTMGPrimeEventArray::Field field)
{
    LoadPrimeEvents();
    return m_tmg->PrimeEvents() ? m_tmg->PrimeEvents()->Value(m_number, field) : 0;
}

// Splits the person's name rows into one primary row and the rest, both as row positions.
// PrimaryNamePosition and OtherNames go through here, so their results always come from the same
// split.
void WTMGIndividual::LoadNames()
{
    if (m_primaryName != -1)
        return;
    // Leaving -1 before the early returns below means a person without names is not searched for
    // again.
    m_primaryName = 0;
    m_otherNames.clear();
    const WTMGTabN* n = m_tmg->TabN();
    const WTMGIDtoIndex* index = n ? n->IdIndex() : nullptr;
    if (!index || m_personId <= 0)
        return;
    qint32 k = n->FirstOfPerson(m_personId);
    if (k == 0)
        return;
    // The first row stands in until a row marked primary comes; an unmarked
    // first row gives way to the next one either way.
    qint32 primary = index->PositionAt(k);
    bool marked = n->IsPrimary(primary);
    // The name index keeps the rows of one person together, so the loop runs until the id changes.
    for (++k; index->IdAt(k) == m_personId; ++k) {
        const qint32 p = index->PositionAt(k);
        // With rows 5, 8 and 9, none marked, 8 replaces 5 as primary and the others become 5, 9.
        // If 5 is marked, 8 and 9 are simply appended. A later marked row also takes over, and the
        // displaced one moves to the other names.
        if (n->IsPrimary(p) || !marked) {
            m_otherNames.append(primary);
            primary = p;
            marked = true;
        } else {
            m_otherNames.append(p);
        }
    }
    m_primaryName = primary;
}

qint32 WTMGIndividual::PrimaryNamePosition()
{
    LoadNames();
    return m_primaryName;
}

const QList<qint32>& WTMGIndividual::OtherNames()
{
    LoadNames();
    return m_otherNames;
}

const QList<qint32>& WTMGIndividual::OtherEvents()
{
    if (m_otherEventsBuilt)
        return m_otherEvents;
    m_otherEventsBuilt = true;
    LoadNames();
    const qint32 first = PrimeEvent(WTMGPrimeEventArray::FirstPlace);
    const WTMGTabG* g = m_tmg->TabG();
    // Covers both a person without events and a missing prime event array or events table.
    if (first <= 0 || !g)
        return m_otherEvents;
    QList<qint32> prime;
    // A field without an event contributes 0, which cannot hide a row because the scan below stops
    // at position 0.
    for (int f = WTMGPrimeEventArray::Birth; f < WTMGPrimeEventArray::FieldCount; ++f)
        prime.append(PrimeEvent(static_cast<WTMGPrimeEventArray::Field>(f)));
    for (qint32 k = first;; ++k) {
        const qint32 position = g->OrderedPosition(k);
        if (position == 0)
            break;
        const WTMGEventRow row = g->Event(position);
        if (row.Principal1 != m_personId)
            break;
        // Prime events are reached through their own event types. Type 33 rows are left to
        // WTMGMarriage, which collects them as the sealings of a couple.
        if (prime.contains(position) || row.Type == 4 || row.Type == 33)
            continue;
        m_otherEvents.append(position);
    }
    return m_otherEvents;
}

// Lists witness rows in which the person takes part in somebody else's event. The values are
// positions in the witness table, not event positions.
const QList<qint32>& WTMGIndividual::Witnesses()
{
    if (m_witnessesBuilt)
        return m_witnesses;
    m_witnessesBuilt = true;
    const WTMGTabE* e = m_tmg->TabE();
    const WTMGTabG* g = m_tmg->TabG();
    const WTMGIDtoIndex* index = e ? e->IdIndex() : nullptr;
    if (!index || !g || m_personId <= 0)
        return m_witnesses;
    for (qint32 k = e->FirstOfPerson(m_personId); k > 0 && index->IdAt(k) == m_personId; ++k) {
        const qint32 p = index->PositionAt(k);
        if (e->IsPrimary(p))
            continue;
        // A witness row names its event by id, so the id is first turned into a position. Events
        // where the person is either principal are dropped.
        const WTMGEventRow row = g->Event(g->NumberOfId(e->EventId(p)));
        if (row.Principal1 == m_personId || row.Principal2 == m_personId)
            continue;
        m_witnesses.append(p);
    }
    return m_witnesses;
}

std::unique_ptr<WABSName> WTMGIndividual::PrimaryName()
{
    const qint32 p = m_number > 0 ? PrimaryNamePosition() : 0;
    if (p <= 0)
        return nullptr;
    return std::make_unique<WTMGName>(m_tmg, p);
}

qint32 WTMGIndividual::EventCount(int eventType)
{
    // The answer is 1 for a single-event type whether or not the person has such an event, so
    // callers must still expect null from Event.
    if (eventType != sx::OtherEvent)
        return 1;
    return static_cast<qint32>(OtherNames().size() + OtherEvents().size());
}

std::unique_ptr<WABSVitEvent> WTMGIndividual::Event(int eventType, qint32 index)
{
    WTMGPrimeEventArray::Field field;
    switch (eventType) {
    case sx::BirthEvent:
        field = WTMGPrimeEventArray::Birth;
        break;
    case sx::DeathEvent:
        field = WTMGPrimeEventArray::Death;
        break;
    case sx::ChristeningEvent:
        field = WTMGPrimeEventArray::Christening;
        break;
    case sx::BurialEvent:
        field = WTMGPrimeEventArray::Burial;
        break;
    case sx::OtherEvent: {
        const QList<qint32>& names = OtherNames();
        const QList<qint32>& events = OtherEvents();
        // Index counts from 1, with other names first and other events after them. With 2 names
        // and 3 events, 1 and 2 are names and 3 to 5 are events; index 4 gives events[4 - 2 - 1],
        // the second event. EventCount adds up the same two lists and must stay in step.
        if (index < 1 || index > names.size() + events.size())
            return nullptr;
        if (index <= names.size()) {
            const qint32 p = names[index - 1];
            return std::make_unique<WTMGNameEvent>(m_tmg, m_tmg->TabN()->TagType(p), p, m_number);
        }
        const qint32 p = events[index - names.size() - 1];
        return std::make_unique<WTMGVitEvent>(m_tmg, m_tmg->TabG()->EventType(p), p, sx::OtherEvent);
    }
    default:
        return nullptr;
    }
    // The index plays no part for these types, as each has at most one event.
    const qint32 p = PrimeEvent(field);
    if (p <= 0)
        return nullptr;
    return std::make_unique<WTMGVitEvent>(m_tmg, 0, p, static_cast<quint8>(eventType));
}

std::unique_ptr<WABSLDSEvent> WTMGIndividual::LDSEvent(int eventType)
{
    WTMGPrimeEventArray::Field field;
    qint32 tagType;
    switch (eventType) {
    case sx::LdsBaptismEvent:
        field = WTMGPrimeEventArray::LdsBaptism;
        tagType = 16;
        break;
    case sx::LdsEndowmentEvent:
        field = WTMGPrimeEventArray::LdsEndowment;
        tagType = 24;
        break;
    case sx::LdsSealedToParentsEvent:
        field = WTMGPrimeEventArray::LdsSealingToParents;
        tagType = 33;
        break;
    default:
        return nullptr;
    }
    const qint32 p = PrimeEvent(field);
    if (p <= 0)
        return nullptr;
    return std::make_unique<WTMGLDSEvent>(m_tmg, p, tagType, static_cast<quint8>(eventType));
}

qint32 WTMGIndividual::ParentRaredoCount()
{
    return m_tmg->IndLinks() ? m_tmg->IndLinks()->ParentRaredoCount(m_number) : 0;
}

qint32 WTMGIndividual::ParentRaredo(qint32 index)
{
    return m_tmg->IndLinks() ? m_tmg->IndLinks()->ParentRaredo(m_number, index) : 0;
}

bool WTMGIndividual::ParentRaredoWithRelations(qint32 index, qint32& family, int& motherRelation, int& fatherRelation)
{
    // Cleared first so the caller sees zeros when there are no links. Note that family comes first
    // in this signature but last in the call below.
    family = 0;
    motherRelation = 0;
    fatherRelation = 0;
    return m_tmg->IndLinks()
        && m_tmg->IndLinks()->ParentRaredoWithRelations(m_number, index, motherRelation, fatherRelation, family);
}

qint32 WTMGIndividual::SpouseRaredoCount()
{
    return m_tmg->IndLinks() ? m_tmg->IndLinks()->SpouseRaredoCount(m_number) : 0;
}

qint32 WTMGIndividual::SpouseRaredo(qint32 index)
{
    return m_tmg->IndLinks() ? m_tmg->IndLinks()->SpouseRaredo(m_number, index) : 0;
}

qint32 WTMGIndividual::WitnessCount()
{
    return static_cast<qint32>(Witnesses().size());
}

std::unique_ptr<WABSWitness> WTMGIndividual::Witness(qint32 index)
{
    const QList<qint32>& list = Witnesses();
    if (index < 1 || index > list.size())
        return nullptr;
    return std::make_unique<WTMGWitness>(m_tmg, list[index - 1]);
}

// The years argument has no effect, and without a people table nobody counts as living.
bool WTMGIndividual::IsLiving(int)
{
    return m_tmg->Tab_() && m_tmg->Tab_()->IsLiving(m_number);
}

bool WTMGIndividual::HasNoParents()
{
    return ParentRaredoCount() == 0;
}

bool WTMGIndividual::HasNoSpouseRaredo()
{
    return SpouseRaredoCount() == 0;
}

// Kept in step with Citation, which returns null for every index. Sources are attached to the name
// and event objects instead.
qint32 WTMGIndividual::CitationCount()
{
    return 0;
}

std::unique_ptr<WABSCitation> WTMGIndividual::Citation(qint32)
{
    return nullptr;
}

std::unique_ptr<WABSNote> WTMGIndividual::Notes()
{
    return nullptr;
}

QString WTMGIndividual::RecordText()
{
    return {};
}
