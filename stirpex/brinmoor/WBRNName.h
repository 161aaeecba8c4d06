#pragma once

#include "WABSName.h"

class WBRNCollection;

// A person's name: surname, given name, prefix and title (the suffix),
// read once when made.
class WBRNName final : public WABSName {
public:
    WBRNName(WBRNCollection* collection, qint32 individual);

    QString Surname() override { return m_surname; }
    QString GivenNames() override { return m_given; }
    QString Prefix() override { return m_prefix; }
    QString Suffix() override { return m_title; }
    std::unique_ptr<WABSCitation> Citation(qint32 index) override;
    std::unique_ptr<WABSNote> Note() override;

private:
    WBRNCollection* m_collection;
    qint32 m_id = 0;
    QString m_surname;
    QString m_given;
    QString m_prefix;
    QString m_title;
};
