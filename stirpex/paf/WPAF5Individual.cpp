/*
 * Reads a person from a fixed-size record, where single facts sit at fixed offsets and repeated
 * ones are chains reached from a first number. Parent links, spouse families and other events are
 * each walked by a loader that runs once behind a flag, and the matching count and index getters
 * call it first. These walks have a size limit and stop at a repeated number, so a damaged chain
 * cannot loop. Event, citation and note objects are built on request, and indexes start at 1.
 */
#include "WPAF5Individual.h"

#include "ModelTypes.h"
#include "PAFdbd.h"
#include "RecordBytes.h"
#include "TextHelpers.h"
#include "WDate.h"
#include "WPAF5Citation.h"
#include "WPAF5Collection.h"
#include "WPAF5LDSEvent.h"
#include "WPAF5Name.h"
#include "WPAF5Note.h"
#include "WPAF5VitEvent.h"
#include "WPAFMMF.h"
#include "paf5dbd.h"

#include <QSet>

using namespace paf5dbd;
using PAFdbd::IsReference;

WPAF5Individual::WPAF5Individual(WPAF5Collection* collection, qint32 rin, qint64 address)
        : WPAFIndividual(collection, collection->Mapping(), rin, paf5dbd::Individual.bytes)
{
    SetRecordAddress(address);
}

void WPAF5Individual::SetRecordAddress(qint64 address)
{
    WPAFIndividual::SetRecordAddress(address);
    // The list points at records reached from the address set before, so it must not survive a
    // change of address.
    m_otherEvents.clear();
}

QString WPAF5Individual::NameRecordText(quint8 type) const
{
    qint32 field = Field(Individual5::FirstName);
    // Name records form a chain, and MaxChain caps the steps so that a chain looping back on
    // itself still ends.
    for (int step = 0; step < NameRecord::MaxChain && IsReference(field); ++step) {
        const qint64 address = sx::PafTextAddress(field);
        // Only the head before the text is requested; the text starts right after it and runs to a
        // zero byte, within TextMaxBytes.
        const char* head = m_mapping->RecordAt(address, NameRecord::Text);
        if (!head)
            break;
        // The cast matters where char is signed: a byte of 0x80 would otherwise compare as -128
        // and not match type 128.
        if (static_cast<quint8>(head[NameRecord::Type]) == type)
            return sx::FromWindows1252(m_mapping->ZeroEndedAt(address + NameRecord::Text, PAFdbd::TextMaxBytes));
        field = sx::GetI32(head + NameRecord::Next);
    }
    return {};
}

QString WPAF5Individual::RefText()
{
    return NameRecordText(NameRecord::RefType);
}

QString WPAF5Individual::AfnText()
{
    return NameRecordText(NameRecord::AfnType);
}

QChar WPAF5Individual::Sex()
{
    if (!m_record)
        return QLatin1Char(' ');
    // Going through quint8 stops sign extension: 0xE9 would otherwise become 0xFFE9 where char is
    // signed.
    return QChar(static_cast<char16_t>(static_cast<quint8>(m_record[Individual5::Sex])));
}

const WDate* WPAF5Individual::CreatedDate()
{
    return nullptr;
}

const WDate* WPAF5Individual::ChangedDate()
{
    return SecondsDate(Individual5::Changed, m_changedDate, m_changedDateBuilt);
}

std::unique_ptr<WABSName> WPAF5Individual::PrimaryName()
{
    return m_record ? std::make_unique<WPAF5Name>(m_paf, m_mapping, m_record) : nullptr;
}

qint32 WPAF5Individual::EventCount(int eventType)
{
    if (eventType == sx::OtherEvent) {
        LoadOtherEvents();
        return m_otherEventCount;
    }
    // Other types report one event even when it is blank; Event then returns null.
    return 1;
}

std::unique_ptr<WABSVitEvent> WPAF5Individual::Event(int eventType, qint32 index)
{
    // Only the low seven bits select the event, so 0x81 is handled as 0x01.
    const int type = eventType & 0x7F;
    int offset = 0;
    switch (type) {
    case sx::BirthEvent:
        offset = Individual5::Birth;
        break;
    case sx::DeathEvent:
        offset = Individual5::Death;
        break;
    case sx::ChristeningEvent:
        offset = Individual5::Christening;
        break;
    case sx::BurialEvent:
        offset = Individual5::Burial;
        break;
    case sx::OtherEvent:
        LoadOtherEvents();
        if (index < 1 || index > m_otherEvents.size())
            return nullptr;
        return std::make_unique<WPAF5VitEvent>(m_paf, m_otherEvents[index - 1]);
    default:
        return nullptr;
    }
    if (!m_record)
        return nullptr;
    const char* block = m_record + offset;
    // A block counts as empty only when both date and place are 0; a place without a date still
    // makes an event.
    if (sx::GetU32(block + EventBlock::Date) == 0 && sx::GetI32(block + EventBlock::Place) == 0)
        return nullptr;
    return std::make_unique<WPAF5VitEvent>(m_paf, static_cast<quint8>(type), block);
}

std::unique_ptr<WABSLDSEvent> WPAF5Individual::LDSEvent(int eventType)
{
    if (!m_record)
        return nullptr;
    const char* block = nullptr;
    switch (eventType) {
    case sx::LdsBaptismEvent:
        block = m_record + Individual5::LdsBaptism;
        break;
    case sx::LdsEndowmentEvent:
        block = m_record + Individual5::LdsEndowment;
        break;
    // The sealing to parents is stored in the child link, not in the person's record, and only the
    // first link is read.
    case sx::LdsSealedToParentsEvent: {
        const qint32 link = Field(Individual5::FirstParentLink);
        if (!IsReference(link))
            return nullptr;
        const char* rec = m_mapping->RecordAt(m_paf->ChildLinkAddress(link), paf5dbd::ChildLink.bytes);
        if (!rec)
            return nullptr;
        block = rec + ChildLink5::Sealing;
        break;
    }
    default:
        return nullptr;
    }
    // Unlike Event, an ordinance needs a date; nothing else in the block can make up for it.
    if (sx::GetU32(block + LdsBlock::Date) == 0)
        return nullptr;
    return std::make_unique<WPAF5LDSEvent>(m_paf, static_cast<quint8>(eventType), block);
}

