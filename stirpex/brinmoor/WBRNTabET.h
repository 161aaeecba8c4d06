#pragma once

#include "WBRNTable.h"

// The table "TBLET": event type names.
class WBRNTabET final : public WBRNTable {
public:
    WBRNTabET(WBRNCollection* collection, jet::JetTableSource& database)
            : WBRNTable(collection, database, QStringLiteral("TBLET"), 0)
    {
    }

    void Load() override;
    // "EventType" of the row with that key; empty when there is none.
    QString EventTypeName(const qint32& key);
};
