#include "WGEDCitation.h"

#include "WABSNote.h"
#include "WABSSource.h"
#include "WGEDCollection.h"
#include "WGEDSource.h"
#include "WGEDTextMMF.h"

WGEDCitation::WGEDCitation(WGEDCollection* collection, qint64 sourceLine) : m_ged(collection), m_line(sourceLine)
{
    const WGEDTextMMF& text = collection->Text();
    const int level = text.LevelOf(sourceLine);
    text.ForEachLineBelow(sourceLine, [&](const GedLine& l) {
        if (l.level != level + 1)
            return true;
        if (text.TagIs(l, "PAGE"))
            m_pageLine = l.start;
        else if (text.TagIs(l, "NOTE"))
            m_noteLine = l.start;
        return true;
    });
}

QString WGEDCitation::DetailText()
{
    // The page is in the file's character set like every other text.
    return m_pageLine < 0 ? QString() : m_ged->ConvertText(m_ged->Text().ValueOfLine(m_pageLine));
}

std::unique_ptr<WABSNote> WGEDCitation::Note()
{
    if (m_noteLine < 0)
        return nullptr;
    // Below a SOUR line without id the note belongs to the inline source,
    // which shows it; the citation would only repeat it.
    const WGEDTextMMF& text = m_ged->Text();
    const GedLine line = text.ParseLine(m_line);
    if (line.value < 0 || text.XrefAt(line.value, false).isNull())
        return nullptr;
    return m_ged->NoteFromLine(m_noteLine);
}

std::unique_ptr<WABSSource> WGEDCitation::Source()
{
    const WGEDTextMMF& text = m_ged->Text();
    const GedLine line = text.ParseLine(m_line);
    if (line.value >= 0) {
        const QByteArray id = text.XrefAt(line.value, false);
        if (!id.isNull())
            return m_ged->Source(m_ged->NumberOfId(WGEDCollection::SourceSlot, id));
    }
    return WGEDSource::Inline(m_ged, m_line);
}
