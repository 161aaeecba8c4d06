/*
 * Presents one GEDCOM individual by reading its record in place from the mapped file. SetRecord
 * binds the object to a number and makes sure the person's summary in the shared index is filled,
 * so that names, vital events and LDS events are found later without another scan. Citations and
 * other events are listed by a second scan when first needed, while parent and spouse families
 * come from the collection's link tables. The object keeps positions in the file, and names,
 * events, citations and notes are built anew for each call and owned by the caller.
 */
#include "WGEDIndividual.h"

#include "ModelTypes.h"
#include "ViewerError.h"
#include "WABSNote.h"
#include "WDate.h"
#include "WGEDCitation.h"
#include "WGEDCollection.h"
#include "WGEDIndIndex.h"
#include "WGEDLDSEvent.h"
#include "WGEDName.h"
#include "WGEDTextMMF.h"
#include "WGEDVitEvent.h"
#include "WIndLinks.h"

namespace {

bool IsOtherEventTag(QByteArrayView tag)
{
    static const char* const kTags[] = {"SSN", "DIV", "ENGA", "CHRA", "PROB", "MARB", "MARC", "EDUC", "GRAD", "CONF",
        "EMIG", "NCHI", "RELI", "IMMI", "RESI", "NATI", "RETI", "WILL", "CONL", "TITL", "ANUL", "CREM", "FCOM", "BAPM",
        "ORDN", "EVEN", "ASSO", "ADOP", "PROP", "DSCR", "BLES", "CENS", "MARS", "CAST", "OCCU", "NATU"};
    for (const char* t : kTags) {
        if (tag == QByteArrayView(t))
            return true;
    }
    return false;
}

} // namespace

// The collection is kept as a plain pointer and must outlive this object. m_ged has to be set
// before SetRecord runs, since that reads the index through it.
WGEDIndividual::WGEDIndividual(WGEDCollection* collection, qint32 number)
        : WABSIndividual(collection, number), m_ged(collection)
{
    SetRecord(number);
}

WGEDIndividual::~WGEDIndividual() = default;

void WGEDIndividual::FreeExtras() { }

// The summary lives in the index, so clearing it affects every object bound to the same person.
// Its filled flag goes too, and LineAt then answers -1 until FillSummary runs again.
void WGEDIndividual::ResetSummary()
{
    if (m_summary)
        WGEDIndIndex::Clear(m_summary);
    WABSIndividual::ResetSummary();
}

// Rebinds the object, dropping everything cached for the previous person first, so no old
// citation, event or date can show up under the new number. Pointers returned earlier by
// ChangedDate become invalid. Number 0 leaves it bound to no record: the start stays -1 and the
// summary null, which the readers below take as "nothing there".
void WGEDIndividual::SetRecord(qint32 number)
{
    m_number = number;
    m_start = -1;
    m_summary = nullptr;
    m_citations.clear();
    m_otherEvents.clear();
    m_listsBuilt = false;
    m_changedDate.reset();
    m_changedDateBuilt = false;
    if (number == 0)
        return;
    WGEDIndIndex* index = m_ged->IndIndex();
    if (!index || !index->InRange(number))
        throw sx::ViewerError(
            sx::ViewerError::Kind::Index, QStringLiteral("Error getting pointer to individual %1").arg(number));
    m_start = index->OffsetOf(number);
    if (!m_ged->Text().PointerAt(m_start))
        throw sx::ViewerError(
            sx::ViewerError::Kind::Index, QStringLiteral("Error getting pointer to individual %1").arg(number));
    m_summary = index->SummaryOf(number);
    FillSummary();
}

