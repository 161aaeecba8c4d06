#pragma once

#include "WBRNTable.h"

// The table "TBLCR" of children in families: (IDCR, IDMR, IDIR) sorted by
// the child's IDIR.
class WBRNTabCR final : public WBRNTable {
public:
    struct ChildLink {
        qint32 Id = 0;
        qint32 Family = 0;
        qint32 Child = 0;
    };

    WBRNTabCR(WBRNCollection* collection, jet::JetTableSource& database);

    void Load() override;
    bool Link(qint32 i, ChildLink& link) const;
    // The sealing to parents of a child's row (any of its rows).
    bool ParentSealing(qint32 childId, QString& date, qint32& temple);
};
