/*
 * Combines the family links, which give husband, wife and children, with the family's table row,
 * which gives date, place, sealing and notes. The constructor finds the row key and takes the
 * citation and child counts; the links go by the family number and the row by the key. Row reads
 * seek first and then take the column, since the table holds one current row. The marriage date is
 * kept after its first request.
 */
#include "WBRNMarriage.h"

#include "ModelTypes.h"
#include "WABSCitation.h"
#include "WBRNCollection.h"
#include "WBRNDate.h"
#include "WBRNLDSEvent.h"
#include "WBRNNote.h"
#include "WBRNTabLR.h"
#include "WBRNTabMR.h"
#include "WBRNTabSX.h"
#include "WFamLinks.h"

namespace {
// Type code shared by the citation count and the citation lookup, which have to match.
constexpr int kMarriageCitations = 20;
}

WBRNMarriage::WBRNMarriage(WBRNCollection* collection, qint32 number)
        : WABSMarriage(collection, number), m_brn(collection)
{
    m_id = collection->MRTable()->IdOf(number);
    m_citationCount = collection->SXTable()->CitationCount(m_id, kMarriageCitations);
    // Number 0 stands for no family: the links stay null, so husband, wife and child lookups
    // answer 0.
    if (number != 0) {
        m_links = collection->FamLinks();
        m_childCount = m_links ? m_links->ChildCount(number) : 0;
    }
}

// The seek comes before the read because the table may stand on another family; without a row the
// result is empty.
QString WBRNMarriage::RowText(const char* column)
{
    return m_brn->MRTable()->SeekFamily(m_id) ? m_brn->MRTable()->Text(QLatin1String(column)) : QString();
}

qint32 WBRNMarriage::RowInt(const char* column)
{
    return m_brn->MRTable()->SeekFamily(m_id) ? m_brn->MRTable()->Int(QLatin1String(column)) : 0;
}

void WBRNMarriage::LoadMarriageDate()
{
    // Marked as loaded even when the column is empty, so the row is not read again for a missing
    // date.
    if (m_marriageDateLoaded)
        return;
    m_marriageDateLoaded = true;
    const QString code = RowText("MarD");
    if (!code.isEmpty())
        m_marriageDate = std::make_unique<WBRNDate>(code);
}

qint32 WBRNMarriage::HusbandNumber()
{
    return m_links ? m_links->Husband(m_number) : 0;
}

qint32 WBRNMarriage::WifeNumber()
{
    return m_links ? m_links->Wife(m_number) : 0;
}

qint32 WBRNMarriage::Child(qint32 index)
{
    return m_links ? m_links->Child(m_number, index) : 0;
}

qint32 WBRNMarriage::SpouseCount()
{
    // Counts the partners present: a family with a husband and no wife gives 1.
    return (HusbandNumber() != 0 ? 1 : 0) + (WifeNumber() != 0 ? 1 : 0);
}

void WBRNMarriage::SortChildren()
{
    if (m_links)
        m_links->SortChildren(m_number, m_brn);
}

qint32 WBRNMarriage::LDSEventCount()
{
    // One seek serves both column reads below, as they use the same row.
    if (!m_brn->MRTable()->SeekFamily(m_id))
        return 0;
    // The answer is 0 or 1. Without a date, a temple key of 1 gives 0 and a key of 2 gives 1; a
    // date alone is enough.
    return !m_brn->MRTable()->Text(QStringLiteral("SealD")).isEmpty()
            || m_brn->MRTable()->Int(QStringLiteral("IDTRSeal")) >= 2
        ? 1
        : 0;
}

// The index is not used, because a family has at most one ordinance, the sealing to spouse.
std::unique_ptr<WABSLDSEvent> WBRNMarriage::LDSEvent(qint32)
{
    if (LDSEventCount() == 0)
        return nullptr;
    return std::make_unique<WBRNLDSEvent>(m_brn, sx::LdsSealedToSpouseEvent, m_number);
}

QString WBRNMarriage::MarriagePlaceText()
{
    // A key of 0 or below means no place and spares the location lookup.
    const qint32 place = RowInt("IDLRMar");
    return place > 0 ? m_brn->LRTable()->LocationText(place) : QString();
}

QString WBRNMarriage::RecordText()
{
    return {};
}

std::unique_ptr<WABSCitation> WBRNMarriage::Citation(qint32 index)
{
    return m_brn->SXTable()->Citation(m_id, index, kMarriageCitations);
}

std::unique_ptr<WABSNote> WBRNMarriage::Notes()
{
    const QString text = RowText("Notes");
    return text.isEmpty() ? nullptr : std::make_unique<WBRNNote>(text);
}
