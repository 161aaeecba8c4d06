#pragma once

#include "WABSPlace.h"

class WBRNTabLR;
class WBRNTabTR;

// A location (from "TBLLR") or a temple (from "TBLTR"), read when made.
class WBRNPlace final : public WABSPlace {
public:
    WBRNPlace(WBRNTabLR* locations, qint32 id);
    WBRNPlace(WBRNTabTR* temples, qint32 id);

    QString PlaceText() override;
    std::unique_ptr<WABSCitation> Citation(qint32 index) override;
    std::unique_ptr<WABSNote> Note() override;

private:
    qint32 m_id;
    QString m_text;
};
