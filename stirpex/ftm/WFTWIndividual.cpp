/*
 * Reads one person of the mapped file on request, starting from the file offset of the person's
 * record, where 0 means there is none. Birth and death come from fixed places in that record,
 * while other events sit in a chain of lists that LoadEvents walks once and splits into special
 * entries and the rest. Citations are likewise parsed on first use, and family links are answered
 * by the collection's WIndLinks. SetRecord moves the object to another person and drops what was
 * cached.
 */
#include "WFTWIndividual.h"

#include "ModelTypes.h"
#include "WFTWCitation.h"
#include "WFTWCollection.h"
#include "WFTWDate.h"
#include "WFTWLDSEvent.h"
#include "WFTWName.h"
#include "WFTWNote.h"
#include "WFTWVitEvent.h"
#include "WIndLinks.h"

#include <unordered_set>

namespace {

// Positions in the remembered special entries, in the order they are taken.
enum Special { RecordChange = 0, Baptism, Endowment, SealedToParents, Christening, Burial };
// Indexed by Special, so the two orders must match: LoadEvents stores the entry of
// kSpecialKinds[s] in m_special[s].
constexpr int kSpecialKinds[6]
    = {WFTWCollection::RecordChangeKind, WFTWCollection::BaptismKind, WFTWCollection::EndowmentKind,
        WFTWCollection::SealedToParentsKind, WFTWCollection::ChristeningKind, WFTWCollection::BurialKind};

bool IsDate(quint32 d)
{
    return d != 0 && d != WFTWCollection::NoDate;
}

} // namespace

WFTWIndividual::WFTWIndividual(WFTWCollection* collection, qint32 number)
        : WABSIndividual(collection, number), m_ftw(collection)
{
    SetRecord(number);
}

WFTWIndividual::~WFTWIndividual() = default;

// Both loaded flags must fall together with the lists, or the next person would show no events or
// citations. A date pointer handed out by ChangedDate is no longer valid after this call.
void WFTWIndividual::SetRecord(qint32 number)
{
    m_number = number;
    m_eventsLoaded = false;
    m_citationsLoaded = false;
    m_events.clear();
    m_citations.clear();
    m_changedDate.reset();
    for (Entry& e : m_special)
        e = Entry();
    m_record = m_ftw->IndividualAddress(number);
    m_links = m_ftw->IndLinks();
}

QString WFTWIndividual::IdText()
{
    return QString::number(m_number);
}

QString WFTWIndividual::RefText()
{
    return {};
}

QString WFTWIndividual::AfnText()
{
    return {};
}

QString WFTWIndividual::RecordText()
{
    return {};
}

QChar WFTWIndividual::Sex()
{
    if (m_record == 0)
        return QLatin1Char('U');
    // The sex is in the upper four bits, and the highest of them makes no difference: 0x20 and
    // 0xA0 both give M.
    switch (m_ftw->ByteAt(m_record + 76) >> 4) {
    case 2:
    case 10:
        return QLatin1Char('M');
    case 4:
    case 12:
        return QLatin1Char('F');
    default:
        return QLatin1Char('U');
    }
}

const WDate* WFTWIndividual::CreatedDate()
{
    return nullptr;
}

const WDate* WFTWIndividual::ChangedDate()
{
    LoadEvents();
    return m_changedDate.get();
}

std::unique_ptr<WABSName> WFTWIndividual::PrimaryName()
{
    if (m_record == 0)
        return nullptr;
    return std::make_unique<WFTWName>(m_ftw, m_record);
}

