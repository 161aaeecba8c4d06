#pragma once

#include "WBRNTable.h"

#include <memory>

class WABSSource;

// The table "TBLSR" of sources, in the order of index "IDSR" without its
// first row; source numbers are positions in it. Columns are read through a
// one-row cache.
class WBRNTabSR final : public WBRNTable {
public:
    WBRNTabSR(WBRNCollection* collection, jet::JetTableSource& database);

    void Load() override;
    QString SourceField(qint32 id, const QString& column);
    qint32 RepositoryId(qint32 id);
    std::unique_ptr<WABSSource> Source(qint32 n);

private:
    bool StandOn(qint32 id);

    qint32 m_currentId = 0;
};
