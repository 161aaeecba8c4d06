/*
 * Decodes an ordinance block: its date on first demand, its citation chain and its note. The block
 * may be null; the event then has no date and no note, and 0 is passed as the first citation.
 */
#include "WPAF34LDSEvent.h"

#include "PAFdbd.h"
#include "RecordBytes.h"
#include "WPAF34Note.h"
#include "WPAFCollection.h"
#include "WPAFMMF.h"
#include "WPafDate.h"

using namespace PAFdbd;

WPAF34LDSEvent::WPAF34LDSEvent(WPAFCollection* collection, WPAFMMF* mapping, quint8 eventType, const char* block)
        : WPAFLDSEvent(collection, mapping, eventType), m_block(block)
{
}

void WPAF34LDSEvent::LoadDate()
{
    if (m_dateLoaded)
        return;
    m_dateLoaded = true;
    if (!m_block || sx::GetU32(m_block + LdsBlock34::Date) == 0)
        return;
    // A value of 1 in the first two bytes marks a text date, with the text reference in bytes 2 to
    // 5. Bytes 01 00 2A 00 00 00 therefore name text 42. The return below keeps such bytes from
    // being parsed as a binary date, even when the reference is none.
    if (sx::GetU16(m_block + LdsBlock34::Date) == LdsBlock34::TextDateMark) {
        const qint32 text = sx::GetI32(m_block + LdsBlock34::TextDate);
        if (IsReference(text))
            m_date = std::make_unique<WDate>(m_paf->StoredTextOf(text));
        return;
    }
    m_date = std::make_unique<WPafDate>(QByteArrayView(m_block + LdsBlock34::Date, VitalBlock34::DateBytes));
}

qint32 WPAF34LDSEvent::CitationCount()
{
    LoadCitationChain(m_block ? sx::GetI32(m_block + LdsBlock34::FirstCitation) : 0);
    return m_citationCount;
}

qint32 WPAF34LDSEvent::CitationNumber(qint32 index)
{
    // The base version takes the first citation as well; this one-argument method hides it, hence
    // the qualified call.
    return WPAFLDSEvent::CitationNumber(m_block ? sx::GetI32(m_block + LdsBlock34::FirstCitation) : 0, index);
}

bool WPAF34LDSEvent::HasNote()
{
    return m_block && IsReference(sx::GetI32(m_block + LdsBlock34::Note));
}

std::unique_ptr<WABSNote> WPAF34LDSEvent::Note()
{
    if (!HasNote())
        return nullptr;
    return std::make_unique<WPAF34Note>(m_paf, sx::GetI32(m_block + LdsBlock34::Note));
}
