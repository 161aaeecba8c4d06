#pragma once

#include "WABSPlace.h"

#include <QList>

class WGEDCollection;

// A PLAC (or TEMP) line; an empty place for none.
class WGEDPlace final : public WABSPlace {
public:
    static constexpr int MaxCitations = 99;

    WGEDPlace(WGEDCollection* collection, qint64 placeLine);

    QString PlaceText() override;
    std::unique_ptr<WABSCitation> Citation(qint32 index) override;
    std::unique_ptr<WABSNote> Note() override;

private:
    WGEDCollection* m_ged;
    qint64 m_line;
    qint64 m_noteLine = -1;
    QList<qint64> m_citations;
};
