#pragma once

#include "WBRNTable.h"

#include <memory>
#include <vector>

class WABSVitEvent;
class WBRNTabET;
class WBRNTabLR;
class WBRNTabSX;

// The table "TBLER" of other events: (IDER, IDIR, IDType, Order) sorted by
// person, then Order. The events of the person asked for last are kept.
class WBRNTabER final : public WBRNTable {
public:
    static constexpr int MaxEvents = 500;

    WBRNTabER(WBRNCollection* collection, jet::JetTableSource& database, WBRNTabET* types, WBRNTabLR* locations);

    void Load() override;
    qint32 EventCount(qint32 personId);
    std::unique_ptr<WABSVitEvent> Event(qint32 personId, qint32 i);

private:
    WBRNTabET* m_types;
    WBRNTabLR* m_locations;
    qint32 m_lastOwner = 0;
    std::vector<qint32> m_list;
};
