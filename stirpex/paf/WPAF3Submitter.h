#pragma once

#include "WPAF34Submitter.h"

// The submitter of a PAF 3 file; PAF 3 keeps no e-mail address.
class WPAF3Submitter final : public WPAF34Submitter {
public:
    using WPAF34Submitter::WPAF34Submitter;
};
