#pragma once

#include "WPAFPlace.h"

// The place of a PAF vital or other event; it has no note of its own.
class WPAFVitPlace : public WPAFPlace {
public:
    using WPAFPlace::WPAFPlace;

    std::unique_ptr<WABSNote> Note() override;
};
