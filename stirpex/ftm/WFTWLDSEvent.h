/*
 * Declares the LDS event, which keeps a raw date and a place record number and turns them into
 * objects on demand; the collection is not owned and must outlive the event.
 */
#pragma once

#include "WABSLDSEvent.h"

class WFTWCollection;

// An LDS baptism, endowment or sealing to parents of a person.
class WFTWLDSEvent final : public WABSLDSEvent {
public:
    WFTWLDSEvent(WFTWCollection* collection, qint32 placeRecord, quint32 date, quint16 tag, int eventType);

    void LoadDate() override;
    std::unique_ptr<WABSPlace> Place() override;
    qint32 CitationCount() override;
    std::unique_ptr<WABSCitation> Citation(qint32 index) override;
    bool HasNote() override;
    std::unique_ptr<WABSNote> Note() override;

private:
    WFTWCollection* m_ftw;
    quint32 m_dateValue;
    qint32 m_placeRecord;
};
