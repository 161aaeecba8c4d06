#pragma once

#include "WBRNTable.h"

// The table "TBLMR" of marriages: (IDMR, IDIRHusb, IDIRWife) in ascending
// IDMR order; family numbers are positions in it.
class WBRNTabMR final : public WBRNTable {
public:
    struct Couple {
        qint32 Id = 0;
        qint32 Husband = 0;
        qint32 Wife = 0;
    };

    WBRNTabMR(WBRNCollection* collection, jet::JetTableSource& database);

    void Load() override;
    qint32 IdOf(qint32 n) const;
    qint32 NumberOfId(qint32 id) const;
    // False for n <= 0 or beyond the array.
    bool CoupleOf(qint32 n, Couple& couple) const;
    // Stands on the family's row; false when it has none.
    bool SeekFamily(qint32 id) { return SeekRow(id); }
};
