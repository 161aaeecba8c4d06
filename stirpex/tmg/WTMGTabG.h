#pragma once

#include "WTMGDBF.h"

#include <memory>

class WABSArrayIndex;

// The tag type and the two principals (person ids) of an event.
struct WTMGEventRow {
    qint32 Type = 0;
    qint32 Principal2 = 0;
    qint32 Principal1 = 0;
};

// The events table ("G"), indexed by event number ("RECNO"). The person
// order lists every event by its first principal, then by sort date, then
// by the second principal, so that a person's events are walked in time.
class WTMGTabG final : public WTMGDBF {
public:
    WTMGTabG(const QString& folder, const QString& prefix);
    ~WTMGTabG() override;

    WTMGEventRow Event(qint32 position) const;
    qint32 EventType(qint32 position) const;
    qint32 Principal1Id(qint32 position) const;
    qint32 RecNo(qint32 position) const;
    qint32 PlaceId(qint32 position) const;
    qint32 MemoBlock(qint32 position) const;
    QString DateCode(qint32 position) const;
    QString SortDateCode(qint32 position) const;

    // Called once the live list exists.
    void BuildPersonOrder();
    // The first place of the person's events in the person order, 0 when
    // none.
    qint32 FirstOfPerson(qint32 personId) const;
    qint32 OrderedCount() const;
    qint32 OrderedPosition(qint32 place) const;
    WTMGEventRow OrderedEvent(qint32 place) const;

private:
    qint32 m_etype, m_per1, m_per2, m_edate, m_srtdate, m_recNo, m_placeNum, m_efoot;
    std::unique_ptr<WABSArrayIndex> m_order;
};
