/*
 * Looks up the temple text through the reference in the LDS block, giving empty text without a
 * block and no citations at all.
 */
#include "WPAF3LDSPlace.h"

#include "PAFdbd.h"
#include "RecordBytes.h"
#include "WABSCitation.h"
#include "WPAFCollection.h"

using namespace PAFdbd;

QString WPAF3LDSPlace::PlaceText()
{
    return m_block ? m_paf->StoredTextOf(sx::GetI32(m_block + LdsBlock34::Temple)) : QString();
}

std::unique_ptr<WABSCitation> WPAF3LDSPlace::Citation(qint32)
{
    return nullptr;
}
