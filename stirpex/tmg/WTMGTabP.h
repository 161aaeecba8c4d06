#pragma once

#include "WTMGDBF.h"

// The places table ("P"), indexed by place number ("RECNO").
class WTMGTabP final : public WTMGDBF {
public:
    WTMGTabP(const QString& folder, const QString& prefix);

    qint32 PlaceMemo(qint32 position) const;

private:
    qint32 m_place;
};
