/*
 * Builds the PAF 3 name, citation and event objects of a person from the mapped record. The
 * constructor sets the record address, and without a record there is no name or LDS event. The
 * Make methods take a pointer to an event block and give null when the block holds no event.
 */
#include "WPAF3Individual.h"

#include "PAFdbd.h"
#include "RecordBytes.h"
#include "WPAF3Citation.h"
#include "WPAF3LDSEvent.h"
#include "WPAF3Name.h"
#include "WPAF3VitEvent.h"

WPAF3Individual::WPAF3Individual(WPAFCollection* collection, WPAFMMF* mapping, qint32 rin, qint64 address)
        : WPAF34Individual(collection, mapping, rin)
{
    SetRecordAddress(address);
}

std::unique_ptr<WABSName> WPAF3Individual::PrimaryName()
{
    return m_record ? std::make_unique<WPAF3Name>(m_paf, m_record, m_mapping) : nullptr;
}

std::unique_ptr<WABSCitation> WPAF3Individual::Citation(qint32 index)
{
    // The citation list has to be loaded before CitationNumber() looks up the index; a result of 0
    // means no such citation.
    LoadCitations(PAFdbd::Individual34::FirstCitation);
    const qint32 n = CitationNumber(index);
    return n != 0 ? std::make_unique<WPAF3Citation>(m_paf, m_mapping, n) : nullptr;
}

void WPAF3Individual::LoadOtherEvents()
{
    m_otherEventsLoaded = true;
    m_otherEventCount = 0;
}

std::unique_ptr<WABSVitEvent> WPAF3Individual::MakeVitalEvent(int eventType, const char* block)
{
    if (!VitalEventPresent(block))
        return nullptr;
    return std::make_unique<WPAF3VitEvent>(m_paf, m_mapping, static_cast<quint8>(eventType), block);
}

std::unique_ptr<WABSLDSEvent> WPAF3Individual::MakeLDSEvent(int eventType, const char* block)
{
    // A block whose first four bytes are all zero counts as no ordinance.
    if (!m_record || !block || sx::GetU32(block) == 0)
        return nullptr;
    return std::make_unique<WPAF3LDSEvent>(m_paf, m_mapping, static_cast<quint8>(eventType), block);
}

std::unique_ptr<WABSVitEvent> WPAF3Individual::OtherEvent(qint32)
{
    return nullptr;
}
