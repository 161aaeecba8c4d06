#pragma once

#include "WPAFPlace.h"

// The temple or place of a PAF LDS ordinance; LDS places list no citations.
class WPAFLDSPlace : public WPAFPlace {
public:
    using WPAFPlace::WPAFPlace;

    void LoadCitations() override;
};
