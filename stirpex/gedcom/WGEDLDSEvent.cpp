/*
 * Reads an LDS ordinance from its line in the GEDCOM text. The constructor makes one pass over the
 * lines below and notes where each wanted one starts; apart from the type name, their values are
 * fetched later. LoadDate fills the date on its first call, and place, citations and note are
 * built anew for each request. The collection is held by raw pointer and has to outlive the event.
 */
#include "WGEDLDSEvent.h"

#include "GedEventTags.h"
#include "WABSNote.h"
#include "WDate.h"
#include "WGEDCitation.h"
#include "WGEDCollection.h"
#include "WGEDPlace.h"
#include "WGEDTextMMF.h"

WGEDLDSEvent::WGEDLDSEvent(WGEDCollection* collection, qint64 eventLine) : m_ged(collection)
{
    const WGEDTextMMF& text = collection->Text();
    const GedLine event = text.ParseLine(eventLine);
    m_eventType = static_cast<quint8>(sx::GedLdsType(text.TagOf(event)));
    text.ForEachLineBelow(eventLine, [&](const GedLine& l) {
        // Only direct children count, so a DATE or NOTE nested under a SOUR is not taken for the
        // event's own.
        if (l.level != event.level + 1)
            return true;
        if (text.TagIs(l, "PLAC")) {
            m_placeLine = l.start;
        } else if (text.TagIs(l, "TEMP")) {
            // A temple takes the place slot. Of several PLAC and TEMP lines the last one wins, but
            // the flag stays set once any TEMP was seen.
            m_templeFlag = 1;
            m_placeLine = l.start;
        } else if (text.TagIs(l, "TYPE")) {
            m_typeName = collection->ConvertText(l.value >= 0 ? text.LineValue(l.value) : QByteArray());
        } else if (text.TagIs(l, "DATE")) {
            m_dateLine = l.start;
        } else if (text.TagIs(l, "NOTE")) {
            m_noteLine = l.start;
        } else if (text.TagIs(l, "QUAL")) {
            m_qualifierLine = l.start;
        } else if (text.TagIs(l, "STAT")) {
            m_statusLine = l.start;
        } else if (text.TagIs(l, "SOUR") && m_citations.size() < MaxCitations) {
            m_citations.append(l.start);
        }
        return true;
    });
    m_citationCount = static_cast<qint32>(m_citations.size());
}

void WGEDLDSEvent::LoadDate()
{
    if (m_dateLoaded)
        return;
    // Set before the work, so an event without any date is not looked up again.
    m_dateLoaded = true;
    const WGEDTextMMF& text = m_ged->Text();
    if (m_dateLine >= 0) {
        m_date = m_ged->DateOf(text.ValueOfLine(m_dateLine));
    } else if (m_statusLine >= 0) {
        // A status such as COMPLETED is shown in place of the date.
        m_date = m_ged->DateOf(text.ValueOfLine(m_statusLine).trimmed().left(255));
    } else if (m_qualifierLine >= 0) {
        // Read from the tag on, not from the value, so the text passed on still begins with the
        // word QUAL.
        const GedLine q = text.ParseLine(m_qualifierLine);
        m_date = m_ged->DateOf(text.LineValue(q.tag));
    }
}

std::unique_ptr<WABSPlace> WGEDLDSEvent::Place()
{
    return std::make_unique<WGEDPlace>(m_ged, m_placeLine);
}

std::unique_ptr<WABSCitation> WGEDLDSEvent::Citation(qint32 index)
{
    // The index counts from 1: with two citations, 1 and 2 are valid, and 0 or 3 gives null.
    if (index < 1 || index > m_citations.size())
        return nullptr;
    return std::make_unique<WGEDCitation>(m_ged, m_citations[index - 1]);
}

bool WGEDLDSEvent::HasNote()
{
    return Note() != nullptr;
}

std::unique_ptr<WABSNote> WGEDLDSEvent::Note()
{
    return m_noteLine < 0 ? nullptr : m_ged->NoteFromLine(m_noteLine);
}
