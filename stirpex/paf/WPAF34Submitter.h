/*
 * Declares a submitter that keeps only a mapping pointer and reads the header fields through it on
 * each call, caching nothing.
 */
#pragma once

#include "WPAFSubmitter.h"

class WPAFMMF;

// The submitter fields of a PAF 3 or PAF 4 file header.
class WPAF34Submitter : public WPAFSubmitter {
public:
    explicit WPAF34Submitter(const WPAFMMF* mapping) : m_mapping(mapping) { }

    QString Name() override;
    QString AddressLine1() override;
    QString AddressLine2() override;
    QString AddressLine3() override;
    QString Country() override;
    QString Phone() override;
    QString Email() override;
    QString RecordText() override;

protected:
    QByteArrayView Field(int offset, int width) const;

    // Not owned; the mapping has to outlive this object.
    const WPAFMMF* m_mapping;
};
