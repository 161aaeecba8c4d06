#pragma once

#include "WPAF34Name.h"

// A PAF 4 name: the prefix from the individual's extension record, the
// suffix from its text field.
class WPAF4Name final : public WPAF34Name {
public:
    WPAF4Name(WPAFCollection* collection, const char* extension, const char* individual, WPAFMMF* mapping);

    QString Prefix() override;
    QString Suffix() override;

private:
    const char* m_extension;
};
