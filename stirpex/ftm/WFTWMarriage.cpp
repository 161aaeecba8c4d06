/*
 * Answers questions about one family from two places: spouses and children come from the shared
 * family links, while date, place, note and citations are read at fixed offsets in the family
 * record. The constructor finds both and parses the citations. Later calls test m_links or
 * m_record, so a number below 1 or absent links give empty answers instead of reads.
 */
#include "WFTWMarriage.h"

#include "WABSLDSEvent.h"
#include "WFTWCitation.h"
#include "WFTWCollection.h"
#include "WFTWDate.h"
#include "WFTWNote.h"
#include "WFamLinks.h"

WFTWMarriage::WFTWMarriage(WFTWCollection* collection, qint32 number)
        : WABSMarriage(collection, number), m_ftw(collection)
{
    if (number <= 0)
        return;
    m_links = collection->FamLinks();
    if (!m_links)
        return;
    m_childCount = m_links->ChildCount(number);
    // The links know which record belongs to the family; an address of 0 turns all reads from that
    // record off.
    m_record = collection->RecordAddress(m_links->Extra(number));
    const qint32 citations = m_record ? collection->Int32At(m_record + 48) : 0;
    if (citations >= 1)
        collection->ParseCitations(citations, m_citations);
    m_citationCount = static_cast<qint32>(m_citations.size());
}

void WFTWMarriage::LoadMarriageDate()
{
    if (m_marriageDateLoaded)
        return;
    m_marriageDateLoaded = true;
    const quint32 d = m_record ? m_ftw->BigEndianAt(m_record + 24) : 0;
    // Zero and NoDate both stand for a missing date.
    if (d != 0 && d != WFTWCollection::NoDate)
        m_marriageDate = std::make_unique<WFTWDate>(d, 0);
}

qint32 WFTWMarriage::HusbandNumber()
{
    return m_links ? m_links->Husband(m_number) : 0;
}

qint32 WFTWMarriage::WifeNumber()
{
    return m_links ? m_links->Wife(m_number) : 0;
}

qint32 WFTWMarriage::Child(qint32 index)
{
    return m_links ? m_links->Child(m_number, index) : 0;
}

qint32 WFTWMarriage::SpouseCount()
{
    return (HusbandNumber() != 0 ? 1 : 0) + (WifeNumber() != 0 ? 1 : 0);
}

void WFTWMarriage::SortChildren()
{
    if (m_links)
        m_links->SortChildren(m_number, m_ftw);
}

qint32 WFTWMarriage::LDSEventCount()
{
    return 0;
}

std::unique_ptr<WABSLDSEvent> WFTWMarriage::LDSEvent(qint32)
{
    return nullptr;
}

QString WFTWMarriage::MarriagePlaceText()
{
    const qint32 place = m_record ? m_ftw->Int32At(m_record + 36) : 0;
    return place > 0 ? m_ftw->ConvertedTextChain(place) : QString();
}

QString WFTWMarriage::RecordText()
{
    return {};
}

std::unique_ptr<WABSCitation> WFTWMarriage::Citation(qint32 index)
{
    // The index counts from 1: with three citations, 1 to 3 reach elements 0 to 2.
    if (index < 1 || index > m_citations.size())
        return nullptr;
    return std::make_unique<WFTWCitation>(m_ftw, m_citations[index - 1]);
}

std::unique_ptr<WABSNote> WFTWMarriage::Notes()
{
    const qint32 reference = m_record ? m_ftw->Int32At(m_record + 44) : 0;
    // The field holds a reference, which must first be resolved to the note's own number.
    const qint32 note = reference > 0 ? m_ftw->NoteOfReference(reference) : 0;
    if (note <= 0)
        return nullptr;
    return std::make_unique<WFTWNote>(m_ftw, note);
}
