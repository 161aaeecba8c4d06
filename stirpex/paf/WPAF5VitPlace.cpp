/*
 * Gives the place text of an event block and the citations of that event. The constructor hands
 * the block's first citation number to the base class, and the chain is walked once, when
 * citations are first needed.
 */
#include "WPAF5VitPlace.h"

#include "RecordBytes.h"
#include "WPAF5Citation.h"
#include "WPAFCollection.h"
#include "paf5dbd.h"

using namespace paf5dbd;

WPAF5VitPlace::WPAF5VitPlace(WPAFCollection* collection, const char* block)
        : WPAFVitPlace(collection, collection->Mapping(), block ? sx::GetI32(block + EventBlock::FirstCitation) : 0, 0),
          m_block(block)
{
}

QString WPAF5VitPlace::PlaceText()
{
    return m_block ? m_paf->TextOf(sx::GetI32(m_block + EventBlock::Place)) : QString();
}

void WPAF5VitPlace::LoadCitations()
{
    if (m_citationsLoaded)
        return;
    m_citationsLoaded = true;
    m_citationCount = m_paf->CitationChain(m_firstCitation, m_citations);
}

std::unique_ptr<WABSCitation> WPAF5VitPlace::Citation(qint32 index)
{
    LoadCitations();
    // Indexes start at 1, so index 1 is m_citations[0]. The list size is checked too because a
    // long chain's count can exceed the numbers kept in the list.
    if (index < 1 || index > m_citationCount || index > m_citations.size())
        return nullptr;
    return std::make_unique<WPAF5Citation>(m_paf, m_citations[index - 1]);
}
