/*
 * Declares the reader for one person, which hands out names, dates, events, family numbers,
 * citations and notes through the WABSIndividual interface. Name, event, citation and note objects
 * come back as unique_ptr, so the caller owns them, while the created and changed dates are bare
 * const pointers that the caller must not delete. Events and citations have a load method, a list
 * and a loaded flag each.
 */
#pragma once

#include "FtwCitationItem.h"
#include "WABSIndividual.h"

#include <QList>

#include <memory>
#include <vector>

class WFTWCollection;
class WFTWDate;
class WIndLinks;

// A person of a Raredo Tree Maker file: its 128-byte individual record, the
// event list reached through its event anchor, and its citation list.
class WFTWIndividual final : public WABSIndividual {
public:
    static constexpr int MaxEvents = 1024;

    WFTWIndividual(WFTWCollection* collection, qint32 number);
    // WFTWDate is only declared here, so the destructor has to be defined where the type is
    // complete; m_changedDate could not delete it otherwise.
    ~WFTWIndividual() override;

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
    struct Entry {
        quint16 Tag = 0;
        qint32 Record = 0;
    };
    void LoadEvents();
    void LoadCitations();
    bool HasVitalEvent(int eventType) const;
    std::unique_ptr<WABSVitEvent> EventOfEntry(const Entry& entry, int eventType);

    WFTWCollection* m_ftw;
    qint64 m_record = 0;
    WIndLinks* m_links = nullptr;
    std::vector<Entry> m_events;
    std::unique_ptr<WFTWDate> m_changedDate;
    QList<FtwCitationItem> m_citations;
    // Record Change, Baptism, Endowment, Sealed to parents, Christening, Burial.
    Entry m_special[6];
    // An empty list cannot tell "not loaded" from "nothing found", so the state has its own flag.
    bool m_eventsLoaded = false;
    bool m_citationsLoaded = false;
};
