#pragma once

#include "WBRNTable.h"

#include <memory>
#include <vector>

class WABSCitation;
class WBRNTabSR;

// The table "TBLSX" of citations: (IDSX, IDSR, IDIME, Type) sorted by the
// cited owner's key. The citations of the owner asked for last are kept.
class WBRNTabSX final : public WBRNTable {
public:
    static constexpr int MaxCitations = 500;

    WBRNTabSX(WBRNCollection* collection, jet::JetTableSource& database, WBRNTabSR* sources);

    void Load() override;
    qint32 CitationCount(qint32 owner, int type);
    std::unique_ptr<WABSCitation> Citation(qint32 owner, qint32 i, int type);

private:
    WBRNTabSR* m_sources;
    qint32 m_lastOwner = 0;
    int m_lastType = -1;
    std::vector<qint32> m_list;
};
