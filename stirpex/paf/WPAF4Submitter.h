#pragma once

#include "WPAF34Submitter.h"

// The submitter of a PAF 4 file, with its e-mail address.
class WPAF4Submitter final : public WPAF34Submitter {
public:
    using WPAF34Submitter::WPAF34Submitter;

    QString Email() override;
};
