#pragma once

#include "WPAFVitPlace.h"

class WPAF4Collection;

// The place of a PAF 4 vital event block: its four place parts.
class WPAF4VitPlace final : public WPAFVitPlace {
public:
    WPAF4VitPlace(WPAF4Collection* collection, const char* block);

    QString PlaceText() override;
    std::unique_ptr<WABSCitation> Citation(qint32 index) override;
    void LoadCitations() override;

private:
    WPAF4Collection* m_paf4;
    const char* m_block;
};
