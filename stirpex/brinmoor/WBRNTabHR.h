#pragma once

#include "WBRNTable.h"

// The table "TBLHR": header settings, one row per item.
class WBRNTabHR final : public WBRNTable {
public:
    WBRNTabHR(WBRNCollection* collection, jet::JetTableSource& database)
            : WBRNTable(collection, database, QStringLiteral("TBLHR"), 0)
    {
    }

    void Load() override;
    // "Setting" of the row with that key; empty when there is none.
    QString Setting(const QString& key);
};
