#pragma once

#include "WABSIndividual.h"
#include "WTMGPrimeEventArray.h"

#include <QList>

#include <memory>

class WTMGCollection;
class WTMGDate;

// A person of a TMG project: a row of the people table, its names, its
// events as first principal (in the person order), its part in others'
// events and the links built at load. The birth, christening, death, burial
// and LDS events are chosen once per person and kept in the collection.
class WTMGIndividual final : public WABSIndividual {
public:
    WTMGIndividual(WTMGCollection* collection, qint32 number);
    ~WTMGIndividual() override;

    void FreeExtras() override;
    void SetRecord(qint32 number) override;
    QString IdText() override;
    QString RefText() override;
    QString AfnText() override;
    QChar Sex() override;
    const WDate* CreatedDate() override;
    const WDate* ChangedDate() override;
    std::unique_ptr<WABSName> PrimaryName() override;
    qint32 EventCount(int eventType) override;
    std::unique_ptr<WABSVitEvent> Event(int eventType, qint32 index) override;
    std::unique_ptr<WABSLDSEvent> LDSEvent(int eventType) override;
    qint32 ParentRaredoCount() override;
    qint32 ParentRaredo(qint32 index) override;
    bool ParentRaredoWithRelations(qint32 index, qint32& family, int& motherRelation, int& fatherRelation) override;
    qint32 SpouseRaredoCount() override;
    qint32 SpouseRaredo(qint32 index) override;
    qint32 WitnessCount() override;
    std::unique_ptr<WABSWitness> Witness(qint32 index) override;
    // The project's own living flag.
    bool IsLiving(int years) override;
    bool HasNoParents() override;
    bool HasNoSpouseRaredo() override;
    qint32 CitationCount() override;
    std::unique_ptr<WABSCitation> Citation(qint32 index) override;
    std::unique_ptr<WABSNote> Notes() override;
    QString RecordText() override;

    qint32 PersonId() const { return m_personId; }
    // The event position of a prime event, 0 when the person has none.
    qint32 PrimeEvent(WTMGPrimeEventArray::Field field);
    qint32 PrimaryNamePosition();
    const QList<qint32>& OtherNames();
    const QList<qint32>& OtherEvents();
    const QList<qint32>& Witnesses();

private:
    void LoadPrimeEvents();
    void LoadNames();

    WTMGCollection* m_tmg;
    qint32 m_personId = 0;
    qint32 m_primaryName = -1;
    QList<qint32> m_otherNames;
    QList<qint32> m_otherEvents;
    bool m_otherEventsBuilt = false;
    QList<qint32> m_witnesses;
    bool m_witnessesBuilt = false;
    std::unique_ptr<WTMGDate> m_changedDate;
    bool m_changedDateBuilt = false;
};
