/*
 * Declares the family class, which keeps its collection pointer as the PAF 4 type because its
 * sealing and citation objects are built from that type.
 */
#pragma once

#include "WPAF34Marriage.h"

class WPAF4Collection;

// A PAF 4 family.
class WPAF4Marriage final : public WPAF34Marriage {
public:
    WPAF4Marriage(WPAF4Collection* collection, WPAFMMF* mapping, qint32 mrin, qint64 address);

    qint32 LDSEventCount() override;
    std::unique_ptr<WABSLDSEvent> LDSEvent(qint32 index) override;
    std::unique_ptr<WABSCitation> Citation(qint32 index) override;

private:
    WPAF4Collection* m_paf4;
};
