/*
 * Builds an LDS event from values its caller already has: the type name is fetched at once, the
 * date on the first LoadDate and the place on each Place call. It reports no citations and no
 * note.
 */
#include "WFTWLDSEvent.h"

#include "WABSCitation.h"
#include "WABSNote.h"
#include "WFTWCollection.h"
#include "WFTWDate.h"
#include "WFTWPlace.h"

WFTWLDSEvent::WFTWLDSEvent(WFTWCollection* collection, qint32 placeRecord, quint32 date, quint16 tag, int eventType)
        : m_ftw(collection), m_dateValue(date), m_placeRecord(placeRecord)
{
    m_eventType = static_cast<quint8>(eventType);
    m_typeName = collection->FactLabelText(tag);
}

void WFTWLDSEvent::LoadDate()
{
    if (m_dateLoaded)
        return;
    // Set before the value is tested, so an event without a date is not tried again.
    m_dateLoaded = true;
    if (m_dateValue != 0)
        m_date = std::make_unique<WFTWDate>(m_dateValue, 0);
}

std::unique_ptr<WABSPlace> WFTWLDSEvent::Place()
{
    if (m_placeRecord <= 0)
        return nullptr;
    return std::make_unique<WFTWPlace>(m_ftw, m_placeRecord);
}

qint32 WFTWLDSEvent::CitationCount()
{
    return 0;
}

std::unique_ptr<WABSCitation> WFTWLDSEvent::Citation(qint32)
{
    return nullptr;
}

bool WFTWLDSEvent::HasNote()
{
    return false;
}

std::unique_ptr<WABSNote> WFTWLDSEvent::Note()
{
    return nullptr;
}
