/*
 * Declares an event whose dates and place stay raw numbers until asked for, while its citations
 * are parsed at construction.
 */
#pragma once

#include "FtwCitationItem.h"
#include "WABSVitEvent.h"

#include <QList>

class WFTWCollection;

// A birth, death, christening, burial or other event of a person.
class WFTWVitEvent final : public WABSVitEvent {
public:
    // The second date comes before the first and both are quint32, so swapped arguments would
    // still compile.
    WFTWVitEvent(WFTWCollection* collection, qint32 citationRecord, qint32 placeRecord, quint32 secondDate,
        quint32 firstDate, quint16 tag, int eventType);

    void LoadDate() override;
    std::unique_ptr<WABSPlace> Place() override;
    std::unique_ptr<WABSCitation> Citation(qint32 index) override;
    bool HasNote() override;
    std::unique_ptr<WABSNote> Note() override;

private:
    WFTWCollection* m_ftw;
    quint32 m_firstDate;
    quint32 m_secondDate;
    qint32 m_placeRecord;
    qint32 m_citationRecord;
    QList<FtwCitationItem> m_citations;
};
