/*
 * Creates the sealing event and the citation objects of a PAF 3 family.
 */
#include "WPAF3Marriage.h"

#include "ModelTypes.h"
#include "WPAF3Citation.h"
#include "WPAF3LDSEvent.h"

WPAF3Marriage::WPAF3Marriage(WPAFCollection* collection, WPAFMMF* mapping, qint32 mrin, qint64 address)
        : WPAF34Marriage(collection, mapping, mrin)
{
    SetRecord(address);
}

// SealingBlock() decides both this count and the result of LDSEvent(), so a count of 0 goes with a
// null event.
qint32 WPAF3Marriage::LDSEventCount()
{
    return SealingBlock() ? 1 : 0;
}

// The index is ignored, since a family has at most one sealing here.
std::unique_ptr<WABSLDSEvent> WPAF3Marriage::LDSEvent(qint32)
{
    const char* block = SealingBlock();
    return block ? std::make_unique<WPAF3LDSEvent>(m_paf, m_mapping, sx::LdsSealedToSpouseEvent, block) : nullptr;
}

std::unique_ptr<WABSCitation> WPAF3Marriage::Citation(qint32 index)
{
    const qint32 n = CitationNumber(index);
    return n != 0 ? std::make_unique<WPAF3Citation>(m_paf, m_mapping, n) : nullptr;
}
