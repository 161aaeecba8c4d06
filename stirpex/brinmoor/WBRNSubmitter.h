/*
 * Declares the submitter as a thin view over the header table, with nothing stored but the
 * pointer.
 */
#pragma once

#include "WABSSubmitter.h"

class WBRNTabHR;

// The compiler of the file, from the header settings.
class WBRNSubmitter final : public WABSSubmitter {
public:
    explicit WBRNSubmitter(WBRNTabHR* header) : m_header(header) { }

    QString Name() override;
    QString AddressLine1() override;
    QString AddressLine2() override;
    QString AddressLine3() override;
    QString Country() override;
    QString Phone() override;
    QString Email() override;
    QString RecordText() override;

private:
    QString Setting(const char* item) const;

    // Borrowed and may be null, in which case the settings read as empty.
    WBRNTabHR* m_header;
};
