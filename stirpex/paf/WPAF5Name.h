#pragma once

#include "WPAFName.h"

// A PAF 5 name from the individual's primary name record: one text of given
// names, surname and suffix separated by slashes.
class WPAF5Name final : public WPAFName {
public:
    WPAF5Name(WPAFCollection* collection, WPAFMMF* mapping, const char* individual);

    QString Surname() override;
    QString GivenNames() override;
    QString Prefix() override;
    QString Suffix() override;

private:
    void Split();

    const char* m_individual;
    bool m_split = false;
    QString m_given;
    QString m_surname;
    QString m_suffix;
};
