/*
 * Declares the vital event class that picks the PAF 3 types for place, citation and note.
 */
#pragma once

#include "WPAF34VitEvent.h"

// A PAF 3 vital event.
class WPAF3VitEvent final : public WPAF34VitEvent {
public:
    using WPAF34VitEvent::WPAF34VitEvent;

    std::unique_ptr<WABSPlace> Place() override;
    std::unique_ptr<WABSCitation> Citation(qint32 index) override;
    std::unique_ptr<WABSNote> Note() override;
};
