#pragma once

#include "WPAF34Name.h"

// A PAF 3 name: no prefix, the suffix from its text field.
class WPAF3Name final : public WPAF34Name {
public:
    using WPAF34Name::WPAF34Name;

    QString Prefix() override;
    QString Suffix() override;
};