void WFTWIndividual::LoadEvents()
{
    if (m_eventsLoaded)
        return;
    // Set before reading, so a person without events is not looked up again at each call.
    m_eventsLoaded = true;
    if (m_record == 0)
        return;
    const qint32 reference = m_ftw->Int32At(m_record + 124);
    const qint64 anchor = reference != 0 ? m_ftw->RecordAddress(reference) : 0;
    if (anchor == 0)
        return;
    std::unordered_set<qint32> visited;
    bool ended = false;
    // Each list names the next by record number; visited ends a chain that loops back.
    for (qint32 r = m_ftw->Int32At(anchor + 8); r >= 1 && !ended && visited.insert(r).second;) {
        const qint64 list = m_ftw->RecordAddress(r);
        if (list == 0)
            break;
        for (int k = 0; k < 8; ++k) {
            // A list holds the next list's number at offset 0 and eight entries of 6 bytes from
            // offset 10, each a 2-byte tag and a 4-byte record number. Entry k = 2 starts at 22.
            const qint64 at = list + 10 + 6 * k;
            const Entry e {m_ftw->Int16At(at), m_ftw->Int32At(at + 2)};
            // The first empty entry closes the whole chain, not just this list, so ended has to
            // stop the outer loop too.
            if (e.Tag == 0 || e.Record == 0 || m_events.size() >= MaxEvents) {
                ended = true;
                break;
            }
            m_events.push_back(e);
        }
        r = m_ftw->Int32At(list);
    }
    // Takes the first entry of each special tag out of the general list; a later one with the same
    // tag is left there. A tag of 0 finds nothing, since entries without a tag were not stored.
    for (int s = 0; s < 6; ++s) {
        const quint16 tag = m_ftw->SpecialTag(kSpecialKinds[s]);
        for (size_t i = 0; i < m_events.size(); ++i) {
            if (m_events[i].Tag != tag)
                continue;
            m_special[s] = m_events[i];
            // The last entry fills the gap, so file order is not kept: taking B from A, B, C, D
            // leaves A, D, C.
            m_events[i] = m_events.back();
            m_events.pop_back();
            break;
        }
    }
    if (m_special[RecordChange].Tag != 0) {
        const qint64 ev = m_ftw->RecordAddress(m_special[RecordChange].Record);
        const quint32 d = ev ? m_ftw->BigEndianAt(ev + 8) : 0;
        if (IsDate(d))
            m_changedDate = std::make_unique<WFTWDate>(d, 0);
    }
}

bool WFTWIndividual::HasVitalEvent(int eventType) const
{
    // Birth uses offsets 0 and 8, death 4 and 12; a real date at the first or a nonzero value at
    // the second is enough for the event to exist. The caller must have checked m_record.
    const int k = eventType == sx::BirthEvent ? 0 : 4;
    return IsDate(m_ftw->BigEndianAt(m_record + k)) || m_ftw->Int32At(m_record + 8 + k) != 0;
}

qint32 WFTWIndividual::EventCount(int eventType)
{
    if (m_record == 0)
        return 0;
    switch (eventType) {
    case sx::BirthEvent:
    case sx::DeathEvent:
        return HasVitalEvent(eventType) ? 1 : 0;
    case sx::ChristeningEvent:
    case sx::BurialEvent:
        // Counted without looking for the entry, so Event can still answer null for these two.
        return 1;
    case sx::OtherEvent:
        LoadEvents();
        return static_cast<qint32>(m_events.size());
    default:
        return 0;
    }
}

std::unique_ptr<WABSVitEvent> WFTWIndividual::EventOfEntry(const Entry& entry, int eventType)
{
    if (entry.Tag == 0)
        return nullptr;
    const qint64 ev = m_ftw->RecordAddress(entry.Record);
    if (ev == 0)
        return nullptr;
    return std::make_unique<WFTWVitEvent>(m_ftw, m_ftw->Int32At(ev + 20), m_ftw->Int32At(ev + 16),
        m_ftw->BigEndianAt(ev + 12), m_ftw->BigEndianAt(ev + 8), entry.Tag, eventType);
}

std::unique_ptr<WABSVitEvent> WFTWIndividual::Event(int eventType, qint32 index)
{
    if (m_record == 0)
        return nullptr;
    switch (eventType) {
    case sx::BirthEvent:
    case sx::DeathEvent: {
        if (!HasVitalEvent(eventType))
            return nullptr;
        const int k = eventType == sx::BirthEvent ? 0 : 4;
        const quint32 first = m_ftw->BigEndianAt(m_record + k);
        quint32 second = 0;
        const qint32 reference = m_ftw->Int32At(m_record + 124);
        // The person's record has room for one date value per event. The end of a full range,
        // layout 6, is in a separate record reached through the anchor, again with birth at 0 and
        // death at 4; if a link leads nowhere, it stays 0.
        if (((first >> 24) & 7) == 6 && reference != 0) {
            const qint64 anchor = m_ftw->RecordAddress(reference);
            const qint64 seconds = anchor ? m_ftw->RecordAddress(m_ftw->Int32At(anchor)) : 0;
            second = seconds ? m_ftw->BigEndianAt(seconds + k) : 0;
        }
        return std::make_unique<WFTWVitEvent>(
            m_ftw, 0, m_ftw->Int32At(m_record + 8 + k), second, first, quint16(0), eventType);
    }
    case sx::ChristeningEvent:
        LoadEvents();
        return EventOfEntry(m_special[Christening], eventType);
    case sx::BurialEvent:
        LoadEvents();
        return EventOfEntry(m_special[Burial], eventType);
    case sx::OtherEvent:
        LoadEvents();
        // Indexes count from 1 and refer to the list after the special entries were taken out.
        if (index < 1 || index > static_cast<qint32>(m_events.size()))
            return nullptr;
        return EventOfEntry(m_events[static_cast<size_t>(index - 1)], eventType);
    default:
        return nullptr;
    }
}

