#pragma once

#include "WABSAddress.h"

class WGEDCollection;

// An ADDR line and the address lines after it, up to the next record.
class WGEDAddress final : public WABSAddress {
public:
    WGEDAddress(WGEDCollection* collection, qint64 addressLine);

    QString AddressText() override;
    QString Line1() override;
    QString Line2() override;
    QString City() override;
    QString State() override;
    QString PostalCode() override;
    QString Country() override;
    QString Phone() override;

private:
    enum Part { Addr, Adr1, Adr2, City_, Stae, Post, Ctry, Phon, PartCount };
    QString Text(Part part);

    WGEDCollection* m_ged;
    qint64 m_lines[PartCount];
};
