#pragma once

#include "WPAFCitation.h"

class WPAF4Collection;

// A PAF 4 citation record: detail text, note and source.
class WPAF4Citation final : public WPAFCitation {
public:
    WPAF4Citation(WPAF4Collection* collection, qint32 number);

    QString DetailText() override;
    std::unique_ptr<WABSNote> Note() override;
    std::unique_ptr<WABSSource> Source() override;

private:
    WPAF4Collection* m_paf4;
    const char* m_record = nullptr;
};
