/*
 * Reads one event out of a mapped GEDCOM file. The constructor walks the lines below the event
 * once and keeps the type name and the offsets of its direct children; the date, description,
 * place, note and citations are built from those offsets when asked for. The offsets point into
 * the collection's map, so the collection must outlive the event.
 */
#include "WGEDVitEvent.h"

#include "GedEventTags.h"
#include "WABSNote.h"
#include "WDate.h"
#include "WGEDCitation.h"
#include "WGEDCollection.h"
#include "WGEDPlace.h"
#include "WGEDTextMMF.h"

WGEDVitEvent::WGEDVitEvent(WGEDCollection* collection, qint64 eventLine) : m_ged(collection), m_line(eventLine)
{
    const WGEDTextMMF& text = collection->Text();
    const GedLine event = text.ParseLine(eventLine);
    m_eventType = static_cast<quint8>(sx::GedEventType(text.TagOf(event), m_typeName));
    text.ForEachLineBelow(eventLine, [&](const GedLine& l) {
        // Deeper lines are passed over without ending the walk: a level 3 DATE under a level 2
        // SOUR must not become the date of a level 1 event.
        if (l.level != event.level + 1)
            return true;
        if (text.TagIs(l, "PLAC"))
            m_placeLine = l.start;
        else if (text.TagIs(l, "TYPE"))
            m_typeName = collection->ConvertText(l.value >= 0 ? text.LineValue(l.value) : QByteArray());
        else if (text.TagIs(l, "DATE"))
            m_dateLine = l.start;
        else if (text.TagIs(l, "NOTE"))
            m_noteLine = l.start;
        else if (text.TagIs(l, "ADDR"))
            m_addressLine = l.start;
        else if (text.TagIs(l, "CAUS"))
            m_causeLine = l.start;
        else if (text.TagIs(l, "SOUR") && m_citations.size() < MaxCitations)
            m_citations.append(l.start);
        return true;
    });
    m_citationCount = static_cast<qint32>(m_citations.size());
}

void WGEDVitEvent::LoadDate()
{
    if (m_dateLoaded)
        return;
    // Set before the lookup, so an event without a DATE line is also settled after one call.
    m_dateLoaded = true;
    if (m_dateLine >= 0)
        m_date = m_ged->DateOf(m_ged->Text().ValueOfLine(m_dateLine));
}

QString WGEDVitEvent::DescriptionText()
{
    const WGEDTextMMF& text = m_ged->Text();
    QByteArray s = text.ValueOfLine(m_line);
    const QByteArray cause = m_causeLine >= 0 ? text.ValueOfLine(m_causeLine) : QByteArray();
    if (!cause.isEmpty()) {
        if (!s.isEmpty())
            s += ", ";
        s += cause;
    }
    return m_ged->ConvertText(s);
}

std::unique_ptr<WABSPlace> WGEDVitEvent::Place()
{
    return m_placeLine < 0 ? nullptr : std::make_unique<WGEDPlace>(m_ged, m_placeLine);
}

std::unique_ptr<WABSCitation> WGEDVitEvent::Citation(qint32 index)
{
    // Numbers start at 1: index 1 reads m_citations[0], and 0 or a number past the list gives
    // null.
    if (index < 1 || index > m_citations.size())
        return nullptr;
    return std::make_unique<WGEDCitation>(m_ged, m_citations[index - 1]);
}

bool WGEDVitEvent::HasNote()
{
    return Note() != nullptr;
}

std::unique_ptr<WABSNote> WGEDVitEvent::Note()
{
    return m_noteLine < 0 ? nullptr : m_ged->NoteFromLine(m_noteLine);
}
