/*
 * Hands out the place and citations of an ordinance block, keeping the collection as its PAF 4
 * type so that the citations can be built from it.
 */
#include "WPAF4LDSEvent.h"

#include "PAFdbd.h"
#include "RecordBytes.h"
#include "WPAF4Citation.h"
#include "WPAF4Collection.h"
#include "WPAF4LDSPlace.h"

using namespace PAFdbd;

WPAF4LDSEvent::WPAF4LDSEvent(WPAF4Collection* collection, quint8 eventType, const char* extension, const char* block)
        : WPAF34LDSEvent(collection, collection->Mapping(), eventType, block), m_paf4(collection),
          m_extension(extension)
{
}

std::unique_ptr<WABSPlace> WPAF4LDSEvent::Place()
{
    // The flag is raised as a side effect of asking for the place.
    if (m_block && IsReference(sx::GetI32(m_block + LdsBlock34::Temple)))
        m_templeFlag = 1;
    return std::make_unique<WPAF4LDSPlace>(m_paf, m_mapping, m_extension, m_block);
}

std::unique_ptr<WABSCitation> WPAF4LDSEvent::Citation(qint32 index)
{
    const qint32 n = CitationNumber(index);
    return n != 0 ? std::make_unique<WPAF4Citation>(m_paf4, n) : nullptr;
}
