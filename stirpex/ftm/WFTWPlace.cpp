/*
 * Reads a place's text chain on request and keeps the result; as long as that is null, the next
 * call reads again.
 */
#include "WFTWPlace.h"

#include "WABSCitation.h"
#include "WABSNote.h"
#include "WFTWCollection.h"

WFTWPlace::WFTWPlace(WFTWCollection* collection, qint32 record) : m_ftw(collection), m_record(record) { }

QString WFTWPlace::PlaceText()
{
    if (m_record <= 0)
        return {};
    if (m_text.isNull())
        m_text = m_ftw->ConvertedTextChain(m_record);
    return m_text;
}

std::unique_ptr<WABSCitation> WFTWPlace::Citation(qint32)
{
    return nullptr;
}

std::unique_ptr<WABSNote> WFTWPlace::Note()
{
    return nullptr;
}
