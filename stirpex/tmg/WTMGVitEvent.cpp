/*
 * Presents one event row as a vital event of the data model. The constructor settles the type name
 * and the citation positions; the rest is read on request from the row's position. Dates are
 * loaded once and kept, while places, citations and notes are new objects owned by the caller.
 */
#include "WTMGVitEvent.h"

#include "TmgEventNote.h"
#include "WABSNote.h"
#include "WTMGCitation.h"
#include "WTMGCollection.h"
#include "WTMGDate.h"
#include "WTMGEventSent.h"
#include "WTMGPlace.h"
#include "WTMGTabG.h"
#include "WTMGTabS.h"
#include "WTMGTabT.h"

WTMGVitEvent::WTMGVitEvent(WTMGCollection* collection, qint32 tagType, qint32 eventPosition, quint8 kind)
        : m_tmg(collection), m_tagType(tagType), m_position(eventPosition)
{
    m_eventType = kind;
    m_typeName = collection->TabT() ? collection->TabT()->TagName(tagType) : QString();
    // Citations refer to the event's RECNO, not to its position, hence the step through RecNo.
    if (collection->TabS() && collection->TabG())
        m_citations = collection->TabS()->Citations(WTMGTabS::EventKind, collection->TabG()->RecNo(eventPosition));
    m_citationCount = static_cast<qint32>(m_citations.size());
}

void WTMGVitEvent::LoadDate()
{
    if (m_dateLoaded)
        return;
    // Set before the table check, so a missing table is not tried again.
    m_dateLoaded = true;
    if (m_tmg->TabG())
        m_date = std::make_unique<WTMGDate>(m_tmg->TabG()->DateCode(m_position));
}

void WTMGVitEvent::LoadSortDate()
{
    if (m_sortDateLoaded)
        return;
    m_sortDateLoaded = true;
    m_sortDateIsDate = false;
    if (m_tmg->TabG())
        m_ownSortDate = std::make_unique<WTMGDate>(m_tmg->TabG()->SortDateCode(m_position));
    // A borrowed pointer to the date that m_ownSortDate owns.
    m_sortDate = m_ownSortDate.get();
}

std::unique_ptr<WABSPlace> WTMGVitEvent::Place()
{
    const qint32 place = m_tmg->TabG() ? m_tmg->TabG()->PlaceId(m_position) : 0;
    if (place <= 0)
        return nullptr;
    return std::make_unique<WTMGPlace>(m_tmg, place);
}

std::unique_ptr<WABSCitation> WTMGVitEvent::Citation(qint32 index)
{
    if (index < 1 || index > m_citations.size())
        return nullptr;
    return std::make_unique<WTMGCitation>(m_tmg, m_citations[index - 1]);
}

std::unique_ptr<WABSNote> WTMGVitEvent::Note()
{
    const WTMGTabG* g = m_tmg->TabG();
    if (!g)
        return nullptr;
    WTMGEventSent sentence(m_tmg, m_position, m_tagType);
    return sx::TmgEventNote(m_tmg->MemoText('G', g->MemoBlock(m_position)), &sentence);
}

bool WTMGVitEvent::HasNote()
{
    // Builds the whole note and drops it, so the answer agrees with Note() at the same cost.
    return Note() != nullptr;
}
