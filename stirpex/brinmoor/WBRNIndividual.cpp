/*
 * Presents one row of the person table as a WABSIndividual. SetRecord turns a person number into
 * the row's key and fetches the links; after that, columns and citations are looked up by the key,
 * and parent and spouse families by the number. Field and FieldInt go to the table on each call,
 * while the two audit dates are kept once asked for. The preferred parents and spouse are put in
 * place when a parent or spouse family is first requested, not when the object is made.
 */
#include "WBRNIndividual.h"

#include "ModelTypes.h"
#include "WABSCitation.h"
#include "WABSVitEvent.h"
#include "WBRNCollection.h"
#include "WBRNDate.h"
#include "WBRNLDSEvent.h"
#include "WBRNName.h"
#include "WBRNNote.h"
#include "WBRNTabCR.h"
#include "WBRNTabER.h"
#include "WBRNTabInd.h"
#include "WBRNTabLR.h"
#include "WBRNTabMR.h"
#include "WBRNTabSX.h"
#include "WBRNVitEvent.h"
#include "WIndLinks.h"

namespace {
// Type code passed to both citation calls; the count and the index agree because they use the same
// one.
constexpr int kPersonCitations = 0;
}

WBRNIndividual::WBRNIndividual(WBRNCollection* collection, qint32 number)
        : WABSIndividual(collection, number), m_brn(collection)
{
    SetRecord(number);
}

WBRNIndividual::~WBRNIndividual() = default;

void WBRNIndividual::FreeExtras() { }

void WBRNIndividual::SetRecord(qint32 number)
{
    // Number 0, or a collection without a person table, changes nothing, so a new object keeps key
    // 0 and null links.
    if (number == 0 || !m_brn->IndTable())
        return;
    m_number = number;
    m_id = m_brn->IndTable()->IdOf(number);
    m_links = m_brn->IndLinks();
}

// Reads by key, so the result is empty when the table has no row for it.
QString WBRNIndividual::Field(const char* column)
{
    return m_brn->IndTable()->FieldText(m_id, QLatin1String(column));
}

qint32 WBRNIndividual::FieldInt(const char* column)
{
    return m_brn->IndTable()->FieldInt(m_id, QLatin1String(column));
}

QString WBRNIndividual::IdText()
{
    return QString::number(m_id);
}

QString WBRNIndividual::RefText()
{
    return Field("UserRef");
}

QString WBRNIndividual::AfnText()
{
    return Field("AncestralRef");
}

QString WBRNIndividual::RecordText()
{
    return {};
}

QChar WBRNIndividual::Sex()
{
    // A stored 0 gives M and 1 gives F; another value, such as 2, gives U.
    switch (FieldInt("Gender")) {
    case 0:
        return QLatin1Char('M');
    case 1:
        return QLatin1Char('F');
    default:
        return QLatin1Char('U');
    }
}

const WDate* WBRNIndividual::AuditDate(const char* column, std::unique_ptr<WBRNDate>& date, bool& made)
{
    // The flag is set before the column is read, so a row without a date is asked once. With a
    // stored 0, the first call leaves the pointer null and the second returns that null without a
    // read.
    if (!made) {
        made = true;
        const qint32 value = FieldInt(column);
        if (value >= 1)
            date = WBRNDate::FromAuditNumber(value);
    }
    return date.get();
}

const WDate* WBRNIndividual::CreatedDate()
{
    return AuditDate("added", m_created, m_createdMade);
}

const WDate* WBRNIndividual::ChangedDate()
{
    return AuditDate("Updated", m_changed, m_changedMade);
}

std::unique_ptr<WABSName> WBRNIndividual::PrimaryName()
{
    if (m_number <= 0)
        return nullptr;
    return std::make_unique<WBRNName>(m_brn, m_number);
}

qint32 WBRNIndividual::EventCount(int eventType)
{
    // Other events are counted from their own table. The remaining types answer 1 without a look
    // at the row, so a caller must still expect null from Event.
    if (eventType == sx::OtherEvent)
        return m_brn->ERTable()->EventCount(m_id);
    return 1;
}

std::unique_ptr<WABSVitEvent> WBRNIndividual::Event(int eventType, qint32 index)
{
    // The range test needs the types from birth to burial to stay consecutive.
    if (eventType >= sx::BirthEvent && eventType <= sx::BurialEvent) {
        const QString date = Field(WBRNVitEvent::DateColumn(eventType));
        const qint32 place = FieldInt(WBRNVitEvent::PlaceColumn(eventType));
        // Key 0 means no place. A key whose text is empty counts as no place too, so a row with
        // neither date nor place text gives no event.
        const QString placeText = place != 0 ? m_brn->LRTable()->LocationText(place) : QString();
        if (date.isEmpty() && placeText.isEmpty())
            return nullptr;
        return std::make_unique<WBRNVitEvent>(m_brn, eventType, m_number);
    }
    if (eventType == sx::OtherEvent)
        return m_brn->ERTable()->Event(m_id, index);
    return nullptr;
}

