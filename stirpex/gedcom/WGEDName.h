#pragma once

#include "WABSName.h"

#include <QByteArray>
#include <QList>

class WGEDCollection;

// A NAME line: given names, then the surname between slashes, then a suffix
// ("John /Smith/ Jr"); or the surname first ("/Smith/ John"). The NAME value
// always wins over SURN and GIVN lines.
class WGEDName final : public WABSName {
public:
    static constexpr int MaxCitations = 99;
    static constexpr int MaxAffixLength = 256;

    WGEDName(WGEDCollection* collection, qint64 nameLine);

    QString Surname() override;
    QString GivenNames() override;
    QString Prefix() override;
    QString Suffix() override;
    std::unique_ptr<WABSCitation> Citation(qint32 index) override;
    std::unique_ptr<WABSNote> Note() override;

private:
    WGEDCollection* m_ged;
    QByteArray m_value;
    qint64 m_noteLine = -1;
    qint64 m_surnameLine = -1;
    qint64 m_givenLine = -1;
    qint64 m_prefixLine = -1;
    qint64 m_suffixLine = -1;
    QList<qint64> m_citations;
    bool m_cached = false;
    QString m_given;
    QString m_surname;
    QString m_prefix;
    QString m_suffix;

    void Split();
};
