/*
 * Looks up the text of a location or temple once, at construction, and answers from that copy,
 * without citations or notes.
 */
#include "WBRNPlace.h"

#include "WABSCitation.h"
#include "WABSNote.h"
#include "WBRNTabLR.h"
#include "WBRNTabTR.h"

WBRNPlace::WBRNPlace(WBRNTabLR* locations, qint32 id) : m_id(id)
{
    // With a null table the text stays empty.
    if (locations)
        m_text = locations->LocationText(id);
}

WBRNPlace::WBRNPlace(WBRNTabTR* temples, qint32 id) : m_id(id)
{
    if (temples)
        m_text = temples->TempleText(id);
}

QString WBRNPlace::PlaceText()
{
    return m_text;
}

std::unique_ptr<WABSCitation> WBRNPlace::Citation(qint32)
{
    return nullptr;
}

std::unique_ptr<WABSNote> WBRNPlace::Note()
{
    return nullptr;
}
