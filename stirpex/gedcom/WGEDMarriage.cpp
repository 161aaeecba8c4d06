/*
 * Reads a family from two sources: the link tables for people, and the family's record for events,
 * note and citations. The constructor turns the family number into a record offset and scans the
 * level-1 lines once, keeping only their positions. The getters go back to the text with those
 * positions, and a position of -1 means the line was not there. The marriage date is read on the
 * first LoadMarriageDate call and then kept.
 */
#include "WGEDMarriage.h"

#include "ViewerError.h"
#include "WABSNote.h"
#include "WDate.h"
#include "WFamLinks.h"
#include "WGEDCitation.h"
#include "WGEDCollection.h"
#include "WGEDLDSEvent.h"
#include "WGEDTextMMF.h"

WGEDMarriage::WGEDMarriage(WGEDCollection* collection, qint32 number)
        : WABSMarriage(collection, number), m_ged(collection)
{
    m_start = collection->RecordOffset(WGEDCollection::FamilySlot, number);
    const WGEDTextMMF& text = collection->Text();
    // Checked before the scan: a number with no text behind its offset raises an error here, so no
    // family object exists for it.
    if (!text.PointerAt(m_start))
        throw sx::ViewerError(
            sx::ViewerError::Kind::Index, QStringLiteral("Error getting pointer to individual %1").arg(number));
    // Level 1 alone is looked at, which keeps a NOTE or SOUR below MARR out of the family's own.
    // The first MARR and the first NOTE win, while a later SLGS replaces an earlier one.
    text.ForEachRecordLine(m_start, [&](const GedLine& l) {
        if (l.level != 1)
            return true;
        if (text.TagIs(l, "SLGS")) {
            m_sealingLine = l.start;
        } else if (text.TagIs(l, "MARR")) {
            if (m_marriageLine < 0)
                m_marriageLine = l.start;
        } else if (text.TagIs(l, "NOTE")) {
            if (m_noteLine < 0)
                m_noteLine = l.start;
        } else if (text.TagIs(l, "SOUR")) {
            if (m_citations.size() < MaxCitations)
                m_citations.append(l.start);
        }
        return true;
    });
    m_citationCount = static_cast<qint32>(m_citations.size());
    // Without link tables the family counts as childless; the person getters below answer 0 in the
    // same case.
    m_childCount = collection->FamLinks() ? collection->FamLinks()->ChildCount(number) : 0;
}

void WGEDMarriage::LoadMarriageDate()
{
    if (m_marriageDateLoaded)
        return;
    // Set even when there is no MARR line, so the lookup is made only once.
    m_marriageDateLoaded = true;
    if (m_marriageLine >= 0)
        m_marriageDate = DateBelow(m_ged, m_marriageLine);
}

// Static, so the date can be had from a MARR line's position without building a family object.
std::unique_ptr<WDate> WGEDMarriage::DateBelow(WGEDCollection* collection, qint64 marriageLine)
{
    const WGEDTextMMF& text = collection->Text();
    const int level = text.LevelOf(marriageLine);
    std::unique_ptr<WDate> date;
    text.ForEachLineBelow(marriageLine, [&](const GedLine& l) {
        // Below a "1 MARR" only a "2 DATE" matches; a "3 DATE" under a "2 SOUR" is passed over.
        // Returning false ends the scan at the first match, even one with an empty value.
        if (l.level == level + 1 && text.TagIs(l, "DATE")) {
            date = collection->DateOf(l.value >= 0 ? text.LineValue(l.value) : QByteArray());
            return false;
        }
        return true;
    });
    return date;
}

qint32 WGEDMarriage::HusbandNumber()
{
    return m_ged->FamLinks() ? m_ged->FamLinks()->Husband(m_number) : 0;
}
qint32 WGEDMarriage::WifeNumber()
{
    return m_ged->FamLinks() ? m_ged->FamLinks()->Wife(m_number) : 0;
}

qint32 WGEDMarriage::Child(qint32 index)
{
    return m_ged->FamLinks() ? m_ged->FamLinks()->Child(m_number, index) : 0;
}

qint32 WGEDMarriage::SpouseCount()
{
    // Number 0 means no such spouse, so a family with only a wife gives 1.
    return (HusbandNumber() != 0 ? 1 : 0) + (WifeNumber() != 0 ? 1 : 0);
}

void WGEDMarriage::SortChildren()
{
    if (m_ged->FamLinks())
        m_ged->FamLinks()->SortChildren(m_number, m_ged);
}

qint32 WGEDMarriage::LDSEventCount()
{
    return m_sealingLine >= 0 ? 1 : 0;
}

// The index is ignored, as a family has one sealing at most; null when there is none.
std::unique_ptr<WABSLDSEvent> WGEDMarriage::LDSEvent(qint32)
{
    return m_sealingLine < 0 ? nullptr : std::make_unique<WGEDLDSEvent>(m_ged, m_sealingLine);
}

QString WGEDMarriage::MarriagePlaceText()
{
    return m_marriageLine < 0 ? QString() : m_ged->ConvertText(m_ged->Text().PlaceBelow(m_marriageLine));
}

QString WGEDMarriage::RecordText()
{
    return m_ged->ConvertText(m_ged->Text().RecordText(m_start));
}

std::unique_ptr<WABSCitation> WGEDMarriage::Citation(qint32 index)
{
    // Indexes run from 1 to the number of citations kept, which the scan caps at MaxCitations;
    // others give null.
    if (index < 1 || index > m_citations.size())
        return nullptr;
    return std::make_unique<WGEDCitation>(m_ged, m_citations[index - 1]);
}

std::unique_ptr<WABSNote> WGEDMarriage::Notes()
{
    return m_noteLine < 0 ? nullptr : m_ged->NoteFromLine(m_noteLine);
}
