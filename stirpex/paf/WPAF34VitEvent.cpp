/*
 * Decodes the date and citations of a vital event block, each on first demand, and keeps the
 * results. A null block gives no date and a citation count of 0.
 */
#include "WPAF34VitEvent.h"

#include "PAFdbd.h"
#include "RecordBytes.h"
#include "WPAFCollection.h"
#include "WPafDate.h"

using namespace PAFdbd;

WPAF34VitEvent::WPAF34VitEvent(WPAFCollection* collection, WPAFMMF* mapping, quint8 eventType, const char* block)
        : WPAFVitEvent(collection, mapping, eventType), m_block(block)
{
}

void WPAF34VitEvent::LoadDate()
{
    if (m_dateLoaded)
        return;
    m_dateLoaded = true;
    if (m_block && sx::GetU32(m_block + VitalBlock34::Date) != 0)
        m_date = std::make_unique<WPafDate>(QByteArrayView(m_block + VitalBlock34::Date, VitalBlock34::DateBytes));
}

void WPAF34VitEvent::LoadCitations()
{
    if (m_citationsLoaded)
        return;
    // Set before the chain is read, so an event without citations is not looked up again.
    m_citationsLoaded = true;
    m_citationCount
        = m_block ? m_paf->CitationChain(sx::GetI32(m_block + VitalBlock34::FirstCitation), m_citations) : 0;
}
