/*
 * Models one event of a person from raw values its caller passes in. The constructor settles the
 * type name and parses the citations, LoadDate makes the date object once, and Place makes a new
 * object on each call. It reports no note.
 */
#include "WFTWVitEvent.h"

#include "ModelTypes.h"
#include "WABSNote.h"
#include "WFTWCitation.h"
#include "WFTWCollection.h"
#include "WFTWDate.h"
#include "WFTWPlace.h"

// NoDate is turned into 0 here, so LoadDate needs to test for zero only. The second date is kept
// as it came.
WFTWVitEvent::WFTWVitEvent(WFTWCollection* collection, qint32 citationRecord, qint32 placeRecord, quint32 secondDate,
    quint32 firstDate, quint16 tag, int eventType)
        : m_ftw(collection), m_firstDate(firstDate == WFTWCollection::NoDate ? 0 : firstDate), m_secondDate(secondDate),
          m_placeRecord(placeRecord), m_citationRecord(citationRecord)
{
    m_eventType = static_cast<quint8>(eventType);
    switch (eventType) {
    case sx::BirthEvent:
        m_typeName = QStringLiteral("Birth");
        break;
    case sx::DeathEvent:
        m_typeName = QStringLiteral("Death");
        break;
    case sx::ChristeningEvent:
        m_typeName = QStringLiteral("Christening");
        break;
    case sx::BurialEvent:
        m_typeName = QStringLiteral("Burial");
        break;
    case sx::OtherEvent:
        // Only this type takes its name from the tag, through the collection's fact labels.
        m_typeName = collection->FactLabelText(tag);
        break;
    default:
        break;
    }
    if (m_citationRecord >= 1)
        collection->ParseCitations(m_citationRecord, m_citations);
    // The count goes into an inherited member, so the citations are parsed here and not on demand.
    m_citationCount = static_cast<qint32>(m_citations.size());
}

void WFTWVitEvent::LoadDate()
{
    if (m_dateLoaded)
        return;
    m_dateLoaded = true;
    if (m_firstDate != 0)
        m_date = std::make_unique<WFTWDate>(m_firstDate, m_secondDate);
}

std::unique_ptr<WABSPlace> WFTWVitEvent::Place()
{
    if (m_placeRecord <= 0)
        return nullptr;
    return std::make_unique<WFTWPlace>(m_ftw, m_placeRecord);
}

std::unique_ptr<WABSCitation> WFTWVitEvent::Citation(qint32 index)
{
    if (index < 1 || index > m_citations.size())
        return nullptr;
    return std::make_unique<WFTWCitation>(m_ftw, m_citations[index - 1]);
}

bool WFTWVitEvent::HasNote()
{
    return false;
}

std::unique_ptr<WABSNote> WFTWVitEvent::Note()
{
    return nullptr;
}
