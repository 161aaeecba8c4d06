#pragma once

#include "WTMGDBF.h"

// The names table ("N"), indexed by the person id of each name ("NPER");
// a person has several rows.
class WTMGTabN final : public WTMGDBF {
public:
    WTMGTabN(const QString& folder, const QString& prefix);

    // The first place of the person's names in the id index, 0 when none;
    // walk on with IdIndex()->IdAt / PositionAt while the id stays the same.
    qint32 FirstOfPerson(qint32 personId) const;
    qint32 PersonIdOf(qint32 position) const;
    qint32 RecNo(qint32 position) const;
    qint32 NameMemo(qint32 position) const;
    qint32 NoteMemo(qint32 position) const;
    qint32 TagType(qint32 position) const;
    qint32 SentenceMemo(qint32 position) const;
    bool IsPrimary(qint32 position) const;
    QString DateCode(qint32 position) const;

private:
    qint32 m_recNo, m_name, m_note, m_alType, m_primary, m_nper, m_date, m_sentence;
};
