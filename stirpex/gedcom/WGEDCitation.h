#pragma once

#include "WABSCitation.h"

class WGEDCollection;

// A SOUR line citing a source record by id, or giving the source inline.
class WGEDCitation final : public WABSCitation {
public:
    WGEDCitation(WGEDCollection* collection, qint64 sourceLine);

    QString DetailText() override;
    std::unique_ptr<WABSNote> Note() override;
    std::unique_ptr<WABSSource> Source() override;

private:
    WGEDCollection* m_ged;
    qint64 m_line;
    qint64 m_pageLine = -1;
    qint64 m_noteLine = -1;
};
