/*
 * Reads a place from its line, with the note and citations directly below it. Only positions are
 * kept, and the text is converted each time it is asked for.
 */
#include "WGEDPlace.h"

#include "WABSNote.h"
#include "WGEDCitation.h"
#include "WGEDCollection.h"
#include "WGEDTextMMF.h"

WGEDPlace::WGEDPlace(WGEDCollection* collection, qint64 placeLine) : m_ged(collection), m_line(placeLine)
{
    // A negative position is allowed and makes an empty place: no text, note or citations.
    // WGEDLDSEvent relies on this when it has neither PLAC nor TEMP.
    if (placeLine < 0)
        return;
    const WGEDTextMMF& text = collection->Text();
    const int level = text.LevelOf(placeLine);
    text.ForEachLineBelow(placeLine, [&](const GedLine& l) {
        // Deeper lines belong to a child, such as a NOTE inside a SOUR.
        if (l.level != level + 1)
            return true;
        if (text.TagIs(l, "NOTE"))
            m_noteLine = l.start;
        else if (text.TagIs(l, "SOUR") && m_citations.size() < MaxCitations)
            m_citations.append(l.start);
        return true;
    });
    m_citationCount = static_cast<qint32>(m_citations.size());
}

QString WGEDPlace::PlaceText()
{
    return m_line < 0 ? QString() : m_ged->ConvertText(m_ged->Text().ValueOfLine(m_line));
}

std::unique_ptr<WABSCitation> WGEDPlace::Citation(qint32 index)
{
    if (index < 1 || index > m_citations.size())
        return nullptr;
    return std::make_unique<WGEDCitation>(m_ged, m_citations[index - 1]);
}

std::unique_ptr<WABSNote> WGEDPlace::Note()
{
    return m_noteLine < 0 ? nullptr : m_ged->NoteFromLine(m_noteLine);
}
