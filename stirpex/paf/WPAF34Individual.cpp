/*
 * Reads one individual record and follows its references. Vital events and two of the ordinances
 * sit in blocks inside the record, parent families are reached through child-link records, and
 * spouse families through next links kept in the family records. The parent and spouse lists are
 * built on first use and kept, so each chain is walked once per object. Event objects come from
 * the factory methods that each PAF generation supplies.
 */
#include "WPAF34Individual.h"

#include "ModelTypes.h"
#include "PAFdbd.h"
#include "RecordBytes.h"
#include "TextHelpers.h"
#include "WABSLDSEvent.h"
#include "WABSVitEvent.h"
#include "WDate.h"
#include "WPAF34Note.h"
#include "WPAFCollection.h"
#include "WPAFMMF.h"

using namespace PAFdbd;

WPAF34Individual::WPAF34Individual(WPAFCollection* collection, WPAFMMF* mapping, qint32 rin)
        : WPAFIndividual(collection, mapping, rin, Individual34::Bytes)
{
}

QString WPAF34Individual::RefText()
{
    return m_record ? sx::FromWindows1252(sx::PafField(m_record + Individual34::Ref, Individual34::RefWidth))
                    : QString();
}

QString WPAF34Individual::AfnText()
{
    return m_record ? sx::FromWindows1252(sx::PafField(m_record + Individual34::Afn, Individual34::AfnWidth))
                    : QString();
}

QChar WPAF34Individual::Sex()
{
    if (!m_record)
        return QLatin1Char(' ');
    // The cast through quint8 prevents sign extension where char is signed: byte 0xE9 must become
    // U+00E9, not U+FFE9.
    return QChar(static_cast<char16_t>(static_cast<quint8>(m_record[Individual34::Sex])));
}

const WDate* WPAF34Individual::CreatedDate()
{
    return SecondsDate(Individual34::Created, m_createdDate, m_createdDateBuilt);
}

const WDate* WPAF34Individual::ChangedDate()
{
    return SecondsDate(Individual34::Changed, m_changedDate, m_changedDateBuilt);
}

qint32 WPAF34Individual::EventCount(int eventType)
{
    if (eventType == sx::OtherEvent) {
        LoadOtherEvents();
        return m_otherEventCount;
    }
    // All other types count as one, whether or not their block holds data; VitalEventPresent is
    // the test for that.
    return 1;
}

bool WPAF34Individual::VitalEventPresent(const char* block) const
{
    if (!m_record || !block)
        return false;
    // Only the first four of the six date bytes are tested here, read as one number.
    bool any = sx::GetU32(block + VitalBlock34::Date) != 0;
    bool notAllMinusOne = false;
    for (int level = 0; level < 4; ++level) {
        const qint32 part = sx::GetI32(block + VitalBlock34::Place1 + 4 * level);
        any = any || part != 0;
        notAllMinusOne = notAllMinusOne || part != -1;
    }
    // Both conditions are needed. Date 0 with places 0, 0, 0, 0 fails on any; a set date with
    // places -1, -1, -1, -1 fails on notAllMinusOne. Date 0 with places 57, -1, -1, -1 passes, and
    // so does a set date with four places of 0, because 0 differs from -1.
    return any && notAllMinusOne;
}

std::unique_ptr<WABSVitEvent> WPAF34Individual::Event(int eventType, qint32 index)
{
    // Bit 7 is masked off, so a type with 0x80 added selects the same block, and the event is made
    // with the plain type.
    const int type = eventType & 0x7F;
    int offset = 0;
    switch (type) {
    case sx::BirthEvent:
        offset = Individual34::Birth;
        break;
    case sx::DeathEvent:
        offset = Individual34::Death;
        break;
    case sx::ChristeningEvent:
        offset = Individual34::Christening;
        break;
    case sx::BurialEvent:
        offset = Individual34::Burial;
        break;
    case sx::OtherEvent:
        // The index matters only for other events. This return also comes before the record check
        // below, so OtherEvent is called even without a record.
        return OtherEvent(index);
    default:
        return nullptr;
    }
    return m_record ? MakeVitalEvent(type, m_record + offset) : nullptr;
}

std::unique_ptr<WABSLDSEvent> WPAF34Individual::LDSEvent(int eventType)
{
    if (!m_record)
        return nullptr;
    switch (eventType) {
    case sx::LdsBaptismEvent:
        return MakeLDSEvent(eventType, m_record + Individual34::LdsBaptism);
    case sx::LdsEndowmentEvent:
        return MakeLDSEvent(eventType, m_record + Individual34::LdsEndowment);
    case sx::LdsSealedToParentsEvent: {
        // The sealing to parents is stored in the child-link record and not in the individual.
        // Only the first parent link is consulted, so the result belongs to the first parent
        // family.
        const qint32 link = Field(Individual34::FirstParentLink);
        if (!IsReference(link))
            return nullptr;
        const char* rec = m_mapping->RecordAt(m_paf->ChildLinkAddress(link), ChildLink34::Bytes);
        return rec ? MakeLDSEvent(eventType, rec + ChildLink34::Sealing) : nullptr;
    }
    default:
        return nullptr;
    }
}

