#pragma once

#include "WPAFVitPlace.h"

// The place of a PAF 5 event block: one place text.
class WPAF5VitPlace final : public WPAFVitPlace {
public:
    WPAF5VitPlace(WPAFCollection* collection, const char* block);

    QString PlaceText() override;
    std::unique_ptr<WABSCitation> Citation(qint32 index) override;
    void LoadCitations() override;

private:
    const char* m_block;
};
