#pragma once

#include "WABSIndividual.h"

#include <QList>

class WGEDCollection;

// A person of a GEDCOM file, read from its record in place. Where its main
// lines are is noted in the individual index the first time it is asked for.
class WGEDIndividual final : public WABSIndividual {
public:
    static constexpr int MaxCitations = 99;
    static constexpr int MaxOtherEvents = 499;

    WGEDIndividual(WGEDCollection* collection, qint32 number);
    ~WGEDIndividual() override;

    void ResetSummary() override;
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
    bool HasNoParents() override;
    bool HasNoSpouseRaredo() override;
    qint32 CitationCount() override;
    std::unique_ptr<WABSCitation> Citation(qint32 index) override;
    std::unique_ptr<WABSNote> Notes() override;
    QString RecordText() override;

private:
    void FillSummary();
    // The absolute position of a noted line, or -1.
    qint64 LineAt(int slot) const;
    void BuildLists();

    WGEDCollection* m_ged;
    qint64 m_start = -1;
    char* m_summary = nullptr;
    QList<qint64> m_citations;
    QList<qint64> m_otherEvents;
    bool m_listsBuilt = false;
    std::unique_ptr<WDate> m_changedDate;
    bool m_changedDateBuilt = false;
};
