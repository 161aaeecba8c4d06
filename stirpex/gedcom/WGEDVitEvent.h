#pragma once

#include "WABSVitEvent.h"

#include <QList>

class WGEDCollection;

// A person's or family's event line with its date, place, cause, note and
// citations among its direct children (the last of each counts).
class WGEDVitEvent final : public WABSVitEvent {
public:
    static constexpr int MaxCitations = 99;

    WGEDVitEvent(WGEDCollection* collection, qint64 eventLine);

    void LoadDate() override;
    QString DescriptionText() override;
    std::unique_ptr<WABSPlace> Place() override;
    std::unique_ptr<WABSCitation> Citation(qint32 index) override;
    bool HasNote() override;
    std::unique_ptr<WABSNote> Note() override;

private:
    WGEDCollection* m_ged;
    qint64 m_line;
    qint64 m_dateLine = -1;
    qint64 m_placeLine = -1;
    qint64 m_addressLine = -1;
    qint64 m_noteLine = -1;
    qint64 m_causeLine = -1;
    QList<qint64> m_citations;
};
