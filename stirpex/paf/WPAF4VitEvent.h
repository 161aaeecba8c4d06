#pragma once

#include "WPAF34VitEvent.h"

class WPAF4Collection;

// A PAF 4 vital event over an event block, or an other event over its
// other-event record (type name and description from their text records).
class WPAF4VitEvent final : public WPAF34VitEvent {
public:
    WPAF4VitEvent(WPAF4Collection* collection, quint8 eventType, const char* block);
    // An other event: the record's event block from byte 21.
    WPAF4VitEvent(WPAF4Collection* collection, const char* otherEventRecord);

    std::unique_ptr<WABSPlace> Place() override;
    std::unique_ptr<WABSCitation> Citation(qint32 index) override;
    bool HasNote() override;
    std::unique_ptr<WABSNote> Note() override;

private:
    WPAF4Collection* m_paf4;
    bool m_hasDescription = false;
};
