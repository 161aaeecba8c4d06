/*
 * Presents one event row as an LDS ordinance, reading its date, place, citations and note from the
 * project's tables through the row position. The position and tag type are fixed at construction;
 * the tag type supplies the displayed name and the sentence for the note, whatever type the row
 * itself carries.
 */
#include "WTMGLDSEvent.h"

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

WTMGLDSEvent::WTMGLDSEvent(WTMGCollection* collection, qint32 eventPosition, qint32 tagType, quint8 kind)
        : m_tmg(collection), m_position(eventPosition), m_tagType(tagType)
{
    m_eventType = kind;
    m_typeName = collection->TabT() ? collection->TabT()->TagName(tagType) : QString();
    m_citationCount = static_cast<qint32>(Citations().size());
}

QList<qint32> WTMGLDSEvent::Citations() const
{
    if (!m_tmg->TabS() || !m_tmg->TabG())
        return {};
    // Citations are filed under the event's record number, not its position, hence the conversion.
    return m_tmg->TabS()->Citations(WTMGTabS::EventKind, m_tmg->TabG()->RecNo(m_position));
}

void WTMGLDSEvent::LoadDate()
{
    // The flag is tested instead of m_date, which stays null when there is no events table.
    if (m_dateLoaded)
        return;
    m_dateLoaded = true;
    if (m_tmg->TabG())
        m_date = std::make_unique<WTMGDate>(m_tmg->TabG()->DateCode(m_position));
}

std::unique_ptr<WABSPlace> WTMGLDSEvent::Place()
{
    const qint32 place = m_tmg->TabG() ? m_tmg->TabG()->PlaceId(m_position) : 0;
    if (place <= 0)
        return nullptr;
    return std::make_unique<WTMGPlace>(m_tmg, place);
}

qint32 WTMGLDSEvent::CitationCount()
{
    m_citationCount = static_cast<qint32>(Citations().size());
    return m_citationCount;
}

std::unique_ptr<WABSCitation> WTMGLDSEvent::Citation(qint32 index)
{
    const QList<qint32> citations = Citations();
    if (index < 1 || index > citations.size())
        return nullptr;
    return std::make_unique<WTMGCitation>(m_tmg, citations[index - 1]);
}

std::unique_ptr<WABSNote> WTMGLDSEvent::Note()
{
    const WTMGTabG* g = m_tmg->TabG();
    if (!g)
        return nullptr;
    // The sentence is a local object lent by pointer, so it serves only while the note is being
    // made.
    WTMGEventSent sentence(m_tmg, m_position, m_tagType);
    return sx::TmgEventNote(m_tmg->MemoText('G', g->MemoBlock(m_position)), &sentence);
}

bool WTMGLDSEvent::HasNote()
{
    // Builds the whole note and discards it, so this costs as much as calling Note.
    return Note() != nullptr;
}
