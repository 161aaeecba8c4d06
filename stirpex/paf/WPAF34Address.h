#pragma once

#include "WABSAddress.h"

// The address of a PAF 3 or PAF 4 repository record (none without one).
class WPAF34Address final : public WABSAddress {
public:
    explicit WPAF34Address(const char* record) : m_record(record) { }

    QString AddressText() override;
    QString Line1() override;
    QString Line2() override;
    QString City() override;
    QString State() override;
    QString PostalCode() override;
    QString Country() override;
    QString Phone() override;

private:
    const char* m_record;
};
