#pragma once

#include "WABSSubmitter.h"

#include <array>

class WFTWCollection;

// Who keeps the file: tagged text references spread over up to five linked
// records that the file information leads to.
class WFTWSubmitter final : public WABSSubmitter {
public:
    explicit WFTWSubmitter(WFTWCollection* collection);

    QString Name() override;
    QString AddressLine1() override;
    QString AddressLine2() override;
    QString AddressLine3() override;
    QString Country() override;
    QString Phone() override;
    QString Email() override;
    QString RecordText() override;

private:
    // The text of the first position holding the tag.
    QString TagText(quint8 tag) const;
    QString Joined(std::initializer_list<quint8> tags) const;

    WFTWCollection* m_ftw;
    std::array<qint64, 5> m_records {};
};
