#pragma once

#include "WTMGDBF.h"

#include <QList>

#include <array>
#include <memory>

// The citations table ("S"). A row cites a name ("N", kind 0), a
// relationship ("F", 1), kind "M" (2) or an event ("E", 3) by the cited
// record's id, and names its source ("MAJSOURCE").
class WTMGTabS final : public WTMGDBF {
public:
    static constexpr int MaxCitations = 100;
    enum Kind { NameKind = 0, RelationshipKind = 1, MKind = 2, EventKind = 3 };

    WTMGTabS(const QString& folder, const QString& prefix);
    ~WTMGTabS() override;

    // The positions of the citations of that kind citing that id, in table
    // order, at most MaxCitations. The indexes are built on first use.
    QList<qint32> Citations(int kind, qint32 citedId) const;
    qint32 SourceId(qint32 position) const;
    qint32 DetailMemo(qint32 position) const;

private:
    void BuildKindIndexes() const;

    qint32 m_stype, m_refRec, m_majSource, m_subSource;
    mutable std::array<std::unique_ptr<WTMGIDtoIndex>, 4> m_kinds;
    mutable bool m_built = false;
};