std::unique_ptr<WABSLDSEvent> WFTWIndividual::LDSEvent(int eventType)
{
    if (m_record == 0)
        return nullptr;
    LoadEvents();
    const Entry* e = nullptr;
    switch (eventType) {
    case sx::LdsBaptismEvent:
        e = &m_special[Baptism];
        break;
    case sx::LdsEndowmentEvent:
        e = &m_special[Endowment];
        break;
    case sx::LdsSealedToParentsEvent:
        e = &m_special[SealedToParents];
        break;
    default:
        return nullptr;
    }
    if (e->Tag == 0)
        return nullptr;
    const qint64 ev = m_ftw->RecordAddress(e->Record);
    if (ev == 0)
        return nullptr;
    quint32 date = m_ftw->BigEndianAt(ev + 8);
    // Turns the no-date marker into 0, so a missing date reaches the event in one form.
    if (date == WFTWCollection::NoDate)
        date = 0;
    return std::make_unique<WFTWLDSEvent>(m_ftw, m_ftw->Int32At(ev + 16), date, e->Tag, eventType);
}

qint32 WFTWIndividual::ParentRaredoCount()
{
    // The links are owned by the collection; while there are none, a person simply has no
    // families.
    return m_links ? m_links->ParentRaredoCount(m_number) : 0;
}

qint32 WFTWIndividual::ParentRaredo(qint32 index)
{
    return m_links ? m_links->ParentRaredo(m_number, index) : 0;
}

bool WFTWIndividual::ParentRaredoWithRelations(qint32 index, qint32& family, int& motherRelation, int& fatherRelation)
{
    // The relations are fixed values, not read from the file, and the answer is true even when
    // family is 0.
    family = ParentRaredo(index);
    motherRelation = sx::MotherRelation;
    fatherRelation = sx::FatherRelation;
    return true;
}

qint32 WFTWIndividual::SpouseRaredoCount()
{
    return m_links ? m_links->SpouseRaredoCount(m_number) : 0;
}

qint32 WFTWIndividual::SpouseRaredo(qint32 index)
{
    return m_links ? m_links->SpouseRaredo(m_number, index) : 0;
}

bool WFTWIndividual::HasNoParents()
{
    return ParentRaredoCount() == 0;
}

bool WFTWIndividual::HasNoSpouseRaredo()
{
    return SpouseRaredoCount() == 0;
}

void WFTWIndividual::LoadCitations()
{
    if (m_citationsLoaded)
        return;
    m_citationsLoaded = true;
    if (m_record == 0)
        return;
    // Two steps lead to the citations: offset 32 names a record, and offset 52 of that record
    // names the one where parsing starts.
    const qint32 reference = m_ftw->Int32At(m_record + 32);
    const qint64 a = reference > 0 ? m_ftw->RecordAddress(reference) : 0;
    if (a != 0)
        m_ftw->ParseCitations(m_ftw->Int32At(a + 52), m_citations);
}

qint32 WFTWIndividual::CitationCount()
{
    LoadCitations();
    return static_cast<qint32>(m_citations.size());
}

std::unique_ptr<WABSCitation> WFTWIndividual::Citation(qint32 index)
{
    LoadCitations();
    if (index < 1 || index > m_citations.size())
        return nullptr;
    return std::make_unique<WFTWCitation>(m_ftw, m_citations[index - 1]);
}

std::unique_ptr<WABSNote> WFTWIndividual::Notes()
{
    if (m_record == 0)
        return nullptr;
    const qint32 reference = m_ftw->Int32At(m_record + 20);
    // Offset 20 holds a reference, not a note number, so it has to be translated first; a result
    // of 0 or less means no note.
    const qint32 note = reference > 0 ? m_ftw->NoteOfReference(reference) : 0;
    if (note <= 0)
        return nullptr;
    return std::make_unique<WFTWNote>(m_ftw, note);
}
