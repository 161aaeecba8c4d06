#pragma once

#include "WPAFLDSPlace.h"

// The temple of a PAF 5 LDS block.
class WPAF5LDSPlace final : public WPAFLDSPlace {
public:
    WPAF5LDSPlace(WPAFCollection* collection, const char* block);

    QString PlaceText() override;
    std::unique_ptr<WABSCitation> Citation(qint32 index) override;
    std::unique_ptr<WABSNote> Note() override;

private:
    const char* m_block;
};