// Scans the record once per person, not once per object, because the result stays in the index. A
// repeated NAME keeps the first line, whereas a repeated event line replaces the earlier one: BIRT
// lines at distances 40 and 95 leave 95.
void WGEDIndividual::FillSummary()
{
    if (WGEDIndIndex::FlagsOf(m_summary) & WGEDIndIndex::SummaryFilled)
        return;
    ResetSummary();
    quint8 flags = WGEDIndIndex::SummaryFilled;
    const WGEDTextMMF& text = m_ged->Text();
    // Record offsets never reach 4 GB, so distances fit the index's 32 bits.
    auto note = [this](WGEDIndIndex::LineSlot slot, qint64 position) {
        WGEDIndIndex::SetLineOffset(m_summary, slot, static_cast<quint32>(position - m_start));
    };
    text.ForEachRecordLine(m_start, [&](const GedLine& l) {
        // Deeper lines belong to the structure above them: a level-2 NOTE under BIRT is the
        // birth's note, not the person's.
        if (l.level != 1)
            return true;
        if (text.TagIs(l, "NAME")) {
            if (WGEDIndIndex::LineOffset(m_summary, WGEDIndIndex::NameLine) == 0)
                note(WGEDIndIndex::NameLine, l.start);
        } else if (text.TagIs(l, "SEX")) {
            // Only the first character of the value is kept, and an empty value leaves the 'U' set
            // by the reset.
            if (l.value >= 0 && l.value < l.end)
                WGEDIndIndex::SetSex(m_summary, text.At(l.value));
        } else if (text.TagIs(l, "AFN")) {
            // Unlike the other slots, this one holds the position of the value, not of its line,
            // so AfnText can read it directly.
            if (l.value >= 0)
                note(WGEDIndIndex::AfnValue, l.value);
        } else if (text.TagIs(l, "BIRT")) {
            note(WGEDIndIndex::BirthLine, l.start);
        } else if (text.TagIs(l, "CHR")) {
            note(WGEDIndIndex::ChristeningLine, l.start);
        } else if (text.TagIs(l, "DEAT")) {
            note(WGEDIndIndex::DeathLine, l.start);
        } else if (text.TagIs(l, "BURI")) {
            note(WGEDIndIndex::BurialLine, l.start);
        } else if (text.TagIs(l, "CHAN")) {
            note(WGEDIndIndex::ChangeLine, l.start);
        } else if (text.TagIs(l, "BAPL") || text.TagIs(l, "CONS")) {
            // Both tags share one slot, so whichever comes later in the record is the one shown.
            note(WGEDIndIndex::BaptismLine, l.start);
        } else if (text.TagIs(l, "ENDL")) {
            note(WGEDIndIndex::EndowmentLine, l.start);
        } else if (text.TagIs(l, "SLGC")) {
            note(WGEDIndIndex::SealingLine, l.start);
        } else if (text.TagIs(l, "NOTE")) {
            if (WGEDIndIndex::LineOffset(m_summary, WGEDIndIndex::NoteLine) == 0)
                note(WGEDIndIndex::NoteLine, l.start);
            else
                flags |= WGEDIndIndex::SeveralNotes;
        }
        return true;
    });
    // Written last, since the reset cleared the flags and SeveralNotes is known only after the
    // whole record has been read.
    WGEDIndIndex::SetFlags(m_summary, flags);
}

// Turns a stored distance back into a file position: a record at 5000 with distance 60 gives 5060.
// Zero can mean "none" because a level-1 line or value always lies after the record's start.
qint64 WGEDIndividual::LineAt(int slot) const
{
    if (!m_summary)
        return -1;
    const quint32 d = WGEDIndIndex::LineOffset(m_summary, static_cast<WGEDIndIndex::LineSlot>(slot));
    return d == 0 ? -1 : m_start + d;
}

// Collects the start positions of citations and other events in file order, in one pass for both.
// Each list stops growing at its maximum, and later lines of that kind are left out. Callers may
// call this freely, as only the first call after SetRecord scans.
void WGEDIndividual::BuildLists()
{
    if (m_listsBuilt || m_start < 0)
        return;
    m_listsBuilt = true;
    const WGEDTextMMF& text = m_ged->Text();
    text.ForEachRecordLine(m_start, [&](const GedLine& l) {
        if (l.level != 1)
            return true;
        if (text.TagIs(l, "SOUR")) {
            if (m_citations.size() < MaxCitations)
                m_citations.append(l.start);
        } else if (m_otherEvents.size() < MaxOtherEvents && IsOtherEventTag(text.TagOf(l))) {
            m_otherEvents.append(l.start);
        }
        return true;
    });
}

