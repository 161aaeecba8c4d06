#pragma once

#include "WABSLDSEvent.h"

class WBRNCollection;

// An LDS ordinance: baptism, endowment, sealing to parents (of a person) or
// sealing to spouse (of a family).
class WBRNLDSEvent final : public WABSLDSEvent {
public:
    // number: an individual for kinds 7 to 9, a family for kind 10.
    WBRNLDSEvent(WBRNCollection* collection, int kind, qint32 number);

    void LoadDate() override;
    std::unique_ptr<WABSPlace> Place() override;
    std::unique_ptr<WABSCitation> Citation(qint32 index) override;
    bool HasNote() override;
    std::unique_ptr<WABSNote> Note() override;

    static int CitationType(int kind);

private:
    WBRNCollection* m_collection;
    qint32 m_number;
    // The IDIR, or the IDMR for a sealing to spouse (its citations too are
    // filed under the family's key).
    qint32 m_id = 0;
};
