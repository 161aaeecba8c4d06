#pragma once

#include "WPAFCitation.h"

// A PAF 5 citation record: detail text, note and source.
class WPAF5Citation final : public WPAFCitation {
public:
    WPAF5Citation(WPAFCollection* collection, qint32 number);

    QString DetailText() override;
    std::unique_ptr<WABSNote> Note() override;
    std::unique_ptr<WABSSource> Source() override;

private:
    const char* m_record = nullptr;
};
