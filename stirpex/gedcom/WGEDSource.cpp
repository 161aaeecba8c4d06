/*
 * Serves both kinds of source through one constructor: a record of its own, or a SOUR line that
 * carries its title as value. One scan of the lines directly below notes their positions, and the
 * text getters read them through Field on each call. What an inline source cannot have keeps the
 * position -1, which the getters answer with an empty string, 0 or null.
 */
#include "WGEDSource.h"

#include "WABSNote.h"
#include "WGEDCollection.h"
#include "WGEDTextMMF.h"

std::unique_ptr<WGEDSource> WGEDSource::FromRecord(WGEDCollection* collection, qint64 recordStart)
{
    // The constructor is private, so std::make_unique cannot reach it and new is used. The two
    // factories keep the bare flag away from callers.
    return std::unique_ptr<WGEDSource>(new WGEDSource(collection, recordStart, true));
}

std::unique_ptr<WGEDSource> WGEDSource::Inline(WGEDCollection* collection, qint64 sourceLine)
{
    return std::unique_ptr<WGEDSource>(new WGEDSource(collection, sourceLine, false));
}

WGEDSource::WGEDSource(WGEDCollection* collection, qint64 line, bool isRecord) : m_ged(collection), m_line(line)
{
    const WGEDTextMMF& text = collection->Text();
    const int level = text.LevelOf(line);
    // Only a record sets m_start, so RecordText is empty for an inline source, whose own line
    // serves as the title instead.
    if (isRecord)
        m_start = line;
    else
        m_titleLine = line;
    text.ForEachLineBelow(line, [&](const GedLine& l) {
        if (l.level != level + 1)
            return true;
        // NOTE and TEXT are tested before the record check because both kinds of source may have
        // them. The remaining tags are read for records only, so a TITL below an inline source
        // cannot replace its title.
        if (text.TagIs(l, "NOTE"))
            m_noteLine = l.start;
        else if (text.TagIs(l, "TEXT"))
            m_textLine = l.start;
        else if (!isRecord)
            return true;
        else if (text.TagIs(l, "NAME") || text.TagIs(l, "TITL"))
            m_titleLine = l.start;
        else if (text.TagIs(l, "AUTH"))
            m_authorLine = l.start;
        else if (text.TagIs(l, "PUBL"))
            m_publicationLine = l.start;
        else if (text.TagIs(l, "CALN"))
            m_callNumberLine = l.start;
        else if (text.TagIs(l, "REPO"))
            m_repositoryLine = l.start;
        else if (text.TagIs(l, "ABBR"))
            m_abbreviationLine = l.start;
        return true;
    });
}

QString WGEDSource::Field(qint64 line)
{
    // A field may span several lines: "1 TITL Parish" with "2 CONT Register" gives the two texts
    // joined by CR LF. A tag without value starts at its line's end, so continuation lines are
    // still found.
    if (line < 0)
        return {};
    const WGEDTextMMF& text = m_ged->Text();
    const GedLine l = text.ParseLine(line);
    QStringList parts;
    for (const QByteArray& t : text.ContinuedLines(l.value >= 0 ? l.value : l.end))
        parts.append(m_ged->ConvertText(t));
    return parts.join(QStringLiteral("\r\n"));
}

qint32 WGEDSource::RepositoryNumber()
{
    if (m_repositoryLine < 0)
        return 0;
    const WGEDTextMMF& text = m_ged->Text();
    const GedLine l = text.ParseLine(m_repositoryLine);
    // The value is a pointer such as @R1@; the id between the signs, here R1, is looked up among
    // the repositories.
    return l.value < 0 ? 0 : m_ged->NumberOfId(WGEDCollection::RepositorySlot, text.XrefAt(l.value, false));
}

QString WGEDSource::Author()
{
    return Field(m_authorLine);
}
QString WGEDSource::Title()
{
    return Field(m_titleLine);
}
QString WGEDSource::Publication()
{
    return Field(m_publicationLine);
}
QString WGEDSource::CallNumber()
{
    return Field(m_callNumberLine);
}
QString WGEDSource::Abbreviation()
{
    return Field(m_abbreviationLine);
}

std::unique_ptr<WABSNote> WGEDSource::Note()
{
    return m_noteLine < 0 ? nullptr : m_ged->NoteFromLine(m_noteLine);
}
std::unique_ptr<WABSNote> WGEDSource::Text()
{
    // A TEXT line is read by the same route as a note.
    return m_textLine < 0 ? nullptr : m_ged->NoteFromLine(m_textLine);
}

QString WGEDSource::RecordText()
{
    return m_start < 0 ? QString() : m_ged->ConvertText(m_ged->Text().RecordText(m_start));
}

bool WGEDSource::HasNote()
{
    return m_noteLine >= 0;
}
bool WGEDSource::HasText()
{
    return m_textLine >= 0;
}
bool WGEDSource::HasRepository()
{
    // Tells only that a REPO line exists. One without a value gives true here, while
    // RepositoryNumber gives 0.
    return m_repositoryLine >= 0;
}
