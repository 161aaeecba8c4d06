/*
 * Presents a family from the collection's family links together with the event it came from, when
 * there is one. The constructor fetches that event's position, and dates, place, citations and
 * notes all depend on it; a family without an event leaves them empty. Spouses and children are
 * read from the links on each call, while the couple's sealings are searched for once and kept.
 */
#include "WTMGMarriage.h"

#include "ModelTypes.h"
#include "WFamLinks.h"
#include "WTMGCitation.h"
#include "WTMGCollection.h"
#include "WTMGDate.h"
#include "WTMGLDSEvent.h"
#include "WTMGNote.h"
#include "WTMGPlace.h"
#include "WTMGTabG.h"
#include "WTMGTabS.h"
#include "WTMGTab_.h"

WTMGMarriage::WTMGMarriage(WTMGCollection* collection, qint32 number)
        : WABSMarriage(collection, number), m_tmg(collection)
{
    const WFamLinks* links = collection->FamLinks();
    // Without links the event position stays 0, so the rest of the object acts as a family without
    // an event.
    if (!links)
        return;
    m_childCount = links->ChildCount(number);
    m_event = links->Extra(number);
    if (m_event > 0 && collection->TabS() && collection->TabG())
        m_citations = collection->TabS()->Citations(WTMGTabS::EventKind, collection->TabG()->RecNo(m_event));
    m_citationCount = static_cast<qint32>(m_citations.size());
}

void WTMGMarriage::LoadMarriageDate()
{
    if (m_marriageDateLoaded)
        return;
    m_marriageDateLoaded = true;
    if (m_event > 0 && m_tmg->TabG())
        m_marriageDate = std::make_unique<WTMGDate>(m_tmg->TabG()->DateCode(m_event));
}

void WTMGMarriage::LoadSortDate()
{
    if (m_sortDateLoaded)
        return;
    m_sortDateLoaded = true;
    // The sort date is read from its own code in the event row and held apart from the marriage
    // date. m_sortDate only points at m_ownSortDate, which keeps ownership.
    m_sortDateIsMarriageDate = false;
    if (m_event > 0 && m_tmg->TabG())
        m_ownSortDate = std::make_unique<WTMGDate>(m_tmg->TabG()->SortDateCode(m_event));
    m_sortDate = m_ownSortDate.get();
}

qint32 WTMGMarriage::HusbandNumber()
{
    return m_tmg->FamLinks() ? m_tmg->FamLinks()->Husband(m_number) : 0;
}

qint32 WTMGMarriage::WifeNumber()
{
    return m_tmg->FamLinks() ? m_tmg->FamLinks()->Wife(m_number) : 0;
}

qint32 WTMGMarriage::Child(qint32 index)
{
    return m_tmg->FamLinks() ? m_tmg->FamLinks()->Child(m_number, index) : 0;
}

qint32 WTMGMarriage::SpouseCount()
{
    return (HusbandNumber() != 0 ? 1 : 0) + (WifeNumber() != 0 ? 1 : 0);
}

void WTMGMarriage::SortChildren()
{
    // Works on the links held by the collection, the same place Child reads from, not on a copy in
    // this object.
    if (m_tmg->FamLinks())
        m_tmg->FamLinks()->SortChildren(m_number, m_tmg);
}

bool WTMGMarriage::NoRaredoRecord()
{
    return m_event <= 0;
}

// Finds the type 33 events shared by this couple, as positions in the events table, by scanning
// the events of one spouse.
const QList<qint32>& WTMGMarriage::Sealings()
{
    if (m_sealingsBuilt)
        return m_sealings;
    m_sealingsBuilt = true;
    const WTMGTab_* people = m_tmg->Tab_();
    const WTMGTabG* g = m_tmg->TabG();
    if (!people || !g)
        return m_sealings;
    const qint32 husband = HusbandNumber() > 0 ? people->PersonId(HusbandNumber()) : 0;
    const qint32 wife = WifeNumber() > 0 ? people->PersonId(WifeNumber()) : 0;
    // The husband is searched for as first principal, or the wife when there is no husband. With
    // husband id 12 and wife id 15, rows with principals 12 and 15 match; with only wife 15, the
    // second principal must be 0.
    const qint32 person = husband != 0 ? husband : wife;
    const qint32 other = husband != 0 ? wife : 0;
    if (person == 0)
        return m_sealings;
    // A start of 0 means the person has no events and skips the loop. The scan ends at the first
    // row of another person or once MaxSealings rows are collected.
    for (qint32 k = g->FirstOfPerson(person); k > 0 && m_sealings.size() < MaxSealings; ++k) {
        const WTMGEventRow row = g->OrderedEvent(k);
        if (row.Principal1 != person)
            break;
        if (row.Type == 33 && row.Principal2 == other)
            m_sealings.append(g->OrderedPosition(k));
    }
    return m_sealings;
}

qint32 WTMGMarriage::LDSEventCount()
{
    return static_cast<qint32>(Sealings().size());
}

std::unique_ptr<WABSLDSEvent> WTMGMarriage::LDSEvent(qint32 index)
{
    const QList<qint32>& sealings = Sealings();
    if (index < 1 || index > sealings.size())
        return nullptr;
    // Index counts from 1 up to LDSEventCount, and the sealing is always named after tag type 33.
    return std::make_unique<WTMGLDSEvent>(m_tmg, sealings[index - 1], 33, sx::LdsSealedToSpouseEvent);
}

QString WTMGMarriage::MarriagePlaceText()
{
    const qint32 place = m_event > 0 && m_tmg->TabG() ? m_tmg->TabG()->PlaceId(m_event) : 0;
    return place > 0 ? WTMGPlace(m_tmg, place).PlaceText() : QString();
}

QString WTMGMarriage::RecordText()
{
    return {};
}

std::unique_ptr<WABSCitation> WTMGMarriage::Citation(qint32 index)
{
    if (index < 1 || index > m_citations.size())
        return nullptr;
    return std::make_unique<WTMGCitation>(m_tmg, m_citations[index - 1]);
}

std::unique_ptr<WABSNote> WTMGMarriage::Notes()
{
    const qint32 block = m_event > 0 && m_tmg->TabG() ? m_tmg->TabG()->MemoBlock(m_event) : 0;
    // A block below 1 stands for no memo, which also covers a family without an event. Unlike the
    // LDS events, the memo text is used here without an event sentence.
    if (block < 1)
        return nullptr;
    return std::make_unique<WTMGNote>(m_tmg->MemoText('G', block));
}