QString WGEDIndividual::IdText()
{
    if (m_start < 0)
        return {};
    // The search begins one byte in, past the level digit of a line such as "0 @I1@ INDI".
    return QString::fromLatin1(m_ged->Text().XrefAt(m_start + 1, true));
}

QString WGEDIndividual::RefText()
{
    if (m_start < 0)
        return {};
    const WGEDTextMMF& text = m_ged->Text();
    QByteArray ref;
    text.ForEachRecordLine(m_start, [&](const GedLine& l) {
        if (l.level == 1 && text.TagIs(l, "REFN")) {
            ref = l.value >= 0 ? text.LineValue(l.value) : QByteArray();
            // Returning false ends the scan, so the first REFN counts even if it has no value.
            return false;
        }
        return true;
    });
    return WGEDCollection::PlainText(ref);
}

QString WGEDIndividual::AfnText()
{
    const qint64 p = LineAt(WGEDIndIndex::AfnValue);
    return p < 0 ? QString() : WGEDCollection::PlainText(m_ged->Text().LineValue(p));
}

QChar WGEDIndividual::Sex()
{
    const char s = m_summary ? WGEDIndIndex::SexOf(m_summary) : 'U';
    return QChar::fromLatin1(s);
}

const WDate* WGEDIndividual::CreatedDate()
{
    return nullptr;
}

const WDate* WGEDIndividual::ChangedDate()
{
    if (m_changedDateBuilt)
        return m_changedDate.get();
    // Set before the lookup so that a missing change date is remembered as well and not searched
    // for on each call.
    m_changedDateBuilt = true;
    const qint64 chan = LineAt(WGEDIndIndex::ChangeLine);
    if (chan < 0)
        return nullptr;
    const WGEDTextMMF& text = m_ged->Text();
    text.ForEachLineBelow(chan, [&](const GedLine& l) {
        if (text.TagIs(l, "DATE")) {
            m_changedDate = m_ged->DateOf(l.value >= 0 ? text.LineValue(l.value) : QByteArray());
            return false;
        }
        return true;
    });
    return m_changedDate.get();
}

std::unique_ptr<WABSName> WGEDIndividual::PrimaryName()
{
    const qint64 line = LineAt(WGEDIndIndex::NameLine);
    return line < 0 ? nullptr : std::make_unique<WGEDName>(m_ged, line);
}

qint32 WGEDIndividual::EventCount(int eventType)
{
    switch (eventType) {
    case sx::BirthEvent:
        return LineAt(WGEDIndIndex::BirthLine) >= 0 ? 1 : 0;
    case sx::DeathEvent:
        return LineAt(WGEDIndIndex::DeathLine) >= 0 ? 1 : 0;
    case sx::ChristeningEvent:
        return LineAt(WGEDIndIndex::ChristeningLine) >= 0 ? 1 : 0;
    case sx::BurialEvent:
        return LineAt(WGEDIndIndex::BurialLine) >= 0 ? 1 : 0;
    case sx::OtherEvent:
        BuildLists();
        return static_cast<qint32>(m_otherEvents.size());
    default:
        return 0;
    }
}

// The index is 1-based and matters only for other events: 3 reads element 2 of the list. Vital
// events have at most one line each and ignore it. Null is returned for a missing event, an index
// out of range or an unknown type.
std::unique_ptr<WABSVitEvent> WGEDIndividual::Event(int eventType, qint32 index)
{
    qint64 line = -1;
    switch (eventType) {
    case sx::BirthEvent:
        line = LineAt(WGEDIndIndex::BirthLine);
        break;
    case sx::DeathEvent:
        line = LineAt(WGEDIndIndex::DeathLine);
        break;
    case sx::ChristeningEvent:
        line = LineAt(WGEDIndIndex::ChristeningLine);
        break;
    case sx::BurialEvent:
        line = LineAt(WGEDIndIndex::BurialLine);
        break;
    case sx::OtherEvent:
        BuildLists();
        if (index >= 1 && index <= m_otherEvents.size())
            line = m_otherEvents[index - 1];
        break;
    default:
        break;
    }
    return line < 0 ? nullptr : std::make_unique<WGEDVitEvent>(m_ged, line);
}