std::unique_ptr<WABSLDSEvent> WBRNIndividual::LDSEvent(int eventType)
{
    QString date;
    qint32 place = 0;
    switch (eventType) {
    case sx::LdsBaptismEvent:
        date = Field("BaptismD");
        place = FieldInt("IDTRBaptism");
        break;
    case sx::LdsEndowmentEvent:
        date = Field("EndowD");
        place = FieldInt("IDTREndow");
        break;
    case sx::LdsSealedToParentsEvent:
        // This sealing is kept in the child's row of the child table, not in the person's row, so
        // date and place are filled in by the call.
        if (!m_brn->CRTable()->ParentSealing(m_id, date, place))
            return nullptr;
        break;
    default:
        return nullptr;
    }
    // Without a date, a place key of 0 or 1 makes no event, while 2 does. With a date the place
    // does not matter.
    if (date.isEmpty() && place <= 1)
        return nullptr;
    return std::make_unique<WBRNLDSEvent>(m_brn, eventType, m_number);
}

qint32 WBRNIndividual::ParentRaredoCount()
{
    return m_links ? m_links->ParentRaredoCount(m_number) : 0;
}

qint32 WBRNIndividual::ParentRaredo(qint32 index)
{
    if (!m_links)
        return 0;
    // The preference has to be dealt with before the index is resolved below, or the index could
    // name a family by the old order. With fewer than two families there is nothing to choose and
    // the column is not read. The column holds a family's row key, but the links work with
    // numbers, hence NumberOfId.
    if (!m_links->IsPreferredParentSet(m_number)) {
        const qint32 preferred = ParentRaredoCount() < 2 ? 0 : FieldInt("IDMRParents");
        if (preferred <= 0)
            m_links->MarkPreferredParentSet(m_number);
        else
            m_links->MakePreferredParent(m_number, m_brn->MRTable()->NumberOfId(preferred));
    }
    return m_links->ParentRaredo(m_number, index);
}

bool WBRNIndividual::ParentRaredoWithRelations(qint32 index, qint32& family, int& motherRelation, int& fatherRelation)
{
    // The relations are the same two constants for every family, and the result is true even when
    // the index gives family 0.
    family = ParentRaredo(index);
    fatherRelation = sx::FatherRelation;
    motherRelation = sx::MotherRelation;
    return true;
}

qint32 WBRNIndividual::SpouseRaredoCount()
{
    return m_links ? m_links->SpouseRaredoCount(m_number) : 0;
}

qint32 WBRNIndividual::SpouseRaredo(qint32 index)
{
    if (!m_links)
        return 0;
    // Works as for the parents, with the preferred family taken from another column: with one
    // spouse family or none, the order is marked fixed straight away.
    if (!m_links->IsSpouseOrderFixed(m_number)) {
        const qint32 preferred = SpouseRaredoCount() < 2 ? 0 : FieldInt("IDMRPref");
        if (preferred <= 0)
            m_links->MarkSpouseOrderFixed(m_number);
        else
            m_links->MakePreferredSpouseRaredo(m_number, m_brn->MRTable()->NumberOfId(preferred));
    }
    return m_links->SpouseRaredo(m_number, index);
}

bool WBRNIndividual::IsLiving(int)
{
    // The answer rests on the column alone, where 0 gives true; the argument is not used.
    return FieldInt("Living") == 0;
}

bool WBRNIndividual::HasNoParents()
{
    return ParentRaredoCount() == 0;
}

bool WBRNIndividual::HasNoSpouseRaredo()
{
    return SpouseRaredoCount() == 0;
}

qint32 WBRNIndividual::CitationCount()
{
    return m_brn->SXTable()->CitationCount(m_id, kPersonCitations);
}

std::unique_ptr<WABSCitation> WBRNIndividual::Citation(qint32 index)
{
    return m_brn->SXTable()->Citation(m_id, index, kPersonCitations);
}

std::unique_ptr<WABSNote> WBRNIndividual::Notes()
{
    if (m_number < 1)
        return nullptr;
    const QString notes = Field("Notes");
    const QString research = Field("References");
    const QString medical = Field("Medical");
    if (notes.isEmpty() && research.isEmpty() && medical.isEmpty())
        return nullptr;
    // WBRNNote breaks lines at the carriage return and drops the line feed, so each heading and
    // section must be followed by this pair to stand on its own line.
    const QString crlf = QStringLiteral("\r\n");
    QString text;
    // Empty sections lose their heading too. The first two sections end with a blank line to set
    // off what follows; the medical one comes last and needs none.
    if (!notes.isEmpty())
        text += QStringLiteral("GENERAL NOTES:") + crlf + notes + crlf + crlf;
    if (!research.isEmpty())
        text += QStringLiteral("RESEARCH NOTES:") + crlf + research + crlf + crlf;
    if (!medical.isEmpty())
        text += QStringLiteral("MEDICAL NOTES:") + crlf + medical;
    return std::make_unique<WBRNNote>(text);
}
