#pragma once

#include "WPAFName.h"

// The name fields of a PAF 3 or PAF 4 individual record: surname, three
// given-name parts and a suffix, each a text field.
class WPAF34Name : public WPAFName {
public:
    WPAF34Name(WPAFCollection* collection, const char* individual, WPAFMMF* mapping);

    QString Surname() override;
    QString GivenNames() override;

protected:
    const char* m_individual;
};
