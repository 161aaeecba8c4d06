#pragma once

#include "WABSName.h"

class WFTWCollection;

// A person's name: the start in the individual record and its continuation
// chain, split into given names and surname when it is made.
class WFTWName final : public WABSName {
public:
    WFTWName(WFTWCollection* collection, qint64 individualRecord);

    QString Surname() override;
    QString GivenNames() override;
    QString Prefix() override;
    QString Suffix() override;
    std::unique_ptr<WABSCitation> Citation(qint32 index) override;
    std::unique_ptr<WABSNote> Note() override;

    const QString& FullName() const { return m_fullName; }
    // Splits a full name: "Given \Surname\", else the last word is the
    // surname; a last word such as Jr or III moves behind the given names.
    static void ParseName(const QString& name, QString& surname, QString& givenNames);

private:
    QString m_fullName;
    QString m_surname;
    QString m_givenNames;
};
