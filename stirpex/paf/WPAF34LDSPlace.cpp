/*
 * Hands the block's first citation and note number to the base class at construction, using 0 for
 * both when there is no block. Note() then needs only the stored number.
 */
#include "WPAF34LDSPlace.h"

#include "PAFdbd.h"
#include "RecordBytes.h"
#include "WPAF34Note.h"

using namespace PAFdbd;

WPAF34LDSPlace::WPAF34LDSPlace(WPAFCollection* collection, WPAFMMF* mapping, const char* block)
        : WPAFLDSPlace(collection, mapping, block ? sx::GetI32(block + LdsBlock34::FirstCitation) : 0,
            block ? sx::GetI32(block + LdsBlock34::Note) : 0),
          m_block(block)
{
}

std::unique_ptr<WABSNote> WPAF34LDSPlace::Note()
{
    if (!IsReference(m_noteReference))
        return nullptr;
    return std::make_unique<WPAF34Note>(m_paf, m_noteReference);
}
