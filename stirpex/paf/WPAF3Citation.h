#pragma once

#include "WPAFCitation.h"

// A PAF 3 citation record: detail text, note and source.
class WPAF3Citation final : public WPAFCitation {
public:
    WPAF3Citation(WPAFCollection* collection, WPAFMMF* mapping, qint32 number);

    QString DetailText() override;
    std::unique_ptr<WABSNote> Note() override;
    std::unique_ptr<WABSSource> Source() override;

private:
    const char* m_record = nullptr;
};
