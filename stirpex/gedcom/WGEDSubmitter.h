#pragma once

#include "WABSSubmitter.h"

class WGEDCollection;

// A SUBM record; its tags are looked for at any level below it.
class WGEDSubmitter final : public WABSSubmitter {
public:
    WGEDSubmitter(WGEDCollection* collection, qint64 recordStart);

    QString Name() override;
    QString AddressLine1() override;
    QString AddressLine2() override;
    QString AddressLine3() override;
    QString Country() override;
    QString Phone() override;
    QString Email() override;
    QString RecordText() override;

private:
    qint64 FirstLine(const char* tag, bool prefix) const;
    QString AddressLine(int n);
    QString ValueOf(qint64 line) const;

    WGEDCollection* m_ged;
    qint64 m_start;
};
