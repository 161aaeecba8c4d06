/*
 * Declares access to the submitter data in the header. It works on a borrowed mapping, which it
 * neither owns nor copies, so the mapping must outlive this object.
 */
#pragma once

#include "WPAFSubmitter.h"

#include <QByteArrayView>

class WPAFMMF;

// The submitter fields of a PAF 5 file header.
class WPAF5Submitter final : public WPAFSubmitter {
public:
    explicit WPAF5Submitter(const WPAFMMF* mapping) : m_mapping(mapping) { }

    QString Name() override;
    QString AddressLine1() override;
    QString AddressLine2() override;
    QString AddressLine3() override;
    QString Country() override;
    QString Phone() override;
    QString Email() override;
    QString RecordText() override;

private:
    QByteArrayView Field(int offset, int width) const;

    const WPAFMMF* m_mapping;
};
