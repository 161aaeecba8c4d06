/*
 * Turns the place parts of a vital event block into text and lists the citations chained from the
 * block's first citation, reading that chain on first use and then keeping it.
 */
#include "WPAF3VitPlace.h"

#include "PAFdbd.h"
#include "RecordBytes.h"
#include "WPAF3Citation.h"
#include "WPAFCollection.h"

using namespace PAFdbd;

// A null block is accepted: both references become 0 and the place text is empty.
WPAF3VitPlace::WPAF3VitPlace(WPAFCollection* collection, WPAFMMF* mapping, const char* block)
        : WPAFVitPlace(collection, mapping, block ? sx::GetI32(block + VitalBlock34::FirstCitation) : 0,
            block ? sx::GetI32(block + VitalBlock34::NoteReference) : 0),
          m_block(block)
{
}

QString WPAF3VitPlace::PlaceText()
{
    return m_block ? m_paf->PlacePartsText(m_block + VitalBlock34::Place1) : QString();
}

void WPAF3VitPlace::LoadCitations()
{
    if (m_citationsLoaded)
        return;
    m_citationsLoaded = true;
    m_citationCount = m_paf->CitationChain(m_firstCitation, m_citations);
}

std::unique_ptr<WABSCitation> WPAF3VitPlace::Citation(qint32 index)
{
    LoadCitations();
    // Indexes count from 1, so index 1 gives m_citations[0]; the list size is checked as well as
    // the count.
    if (index < 1 || index > m_citationCount || index > m_citations.size())
        return nullptr;
    return std::make_unique<WPAF3Citation>(m_paf, m_mapping, m_citations[index - 1]);
}
