#pragma once

#include "WBRNTable.h"

// The table "TBLLR": location texts.
class WBRNTabLR final : public WBRNTable {
public:
    WBRNTabLR(WBRNCollection* collection, jet::JetTableSource& database)
            : WBRNTable(collection, database, QStringLiteral("TBLLR"), 0)
    {
    }

    void Load() override;
    // "Location" of the row with that key; empty when there is none.
    QString LocationText(const qint32& key);
};
