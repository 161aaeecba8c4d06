#pragma once

#include "WABSWitness.h"

class WTMGCollection;

// A person's part in someone else's event: a participants row and the
// event it names.
class WTMGWitness final : public WABSWitness {
public:
    WTMGWitness(WTMGCollection* collection, qint32 participantPosition);

    void LoadDate() override;
    void LoadSortDate() override;
    QString DescriptionText() override;
    // The event's principals as person ids of the project ("PER1", "PER2");
    // the collection's FindIndividualById gives their individual numbers.
    qint32 PrincipalNumber() override;
    qint32 SecondPrincipalNumber() override;

private:
    // The event's position, looked up on first need; 0 when there is none.
    qint32 EventPosition();

    WTMGCollection* m_tmg;
    qint32 m_participant;
    qint32 m_event = -1;
    qint32 m_tagType = 0;
    qint32 m_principal1 = 0;
    qint32 m_principal2 = 0;
    bool m_sortDateLoaded = false;
};
