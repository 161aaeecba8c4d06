/*
 * Serves an event from values handed to the constructor and builds date, place and note objects
 * from them on request. Citations are not held here: both the count and the single citations come
 * from the collection's citation table, under the same event id and type.
 */
#include "WBRNUVEvent.h"

#include "ModelTypes.h"
#include "WABSCitation.h"
#include "WBRNCollection.h"
#include "WBRNDate.h"
#include "WBRNNote.h"
#include "WBRNPlace.h"
#include "WBRNTabSX.h"

namespace {
constexpr int kEventCitations = 30;
}

WBRNUVEvent::WBRNUVEvent(WBRNCollection* collection, WBRNTabLR* locations, qint32 eventId, const QString& typeName,
    QString dateCode, qint32 location, QString note, QString description)
        : m_collection(collection), m_locations(locations), m_eventId(eventId), m_dateCode(std::move(dateCode)),
          m_location(location), m_note(std::move(note))
{
    m_eventType = sx::OtherEvent;
    m_typeName = typeName;
    m_description = std::move(description);
    m_citationCount = collection->SXTable()->CitationCount(eventId, kEventCitations);
}

void WBRNUVEvent::LoadDate()
{
    if (m_dateLoaded)
        return;
    // Set before the code is looked at, so an event without a date is not tried again.
    m_dateLoaded = true;
    if (!m_dateCode.isEmpty())
        m_date = std::make_unique<WBRNDate>(m_dateCode);
}

QString WBRNUVEvent::DescriptionText()
{
    return m_description;
}

std::unique_ptr<WABSPlace> WBRNUVEvent::Place()
{
    // Location 0 stands for no place, so callers get null instead of a place without a row.
    if (m_location == 0)
        return nullptr;
    return std::make_unique<WBRNPlace>(m_locations, m_location);
}

std::unique_ptr<WABSCitation> WBRNUVEvent::Citation(qint32 index)
{
    return m_collection->SXTable()->Citation(m_eventId, index, kEventCitations);
}

bool WBRNUVEvent::HasNote()
{
    return !m_note.isEmpty();
}

std::unique_ptr<WABSNote> WBRNUVEvent::Note()
{
    return m_note.isEmpty() ? nullptr : std::make_unique<WBRNNote>(m_note);
}
