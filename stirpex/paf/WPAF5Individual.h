/*
 * Declares the person reader, whose getters work from the mapped record and fill the parent,
 * spouse and other-event lists on first use.
 */
#pragma once

#include "WPAFIndividual.h"

class WPAF5Collection;

// A person of a PAF 5 database over its 221-byte record.
class WPAF5Individual final : public WPAFIndividual {
public:
    WPAF5Individual(WPAF5Collection* collection, qint32 rin, qint64 address);

    QString RefText() override;
    QString AfnText() override;
    QChar Sex() override;
    const WDate* CreatedDate() override;
    const WDate* ChangedDate() override;
    std::unique_ptr<WABSName> PrimaryName() override;
    qint32 EventCount(int eventType) override;
    // Returns null for a blank or unknown event; the index counts from 1 and matters only for
    // other events.
    std::unique_ptr<WABSVitEvent> Event(int eventType, qint32 index) override;
    std::unique_ptr<WABSLDSEvent> LDSEvent(int eventType) override;
    qint32 ParentRaredoCount() override;
    qint32 ParentRaredo(qint32 index) override;
    bool ParentRaredoWithRelations(qint32 index, qint32& family, int& motherRelation, int& fatherRelation) override;
    qint32 SpouseRaredoCount() override;
    // The index counts from 1; 0 means no such family.
    qint32 SpouseRaredo(qint32 index) override;
    bool HasNoParents() override;
    bool HasNoSpouseRaredo() override;
    qint32 CitationCount() override;
    std::unique_ptr<WABSCitation> Citation(qint32 index) override;
    std::unique_ptr<WABSNote> Notes() override;
    void SetRecordAddress(qint64 address) override;
    void LoadOtherEvents() override;

private:
    // The text of the first name record of the given type, as stored.
    QString NameRecordText(quint8 type) const;
    void LoadParentLinks();
    void LoadSpouseRaredos();

    // Pointers to the other-event records in chain order, not owned, and valid only for the
    // current record address.
    QList<const char*> m_otherEvents;
};
