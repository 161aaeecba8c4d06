#pragma once

#include "WPAFVitEvent.h"

// A PAF 5 event over an event block (24 bytes: date, place, first citation),
// or an other event over its other-event record.
class WPAF5VitEvent final : public WPAFVitEvent {
public:
    WPAF5VitEvent(WPAFCollection* collection, quint8 eventType, const char* block);
    // An other event: the record's event block from byte 20.
    WPAF5VitEvent(WPAFCollection* collection, const char* otherEventRecord);

    void LoadDate() override;
    std::unique_ptr<WABSPlace> Place() override;
    std::unique_ptr<WABSCitation> Citation(qint32 index) override;
    bool HasNote() override;
    std::unique_ptr<WABSNote> Note() override;
    void LoadCitations() override;

private:
    const char* m_block;
    bool m_hasDescription = false;
};
