/*
 * Shows the temple of an LDS block as a place, looking up its text through the number stored in
 * the block. The block's first citation goes to the base class, but Citation here answers none.
 */
#include "WPAF5LDSPlace.h"

#include "RecordBytes.h"
#include "WABSCitation.h"
#include "WABSNote.h"
#include "WPAFCollection.h"
#include "paf5dbd.h"

using namespace paf5dbd;

WPAF5LDSPlace::WPAF5LDSPlace(WPAFCollection* collection, const char* block)
        : WPAFLDSPlace(collection, collection->Mapping(), block ? sx::GetI32(block + LdsBlock::FirstCitation) : 0, 0),
          m_block(block)
{
}

QString WPAF5LDSPlace::PlaceText()
{
    return m_block ? m_paf->TextOf(sx::GetI32(m_block + LdsBlock::Temple)) : QString();
}

std::unique_ptr<WABSCitation> WPAF5LDSPlace::Citation(qint32)
{
    return nullptr;
}

std::unique_ptr<WABSNote> WPAF5LDSPlace::Note()
{
    return nullptr;
}
