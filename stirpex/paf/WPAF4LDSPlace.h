#pragma once

#include "WPAF34LDSPlace.h"

// The place of a PAF 4 LDS ordinance: the temple, else the place parts of
// the individual's extension record.
class WPAF4LDSPlace final : public WPAF34LDSPlace {
public:
    WPAF4LDSPlace(WPAFCollection* collection, WPAFMMF* mapping, const char* extension, const char* block);

    QString PlaceText() override;
    std::unique_ptr<WABSCitation> Citation(qint32 index) override;

private:
    const char* m_extension;
};
