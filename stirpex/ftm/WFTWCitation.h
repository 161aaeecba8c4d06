/*
 * Presents one parsed citation through the general citation interface, keeping the item itself and
 * a collection pointer it does not own.
 */
#pragma once

#include "FtwCitationItem.h"
#include "WABSCitation.h"

class WFTWCollection;

// One item of a citation list.
class WFTWCitation final : public WABSCitation {
public:
    WFTWCitation(WFTWCollection* collection, FtwCitationItem item);

    QString DetailText() override;
    std::unique_ptr<WABSNote> Note() override;
    std::unique_ptr<WABSSource> Source() override;

private:
    WFTWCollection* m_ftw;
    FtwCitationItem m_item;
};
