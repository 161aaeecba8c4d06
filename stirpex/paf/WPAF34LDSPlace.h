#pragma once

#include "WPAFLDSPlace.h"

// The temple or place of a PAF 3 or PAF 4 LDS block, with the block's note.
class WPAF34LDSPlace : public WPAFLDSPlace {
public:
    WPAF34LDSPlace(WPAFCollection* collection, WPAFMMF* mapping, const char* block);

    std::unique_ptr<WABSNote> Note() override;

protected:
    const char* m_block;
};
