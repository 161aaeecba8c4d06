#pragma once

#include "WABSAddress.h"

// The address of a PAF 5 repository record (none without one).
class WPAF5Address final : public WABSAddress {
public:
    explicit WPAF5Address(const char* record) : m_record(record) { }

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
