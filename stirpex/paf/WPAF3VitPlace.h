#pragma once

#include "WPAFVitPlace.h"

// The place of a PAF 3 vital event block: its four place parts.
class WPAF3VitPlace final : public WPAFVitPlace {
public:
    WPAF3VitPlace(WPAFCollection* collection, WPAFMMF* mapping, const char* block);

    QString PlaceText() override;
    std::unique_ptr<WABSCitation> Citation(qint32 index) override;
    void LoadCitations() override;

private:
    const char* m_block;
};
