/*
 * Stores the place's citation and note references, and runs the derived class's LoadCitations
 * before giving the count.
 */
#include "WPAFPlace.h"

#include "WDate.h"

WPAFPlace::WPAFPlace(WPAFCollection* collection, WPAFMMF* mapping, qint32 firstCitation, qint32 noteReference)
        : m_paf(collection), m_mapping(mapping), m_noteReference(noteReference), m_firstCitation(firstCitation)
{
}

qint32 WPAFPlace::CitationCount()
{
    LoadCitations();
    return m_citationCount;
}
