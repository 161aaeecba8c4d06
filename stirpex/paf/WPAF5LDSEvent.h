#pragma once

#include "WPAFLDSEvent.h"

// A PAF 5 LDS ordinance over an LDS block (21 bytes: date, temple, first
// citation, temple flag).
class WPAF5LDSEvent final : public WPAFLDSEvent {
public:
    WPAF5LDSEvent(WPAFCollection* collection, quint8 eventType, const char* block);

    void LoadDate() override;
    std::unique_ptr<WABSPlace> Place() override;
    qint32 CitationCount() override;
    std::unique_ptr<WABSCitation> Citation(qint32 index) override;
    bool HasNote() override;
    std::unique_ptr<WABSNote> Note() override;

private:
    qint32 FirstCitation() const;

    const char* m_block;
};
