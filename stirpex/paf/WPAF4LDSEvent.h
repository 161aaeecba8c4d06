#pragma once

#include "WPAF34LDSEvent.h"

class WPAF4Collection;

// A PAF 4 LDS ordinance; individuals' ordinances carry their extension
// record for the place, a family's sealing has none.
class WPAF4LDSEvent final : public WPAF34LDSEvent {
public:
    WPAF4LDSEvent(WPAF4Collection* collection, quint8 eventType, const char* extension, const char* block);

    std::unique_ptr<WABSPlace> Place() override;
    std::unique_ptr<WABSCitation> Citation(qint32 index) override;

private:
    WPAF4Collection* m_paf4;
    const char* m_extension;
};
