/*
 * Gives a vital event's place text and the citations attached to it, whose chain is walked once,
 * on first use.
 */
#include "WPAF4VitPlace.h"

#include "PAFdbd.h"
#include "RecordBytes.h"
#include "WPAF4Citation.h"
#include "WPAF4Collection.h"

using namespace PAFdbd;

WPAF4VitPlace::WPAF4VitPlace(WPAF4Collection* collection, const char* block)
        : WPAFVitPlace(collection, collection->Mapping(), block ? sx::GetI32(block + VitalBlock34::FirstCitation) : 0,
            block ? sx::GetI32(block + VitalBlock34::NoteReference) : 0),
          m_paf4(collection), m_block(block)
{
}

QString WPAF4VitPlace::PlaceText()
{
    return m_block ? m_paf->PlacePartsText(m_block + VitalBlock34::Place1) : QString();
}

void WPAF4VitPlace::LoadCitations()
{
    if (m_citationsLoaded)
        return;
    m_citationsLoaded = true;
    m_citationCount = m_paf->CitationChain(m_firstCitation, m_citations);
}

std::unique_ptr<WABSCitation> WPAF4VitPlace::Citation(qint32 index)
{
    LoadCitations();
    // Indexes start at 1, so index 1 reads element 0; checking the list size as well as the count
    // keeps the access in range.
    if (index < 1 || index > m_citationCount || index > m_citations.size())
        return nullptr;
    return std::make_unique<WPAF4Citation>(m_paf4, m_citations[index - 1]);
}
