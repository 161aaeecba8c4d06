/*
 * Combines a person's main record with its extension record and creates the PAF 4 name, citation
 * and event objects from them. SetRecordAddress() sets both pointers. The other events form a
 * chain that starts in the extension; it is followed on first request and kept as pointers into
 * the mapped file.
 */
#include "WPAF4Individual.h"

#include "PAF4dbd.h"
#include "PAFdbd.h"
#include "RecordBytes.h"
#include "WPAF4Citation.h"
#include "WPAF4Collection.h"
#include "WPAF4LDSEvent.h"
#include "WPAF4Name.h"
#include "WPAF4VitEvent.h"
#include "WPAFMMF.h"

#include <QSet>

using namespace PAFdbd;

WPAF4Individual::WPAF4Individual(WPAF4Collection* collection, WPAFMMF* mapping, qint32 rin, qint64 address)
        : WPAF34Individual(collection, mapping, rin), m_paf4(collection)
{
    SetRecordAddress(address);
}

void WPAF4Individual::SetRecordAddress(qint64 address)
{
    // The base class has to set m_record first, because the extension is looked up only when there
    // is a main record. Event pointers gathered for the former record are dropped.
    WPAF34Individual::SetRecordAddress(address);
    m_otherEvents.clear();
    m_extension = m_record
        ? m_mapping->RecordAt(m_paf4->IndividualExtensionAddress(m_number), PAF4dbd::IndividualExtension.bytes)
        : nullptr;
}

std::unique_ptr<WABSName> WPAF4Individual::PrimaryName()
{
    return m_record ? std::make_unique<WPAF4Name>(m_paf, m_extension, m_record, m_mapping) : nullptr;
}

std::unique_ptr<WABSCitation> WPAF4Individual::Citation(qint32 index)
{
    LoadCitations(Individual34::FirstCitation);
    const qint32 n = CitationNumber(index);
    return n != 0 ? std::make_unique<WPAF4Citation>(m_paf4, n) : nullptr;
}

void WPAF4Individual::LoadOtherEvents()
{
    if (m_otherEventsLoaded)
        return;
    m_otherEventsLoaded = true;
    m_otherEvents.clear();
    QSet<qint32> seen;
    qint32 n = m_extension ? sx::GetI32(m_extension + PAF4dbd::Extension::FirstOtherEvent) : 0;
    // The seen set ends a chain that loops back: 5, 8, 5 yields records 5 and 8. MaxOtherEvents
    // bounds the length, and a record that cannot be read ends the chain but keeps the events
    // before it.
    while (IsReference(n) && !seen.contains(n) && m_otherEvents.size() < MaxOtherEvents) {
        seen.insert(n);
        const char* rec = m_mapping->RecordAt(m_paf4->OtherEventAddress(n), PAF4dbd::OtherEvent.bytes);
        if (!rec)
            break;
        m_otherEvents.append(rec);
        n = sx::GetI32(rec + PAF4dbd::Other::Next);
    }
    m_otherEventCount = static_cast<qint32>(m_otherEvents.size());
}

std::unique_ptr<WABSVitEvent> WPAF4Individual::MakeVitalEvent(int eventType, const char* block)
{
    if (!VitalEventPresent(block))
        return nullptr;
    return std::make_unique<WPAF4VitEvent>(m_paf4, static_cast<quint8>(eventType), block);
}

std::unique_ptr<WABSLDSEvent> WPAF4Individual::MakeLDSEvent(int eventType, const char* block)
{
    // Unlike in PAF 3, the extension is required too, since the event object is given both it and
    // the block.
    if (!m_record || !m_extension || !block || sx::GetU32(block) == 0)
        return nullptr;
    return std::make_unique<WPAF4LDSEvent>(m_paf4, static_cast<quint8>(eventType), m_extension, block);
}

std::unique_ptr<WABSVitEvent> WPAF4Individual::OtherEvent(qint32 index)
{
    LoadOtherEvents();
    // The list is loaded by now, and indexes count from 1, so index 1 gives the first event of the
    // chain.
    if (index < 1 || index > m_otherEvents.size())
        return nullptr;
    return std::make_unique<WPAF4VitEvent>(m_paf4, m_otherEvents[index - 1]);
}
