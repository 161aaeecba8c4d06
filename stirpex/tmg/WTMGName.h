#pragma once

#include "WABSName.h"

#include <QList>

class WTMGCollection;

// A name row: its "NAME" memo holds surname, prefix, given names and
// suffix separated by "$!&".
class WTMGName final : public WABSName {
public:
    WTMGName(WTMGCollection* collection, qint32 namePosition);

    QString Surname() override { return m_surname; }
    QString GivenNames() override { return m_given; }
    QString Prefix() override { return m_prefix; }
    QString Suffix() override { return m_suffix; }
    std::unique_ptr<WABSCitation> Citation(qint32 index) override;
    std::unique_ptr<WABSNote> Note() override;

private:
    WTMGCollection* m_tmg;
    qint32 m_position;
    QString m_surname, m_given, m_prefix, m_suffix;
    QList<qint32> m_citations;
};
