/*
 * Resolves an ordinance's place text, trying the stored temple text first and the extension's
 * place parts second.
 */
#include "WPAF4LDSPlace.h"

#include "PAF4dbd.h"
#include "PAFdbd.h"
#include "RecordBytes.h"
#include "WABSCitation.h"
#include "WPAFCollection.h"

using namespace PAFdbd;

WPAF4LDSPlace::WPAF4LDSPlace(WPAFCollection* collection, WPAFMMF* mapping, const char* extension, const char* block)
        : WPAF34LDSPlace(collection, mapping, block), m_extension(extension)
{
}

QString WPAF4LDSPlace::PlaceText()
{
    const qint32 temple = m_block ? sx::GetI32(m_block + LdsBlock34::Temple) : 0;
    if (IsReference(temple))
        return m_paf->StoredTextOf(temple);
    // Reached without a temple reference; a null extension then gives an empty string, not an
    // error.
    return m_extension ? m_paf->PlacePartsText(m_extension + PAF4dbd::Extension::LdsPlace1) : QString();
}

std::unique_ptr<WABSCitation> WPAF4LDSPlace::Citation(qint32)
{
    return nullptr;
}
