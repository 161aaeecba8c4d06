#pragma once

#include "WBRNTable.h"

// The table "TBLAR": repositories, opened and indexed only.
class WBRNTabAR final : public WBRNTable {
public:
    WBRNTabAR(WBRNCollection* collection, jet::JetTableSource& database)
            : WBRNTable(collection, database, QStringLiteral("TBLAR"), 0)
    {
    }

    void Load() override;
};
