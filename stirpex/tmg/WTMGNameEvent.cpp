/*
 * Presents a person's additional name as an event, so that it can stand in the same list as
 * ordinary events. The name row provides the date, citations and note memo, the tag type provides
 * the label, and the formatted name serves as the description.
 */
#include "WTMGNameEvent.h"

#include "ModelTypes.h"
#include "TmgEventNote.h"
#include "WABSNote.h"
#include "WABSPlace.h"
#include "WTMGCitation.h"
#include "WTMGCollection.h"
#include "WTMGDate.h"
#include "WTMGName.h"
#include "WTMGNameSent.h"
#include "WTMGTabN.h"
#include "WTMGTabS.h"
#include "WTMGTabT.h"

WTMGNameEvent::WTMGNameEvent(WTMGCollection* collection, qint32 tagType, qint32 namePosition, qint32 individual)
        : m_tmg(collection), m_tagType(tagType), m_position(namePosition), m_individual(individual)
{
    m_eventType = sx::OtherEvent;
    m_typeName = collection->TabT() ? collection->TabT()->TagName(tagType) : QString();
    // These are the same citations WTMGName collects for this row, found by record number under
    // the name kind.
    if (collection->TabS() && collection->TabN())
        m_citations = collection->TabS()->Citations(WTMGTabS::NameKind, collection->TabN()->RecNo(namePosition));
    m_citationCount = static_cast<qint32>(m_citations.size());
}

void WTMGNameEvent::LoadDate()
{
    // Keeps the table from being read again, even when it was missing and m_date stayed null.
    if (m_dateLoaded)
        return;
    m_dateLoaded = true;
    if (m_tmg->TabN())
        m_date = std::make_unique<WTMGDate>(m_tmg->TabN()->DateCode(m_position));
}

QString WTMGNameEvent::DescriptionText()
{
    return WTMGName(m_tmg, m_position).FormattedName(true);
}

std::unique_ptr<WABSPlace> WTMGNameEvent::Place()
{
    // Every name event is without a place, so callers must expect null here.
    return nullptr;
}

std::unique_ptr<WABSCitation> WTMGNameEvent::Citation(qint32 index)
{
    if (index < 1 || index > m_citations.size())
        return nullptr;
    return std::make_unique<WTMGCitation>(m_tmg, m_citations[index - 1]);
}

std::unique_ptr<WABSNote> WTMGNameEvent::Note()
{
    const WTMGTabN* n = m_tmg->TabN();
    if (!n)
        return nullptr;
    // The individual is passed along because the sentence is made for that person; the object
    // lives only for this call.
    WTMGNameSent sentence(m_tmg, m_position, m_tagType, m_individual);
    return sx::TmgEventNote(m_tmg->MemoText('N', n->NoteMemo(m_position)), &sentence);
}

bool WTMGNameEvent::HasNote()
{
    return Note() != nullptr;
}
