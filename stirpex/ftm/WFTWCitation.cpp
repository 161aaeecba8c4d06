/*
 * Serves one citation that is already parsed. Note and source objects are made anew on each call;
 * a null pointer stands for an empty note text or a source record below 1.
 */
#include "WFTWCitation.h"

#include "WFTWCollection.h"
#include "WFTWNote.h"
#include "WFTWSource.h"

WFTWCitation::WFTWCitation(WFTWCollection* collection, FtwCitationItem item)
        : m_ftw(collection), m_item(std::move(item))
{
}

QString WFTWCitation::DetailText()
{
    return m_item.DetailText;
}

std::unique_ptr<WABSNote> WFTWCitation::Note()
{
    if (m_item.NoteText.isEmpty())
        return nullptr;
    return std::make_unique<WFTWNote>(m_item.NoteText);
}

std::unique_ptr<WABSSource> WFTWCitation::Source()
{
    if (m_item.SourceRecord <= 0)
        return nullptr;
    return std::make_unique<WFTWSource>(m_ftw, m_item.SourceRecord);
}
