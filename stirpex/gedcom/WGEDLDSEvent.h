#pragma once

#include "WABSLDSEvent.h"

#include <QList>

class WGEDCollection;

// An LDS ordinance line (BAPL, CONS, ENDL, SLGC, SLGS). Without a date its
// status (or qualifier) is shown in the date's place.
class WGEDLDSEvent final : public WABSLDSEvent {
public:
    static constexpr int MaxCitations = 99;

    WGEDLDSEvent(WGEDCollection* collection, qint64 eventLine);

    void LoadDate() override;
    std::unique_ptr<WABSPlace> Place() override;
    std::unique_ptr<WABSCitation> Citation(qint32 index) override;
    bool HasNote() override;
    std::unique_ptr<WABSNote> Note() override;

private:
    WGEDCollection* m_ged;
    qint64 m_dateLine = -1;
    qint64 m_placeLine = -1;
    qint64 m_noteLine = -1;
    qint64 m_qualifierLine = -1;
    qint64 m_statusLine = -1;
    QList<qint64> m_citations;
};
