/*
 * Creates the place and citation objects of a PAF 3 LDS event.
 */
#include "WPAF3LDSEvent.h"

#include "PAFdbd.h"
#include "RecordBytes.h"
#include "WPAF3Citation.h"
#include "WPAF3LDSPlace.h"

using namespace PAFdbd;

std::unique_ptr<WABSPlace> WPAF3LDSEvent::Place()
{
    // Asking for the place has a side effect: m_templeFlag is set when the block refers to a
    // temple.
    if (m_block && IsReference(sx::GetI32(m_block + LdsBlock34::Temple)))
        m_templeFlag = 1;
    return std::make_unique<WPAF3LDSPlace>(m_paf, m_mapping, m_block);
}

std::unique_ptr<WABSCitation> WPAF3LDSEvent::Citation(qint32 index)
{
    const qint32 n = CitationNumber(index);
    return n != 0 ? std::make_unique<WPAF3Citation>(m_paf, m_mapping, n) : nullptr;
}
