#pragma once

#include "WABSCitation.h"

class WTMGCollection;

// A citations row: its detail memo is the note; it names its source by id.
class WTMGCitation final : public WABSCitation {
public:
    WTMGCitation(WTMGCollection* collection, qint32 citationPosition);

    QString DetailText() override;
    std::unique_ptr<WABSNote> Note() override;
    std::unique_ptr<WABSSource> Source() override;

private:
    WTMGCollection* m_tmg;
    qint32 m_position;
};
