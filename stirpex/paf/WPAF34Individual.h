#pragma once

#include "WPAFIndividual.h"

// What PAF 3 and PAF 4 individuals share: the record layout, events, parent
// links, spouse families, citations and notes. Each generation makes its own
// event and name objects.
class WPAF34Individual : public WPAFIndividual {
public:
    WPAF34Individual(WPAFCollection* collection, WPAFMMF* mapping, qint32 rin);

    QString RefText() override;
    QString AfnText() override;
    QChar Sex() override;
    const WDate* CreatedDate() override;
    const WDate* ChangedDate() override;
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
    std::unique_ptr<WABSNote> Notes() override;

    virtual std::unique_ptr<WABSVitEvent> MakeVitalEvent(int eventType, const char* block) = 0;
    virtual std::unique_ptr<WABSLDSEvent> MakeLDSEvent(int eventType, const char* block) = 0;
    virtual std::unique_ptr<WABSVitEvent> OtherEvent(qint32 index) = 0;

protected:
    // A vital event block with a date or a place and at least one place
    // part that is not -1.
    bool VitalEventPresent(const char* block) const;
    void LoadParentLinks();
    void LoadSpouseRaredos();
};
