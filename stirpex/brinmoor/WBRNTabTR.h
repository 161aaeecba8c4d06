#pragma once

#include "WBRNTable.h"

// The table "TBLTR": temple names.
class WBRNTabTR final : public WBRNTable {
public:
    WBRNTabTR(WBRNCollection* collection, jet::JetTableSource& database)
            : WBRNTable(collection, database, QStringLiteral("TBLTR"), 0)
    {
    }

    void Load() override;
    // "Temple" of the row with that key; empty when there is none.
    QString TempleText(const qint32& key);
};
