/*
 * Overrides just the place and citation factories and inherits the base class's constructors.
 */
#pragma once

#include "WPAF34LDSEvent.h"

// A PAF 3 LDS ordinance.
class WPAF3LDSEvent final : public WPAF34LDSEvent {
public:
    using WPAF34LDSEvent::WPAF34LDSEvent;

    std::unique_ptr<WABSPlace> Place() override;
    std::unique_ptr<WABSCitation> Citation(qint32 index) override;
};
