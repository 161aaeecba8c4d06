/*
 * Sets up an ordinance event and reads its citation numbers on demand from a chain whose first
 * link the caller passes in. The first call fixes the list; later calls answer from it whatever
 * link they pass.
 */
#include "WPAFLDSEvent.h"

#include "WDate.h"
#include "WPAFCollection.h"

WPAFLDSEvent::WPAFLDSEvent(WPAFCollection* collection, WPAFMMF* mapping, quint8 eventType)
        : m_paf(collection), m_mapping(mapping)
{
    m_eventType = eventType;
    m_templeFlag = 0;
    m_reserved2 = 0;
}

void WPAFLDSEvent::LoadCitationChain(qint32 first)
{
    if (m_citationsLoaded)
        return;
    m_citationsLoaded = true;
    m_citationCount = m_paf->CitationChain(first, m_citations);
}

qint32 WPAFLDSEvent::CitationNumber(qint32 first, qint32 index)
{
    LoadCitationChain(first);
    if (index < 1 || index > m_citationCount || index > m_citations.size())
        return 0;
    return m_citations[index - 1];
}