std::unique_ptr<WABSLDSEvent> WGEDIndividual::LDSEvent(int eventType)
{
    qint64 line = -1;
    if (eventType == sx::LdsBaptismEvent)
        line = LineAt(WGEDIndIndex::BaptismLine);
    else if (eventType == sx::LdsEndowmentEvent)
        line = LineAt(WGEDIndIndex::EndowmentLine);
    else if (eventType == sx::LdsSealedToParentsEvent)
        line = LineAt(WGEDIndIndex::SealingLine);
    return line < 0 ? nullptr : std::make_unique<WGEDLDSEvent>(m_ged, line);
}

// The link tables exist only once the collection has built them; without them this and the three
// similar lookups answer 0, so the person appears to have no families.
qint32 WGEDIndividual::ParentRaredoCount()
{
    return m_ged->IndLinks() ? m_ged->IndLinks()->ParentRaredoCount(m_number) : 0;
}

qint32 WGEDIndividual::ParentRaredo(qint32 index)
{
    return m_ged->IndLinks() ? m_ged->IndLinks()->ParentRaredo(m_number, index) : 0;
}

bool WGEDIndividual::ParentRaredoWithRelations(qint32 index, qint32& family, int& motherRelation, int& fatherRelation)
{
    // GEDCOM gives no relations: every parent family is a birth family.
    family = ParentRaredo(index);
    motherRelation = sx::MotherRelation;
    fatherRelation = sx::FatherRelation;
    return true;
}

qint32 WGEDIndividual::SpouseRaredoCount()
{
    return m_ged->IndLinks() ? m_ged->IndLinks()->SpouseRaredoCount(m_number) : 0;
}

qint32 WGEDIndividual::SpouseRaredo(qint32 index)
{
    return m_ged->IndLinks() ? m_ged->IndLinks()->SpouseRaredo(m_number, index) : 0;
}

bool WGEDIndividual::HasNoParents()
{
    return ParentRaredoCount() == 0;
}
bool WGEDIndividual::HasNoSpouseRaredo()
{
    return SpouseRaredoCount() == 0;
}

qint32 WGEDIndividual::CitationCount()
{
    BuildLists();
    return static_cast<qint32>(m_citations.size());
}

// The index runs from 1 to CitationCount; anything else gives null.
std::unique_ptr<WABSCitation> WGEDIndividual::Citation(qint32 index)
{
    BuildLists();
    if (index < 1 || index > m_citations.size())
        return nullptr;
    return std::make_unique<WGEDCitation>(m_ged, m_citations[index - 1]);
}

// Joins all level-1 notes of the person into one. The usual case of a single note returns without
// a scan, thanks to the SeveralNotes flag.
std::unique_ptr<WABSNote> WGEDIndividual::Notes()
{
    const qint64 first = LineAt(WGEDIndIndex::NoteLine);
    if (first < 0)
        return nullptr;
    std::unique_ptr<WABSNote> note = m_ged->NoteFromLine(first);
    if (!(WGEDIndIndex::FlagsOf(m_summary) & WGEDIndIndex::SeveralNotes))
        return note;
    // The first line may yield no note while later ones do, so an empty note is needed to collect
    // them.
    if (!note)
        note = std::make_unique<WABSNote>();
    const WGEDTextMMF& text = m_ged->Text();
    text.ForEachRecordLine(m_start, [&](const GedLine& l) {
        // The first note is already in the result and is skipped by its position, or its text
        // would appear twice.
        if (l.level == 1 && text.TagIs(l, "NOTE") && l.start != first) {
            if (std::unique_ptr<WABSNote> more = m_ged->NoteFromLine(l.start))
                note->AddLine(more->JoinedText(QStringLiteral("\r\n")));
        }
        return true;
    });
    return note;
}

QString WGEDIndividual::RecordText()
{
    if (m_start < 0)
        return {};
    QByteArray raw = m_ged->Text().RecordText(m_start);
    // Done only for files that break lines with LF alone; in a CRLF file the replacement would
    // turn each "\r\n" into "\r\r\n".
    if (m_ged->Text().UsesLf())
        raw.replace("\n", "\r\n");
    return m_ged->ConvertText(raw);
}
