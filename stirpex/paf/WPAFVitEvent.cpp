/*
 * Gives an event's citations and tells whether it has a note. Both citation methods call the
 * derived class's LoadCitations first, so callers need no separate load; HasNote only tests the
 * reference.
 */
#include "WPAFVitEvent.h"

#include "PAFdbd.h"
#include "WDate.h"

WPAFVitEvent::WPAFVitEvent(WPAFCollection* collection, WPAFMMF* mapping, quint8 eventType)
        : m_paf(collection), m_mapping(mapping)
{
    m_eventType = eventType;
}

qint32 WPAFVitEvent::CitationCount()
{
    LoadCitations();
    return m_citationCount;
}

bool WPAFVitEvent::HasNote()
{
    return PAFdbd::IsReference(m_noteReference);
}

qint32 WPAFVitEvent::CitationNumber(qint32 index)
{
    LoadCitations();
    if (index < 1 || index > m_citationCount || index > m_citations.size())
        return 0;
    return m_citations[index - 1];
}
