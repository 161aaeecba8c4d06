/*
 * Reads one LDS ordinance from its block, keeping a pointer to the block and not a copy. The date
 * is decoded once on request, each call to Place builds a new place over the same block, and
 * citations come from the chain that starts at the block's first citation number. Without a block
 * there is no date and the chain starts at 0.
 */
#include "WPAF5LDSEvent.h"

#include "RecordBytes.h"
#include "WABSNote.h"
#include "WPAF5Citation.h"
#include "WPAF5LDSPlace.h"
#include "WPAFCollection.h"
#include "WPafDate.h"
#include "paf5dbd.h"

using namespace paf5dbd;

WPAF5LDSEvent::WPAF5LDSEvent(WPAFCollection* collection, quint8 eventType, const char* block)
        : WPAFLDSEvent(collection, collection->Mapping(), eventType), m_block(block)
{
}

qint32 WPAF5LDSEvent::FirstCitation() const
{
    return m_block ? sx::GetI32(m_block + LdsBlock::FirstCitation) : 0;
}

void WPAF5LDSEvent::LoadDate()
{
    if (m_dateLoaded)
        return;
    m_dateLoaded = true;
    if (m_block && sx::GetU32(m_block + LdsBlock::Date) != 0)
        m_date = std::make_unique<WPafDate>(QByteArrayView(m_block + LdsBlock::Date, EventBlock::DateBytes), m_mapping);
}

std::unique_ptr<WABSPlace> WPAF5LDSEvent::Place()
{
    // The temple flag is picked up here and not in the constructor, so m_templeFlag does not
    // reflect the block until Place has been called.
    if (m_block && static_cast<quint8>(m_block[LdsBlock::TempleFlag]) == 1)
        m_templeFlag = 1;
    return std::make_unique<WPAF5LDSPlace>(m_paf, m_block);
}

qint32 WPAF5LDSEvent::CitationCount()
{
    LoadCitationChain(FirstCitation());
    return m_citationCount;
}

std::unique_ptr<WABSCitation> WPAF5LDSEvent::Citation(qint32 index)
{
    const qint32 n = CitationNumber(FirstCitation(), index);
    return n != 0 ? std::make_unique<WPAF5Citation>(m_paf, n) : nullptr;
}

bool WPAF5LDSEvent::HasNote()
{
    return false;
}

std::unique_ptr<WABSNote> WPAF5LDSEvent::Note()
{
    return nullptr;
}
