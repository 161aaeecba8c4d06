#pragma once

#include "WPAF34LDSPlace.h"

// The temple of a PAF 3 LDS block, shown as stored.
class WPAF3LDSPlace final : public WPAF34LDSPlace {
public:
    using WPAF34LDSPlace::WPAF34LDSPlace;

    QString PlaceText() override;
    std::unique_ptr<WABSCitation> Citation(qint32 index) override;
};
