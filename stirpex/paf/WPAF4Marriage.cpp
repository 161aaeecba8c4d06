/*
 * Serves a family's spouse sealing and citations as objects built on request; the sealing count
 * and the sealing event both depend on SealingBlock.
 */
#include "WPAF4Marriage.h"

#include "ModelTypes.h"
#include "WPAF4Citation.h"
#include "WPAF4Collection.h"
#include "WPAF4LDSEvent.h"

WPAF4Marriage::WPAF4Marriage(WPAF4Collection* collection, WPAFMMF* mapping, qint32 mrin, qint64 address)
        : WPAF34Marriage(collection, mapping, mrin), m_paf4(collection)
{
    SetRecord(address);
}

qint32 WPAF4Marriage::LDSEventCount()
{
    return SealingBlock() ? 1 : 0;
}

std::unique_ptr<WABSLDSEvent> WPAF4Marriage::LDSEvent(qint32)
{
    // The index is ignored since there is at most one sealing; with a null extension its place can
    // come only from the temple.
    const char* block = SealingBlock();
    return block ? std::make_unique<WPAF4LDSEvent>(m_paf4, sx::LdsSealedToSpouseEvent, nullptr, block) : nullptr;
}

std::unique_ptr<WABSCitation> WPAF4Marriage::Citation(qint32 index)
{
    const qint32 n = CitationNumber(index);
    return n != 0 ? std::make_unique<WPAF4Citation>(m_paf4, n) : nullptr;
}
