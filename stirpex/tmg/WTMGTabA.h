#pragma once

#include "WTMGDBF.h"

// The source types table ("A") with their footnote templates.
class WTMGTabA final : public WTMGDBF {
public:
    WTMGTabA(const QString& folder, const QString& prefix);

    // The first position of that source type, 0 when none.
    qint32 FindSourceType(qint32 type) const;
    qint32 FootnoteMemo(qint32 position) const;

private:
    qint32 m_sourType, m_foot;
};
