/*
 * Describes an event through a participant row. EventPosition finds the event on first use and
 * caches its tag type and principals in the same step, so methods that read those fields call it
 * first. Both date loaders and the description build on that cached position.
 */
#include "WTMGWitness.h"

#include "WTMGCollection.h"
#include "WTMGDate.h"
#include "WTMGPlace.h"
#include "WTMGTabE.h"
#include "WTMGTabG.h"
#include "WTMGTabT.h"

WTMGWitness::WTMGWitness(WTMGCollection* collection, qint32 participantPosition)
        : m_tmg(collection), m_participant(participantPosition)
{
}

qint32 WTMGWitness::EventPosition()
{
    if (m_event >= 0)
        return m_event;
    // Stored before the lookup so that a failure is remembered: -1 means not yet tried, 0 means no
    // event.
    m_event = 0;
    const WTMGTabE* e = m_tmg->TabE();
    const WTMGTabG* g = m_tmg->TabG();
    if (!e || !g)
        return 0;
    m_event = g->NumberOfId(e->EventId(m_participant));
    if (m_event > 0) {
        const WTMGEventRow row = g->Event(m_event);
        m_tagType = row.Type;
        m_principal1 = row.Principal1;
        m_principal2 = row.Principal2;
    }
    return m_event;
}

void WTMGWitness::LoadDate()
{
    if (m_dateLoaded)
        return;
    m_dateLoaded = true;
    // A position above 0 proves that TabG is there, so it is not checked again.
    if (const qint32 event = EventPosition(); event > 0)
        m_date = std::make_unique<WTMGDate>(m_tmg->TabG()->DateCode(event));
}

void WTMGWitness::LoadSortDate()
{
    if (m_sortDateLoaded)
        return;
    m_sortDateLoaded = true;
    m_sortDateIsDate = false;
    if (const qint32 event = EventPosition(); event > 0)
        m_ownSortDate = std::make_unique<WTMGDate>(m_tmg->TabG()->SortDateCode(event));
    m_sortDate = m_ownSortDate.get();
}

QString WTMGWitness::DescriptionText()
{
    const qint32 event = EventPosition();
    if (event <= 0)
        return {};
    QString s;
    if (m_tagType > 0)
        s = m_tmg->TabT()->TagName(m_tagType) + QStringLiteral(": ");
    // A marriage with a place reads like "Marriage: John Abbot, Mary Bell, Boston"; a second
    // principal or place that is not found adds no comma.
    s += m_tmg->DisplayNameOf(m_tmg->IndividualOfPerson(m_principal1));
    if (const qint32 second = m_tmg->IndividualOfPerson(m_principal2); second > 0)
        s += QStringLiteral(", ") + m_tmg->DisplayNameOf(second);
    if (const qint32 place = m_tmg->TabG()->PlaceId(event); place > 0)
        s += QStringLiteral(", ") + WTMGPlace(m_tmg, place).PlaceText();
    return s;
}

qint32 WTMGWitness::PrincipalNumber()
{
    // Called for its side effect of filling the principals.
    EventPosition();
    return m_principal1 > 0 ? m_principal1 : 0;
}

qint32 WTMGWitness::SecondPrincipalNumber()
{
    EventPosition();
    return m_principal2 > 0 ? m_principal2 : 0;
}
