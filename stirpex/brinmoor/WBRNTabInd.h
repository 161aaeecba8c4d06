#pragma once

#include "WBRNTable.h"

// The table "TBLIR" of individuals: their IDIRs in ascending order (the
// individual numbers), with the four name texts when option BRNCacheNames
// is on. Columns of one person are read through a one-row cache.
class WBRNTabInd final : public WBRNTable {
public:
    // Widths of the cached names, in characters.
    static constexpr int SurnameWidth = 120;
    static constexpr int GivenWidth = 120;
    static constexpr int PrefixWidth = 50;
    static constexpr int TitleWidth = 50;

    WBRNTabInd(WBRNCollection* collection, jet::JetTableSource& database);

    void Load() override;
    qint32 IdOf(qint32 n) const;
    qint32 NumberOfId(qint32 id) const;
    QString FieldText(qint32 id, const QString& column);
    qint32 FieldInt(qint32 id, const QString& column);
    bool CachesNames() const { return m_cacheNames; }
    // Surname, given name, prefix and title of individual n from the cache.
    bool CachedName(qint32 n, QString& surname, QString& given, QString& prefix, QString& title) const;

private:
    bool StandOn(qint32 id);

    qint32 m_currentId = 0;
    bool m_cacheNames;
};
