#pragma once

#include <QString>

// A postal address; AddressText is the full address, lines joined by CR LF.
class WABSAddress {
public:
    WABSAddress() = default;
    WABSAddress(const WABSAddress&) = delete;
    WABSAddress& operator=(const WABSAddress&) = delete;
    virtual ~WABSAddress() = default;

    virtual QString AddressText() = 0;
    virtual QString Line1() = 0;
    virtual QString Line2() = 0;
    virtual QString City() = 0;
    virtual QString State() = 0;
    virtual QString PostalCode() = 0;
    virtual QString Country() = 0;
    virtual QString Phone() = 0;
};
