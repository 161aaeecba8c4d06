/*
 * Declares the family class that supplies the PAF 3 sealing event and citations on top of its base
 * class.
 */
#pragma once

#include "WPAF34Marriage.h"

// A PAF 3 family.
class WPAF3Marriage final : public WPAF34Marriage {
public:
    WPAF3Marriage(WPAFCollection* collection, WPAFMMF* mapping, qint32 mrin, qint64 address);

    qint32 LDSEventCount() override;
    std::unique_ptr<WABSLDSEvent> LDSEvent(qint32 index) override;
    std::unique_ptr<WABSCitation> Citation(qint32 index) override;
};