void WPAF34Individual::LoadParentLinks()
{
    if (m_parentLinksLoaded)
        return;
    // Set before the walk, so an empty or broken chain is not tried again on the next call.
    m_parentLinksLoaded = true;
    // The walk ends at 0 or -1, at a link already listed, or at MaxParentLinks. The duplicate test
    // stops a chain that loops: links 5, 9, 5 give the list 5, 9.
    for (qint32 link = Field(Individual34::FirstParentLink);
         IsReference(link) && !m_parentLinks.contains(link) && m_parentLinks.size() < MaxParentLinks;) {
        // The link is listed before its record is looked up, so a link without a readable record
        // still counts, and ParentRaredo returns 0 for it.
        m_parentLinks.append(link);
        const char* rec = m_mapping->RecordAt(m_paf->ChildLinkAddress(link), ChildLink34::Bytes);
        if (!rec)
            break;
        link = sx::GetI32(rec + ChildLink34::NextParent);
    }
}

qint32 WPAF34Individual::ParentRaredoCount()
{
    LoadParentLinks();
    return static_cast<qint32>(m_parentLinks.size());
}

qint32 WPAF34Individual::ParentRaredo(qint32 index)
{
    LoadParentLinks();
    // Indexes start at 1, and one outside the list gives 0, which IsReference treats as none.
    if (index < 1 || index > m_parentLinks.size())
        return 0;
    const char* rec = m_mapping->RecordAt(m_paf->ChildLinkAddress(m_parentLinks[index - 1]), ChildLink34::Bytes);
    return rec ? sx::GetI32(rec + ChildLink34::Raredo) : 0;
}

bool WPAF34Individual::ParentRaredoWithRelations(qint32 index, qint32& family, int& motherRelation, int& fatherRelation)
{
    // The result is true even for an index out of range, where family becomes 0, so callers have
    // to test family. The two relations are the same constants for each family.
    family = ParentRaredo(index);
    motherRelation = sx::MotherRelation;
    fatherRelation = sx::FatherRelation;
    return true;
}

void WPAF34Individual::LoadSpouseRaredos()
{
    if (m_spouseRaredosLoaded)
        return;
    m_spouseRaredosLoaded = true;
    qint32 family = Field(Individual34::FirstSpouseRaredo);
    if (!IsReference(family))
        return;
    m_spouseRaredos.append(family);
    while (m_spouseRaredos.size() < MaxSpouseRaredos) {
        const char* rec = m_mapping->RecordAt(m_paf->SpouseRaredoAddress(family), Raredo34::Bytes);
        if (!rec)
            break;
        // A family record carries two next links, one for each spouse's own chain. For person 12
        // in a family with husband 12 and wife 30, HusbandNext is followed; for person 30 it is
        // WifeNext. Anyone who is not the husband is treated as the wife.
        const bool husband = sx::GetI32(rec + Raredo34::Husband) == m_number;
        family = sx::GetI32(rec + (husband ? Raredo34::HusbandNext : Raredo34::WifeNext));
        // A family already in the list ends the walk, otherwise a looping chain would fill the
        // list with repeats up to MaxSpouseRaredos.
        if (!IsReference(family) || m_spouseRaredos.contains(family))
            break;
        m_spouseRaredos.append(family);
    }
}

qint32 WPAF34Individual::SpouseRaredoCount()
{
    LoadSpouseRaredos();
    return static_cast<qint32>(m_spouseRaredos.size());
}

qint32 WPAF34Individual::SpouseRaredo(qint32 index)
{
    LoadSpouseRaredos();
    if (index < 1 || index > m_spouseRaredos.size())
        return 0;
    return m_spouseRaredos[index - 1];
}

bool WPAF34Individual::HasNoParents()
{
    // Only a stored 0 counts as no parents. Without a record the answer is false, so false does
    // not prove that there are parents.
    return m_record && Field(Individual34::FirstParentLink) == 0;
}

bool WPAF34Individual::HasNoSpouseRaredo()
{
    return m_record && Field(Individual34::FirstSpouseRaredo) == 0;
}

qint32 WPAF34Individual::CitationCount()
{
    // The argument is the offset of the first-citation field in the record, not the citation
    // number stored there.
    LoadCitations(Individual34::FirstCitation);
    return m_citationCount;
}

std::unique_ptr<WABSNote> WPAF34Individual::Notes()
{
    const qint32 note = Field(Individual34::Note);
    if (!IsReference(note))
        return nullptr;
    return std::make_unique<WPAF34Note>(m_paf, note);
}