void WPAF5Individual::LoadParentLinks()
{
    if (m_parentLinksLoaded)
        return;
    m_parentLinksLoaded = true;
    // A chain 7, 9, 7 stops at the repeated 7 and leaves two links.
    for (qint32 link = Field(Individual5::FirstParentLink);
         IsReference(link) && !m_parentLinks.contains(link) && m_parentLinks.size() < PAFdbd::MaxParentLinks;) {
        // The link is added before its record is read, so an unreadable link still counts, and
        // ParentRaredo returns 0 for it.
        m_parentLinks.append(link);
        const char* rec = m_mapping->RecordAt(m_paf->ChildLinkAddress(link), paf5dbd::ChildLink.bytes);
        if (!rec)
            break;
        link = sx::GetI32(rec + ChildLink5::NextParent);
    }
}

qint32 WPAF5Individual::ParentRaredoCount()
{
    LoadParentLinks();
    return static_cast<qint32>(m_parentLinks.size());
}

qint32 WPAF5Individual::ParentRaredo(qint32 index)
{
    LoadParentLinks();
    if (index < 1 || index > m_parentLinks.size())
        return 0;
    const char* rec = m_mapping->RecordAt(m_paf->ChildLinkAddress(m_parentLinks[index - 1]), paf5dbd::ChildLink.bytes);
    return rec ? sx::GetI32(rec + ChildLink5::Raredo) : 0;
}

bool WPAF5Individual::ParentRaredoWithRelations(qint32 index, qint32& family, int& motherRelation, int& fatherRelation)
{
    family = ParentRaredo(index);
    motherRelation = sx::MotherRelation;
    fatherRelation = sx::FatherRelation;
    return true;
}

void WPAF5Individual::LoadSpouseRaredos()
{
    if (m_spouseRaredosLoaded)
        return;
    m_spouseRaredosLoaded = true;
    qint32 family = Field(Individual5::FirstSpouseRaredo);
    if (!IsReference(family))
        return;
    m_spouseRaredos.append(family);
    while (m_spouseRaredos.size() < PAFdbd::MaxSpouseRaredos) {
        const char* rec = m_mapping->RecordAt(m_paf->SpouseRaredoAddress(family), paf5dbd::Raredo.bytes);
        if (!rec)
            break;
        // A family record carries one next link per spouse. If this person is 12 and Husband holds
        // 12, HusbandNext is followed; otherwise WifeNext is.
        const bool husband = sx::GetI32(rec + Raredo5::Husband) == m_number;
        family = sx::GetI32(rec + (husband ? Raredo5::HusbandNext : Raredo5::WifeNext));
        if (!IsReference(family) || m_spouseRaredos.contains(family))
            break;
        m_spouseRaredos.append(family);
    }
}

qint32 WPAF5Individual::SpouseRaredoCount()
{
    LoadSpouseRaredos();
    return static_cast<qint32>(m_spouseRaredos.size());
}

qint32 WPAF5Individual::SpouseRaredo(qint32 index)
{
    LoadSpouseRaredos();
    if (index < 1 || index > m_spouseRaredos.size())
        return 0;
    return m_spouseRaredos[index - 1];
}

bool WPAF5Individual::HasNoParents()
{
    // False without a record, so a missing person is not reported as parentless.
    return m_record && Field(Individual5::FirstParentLink) == 0;
}

bool WPAF5Individual::HasNoSpouseRaredo()
{
    return m_record && Field(Individual5::FirstSpouseRaredo) == 0;
}

qint32 WPAF5Individual::CitationCount()
{
    LoadCitations(Individual5::FirstCitation);
    return m_citationCount;
}

std::unique_ptr<WABSCitation> WPAF5Individual::Citation(qint32 index)
{
    LoadCitations(Individual5::FirstCitation);
    const qint32 n = CitationNumber(index);
    return n != 0 ? std::make_unique<WPAF5Citation>(m_paf, n) : nullptr;
}

std::unique_ptr<WABSNote> WPAF5Individual::Notes()
{
    const qint32 note = Field(Individual5::Note);
    if (!IsReference(note))
        return nullptr;
    return std::make_unique<WPAF5Note>(m_paf, note);
}

void WPAF5Individual::LoadOtherEvents()
{
    if (m_otherEventsLoaded)
        return;
    m_otherEventsLoaded = true;
    m_otherEvents.clear();
    // The list holds pointers, so the numbers already visited are kept apart to spot a loop.
    QSet<qint32> seen;
    qint32 n = Field(Individual5::FirstOtherEvent);
    while (IsReference(n) && !seen.contains(n) && m_otherEvents.size() < PAFdbd::MaxOtherEvents) {
        seen.insert(n);
        const char* rec = m_mapping->RecordAt(m_paf->OtherEventAddress(n), paf5dbd::OtherEvent.bytes);
        if (!rec)
            break;
        // Added only once its record was found, so unlike the parent links an unreadable one is
        // not counted.
        m_otherEvents.append(rec);
        n = sx::GetI32(rec + Other5::Next);
    }
    m_otherEventCount = static_cast<qint32>(m_otherEvents.size());
}
