/*
 * Declares a family whose answers come from a single record. The constructor loads it through
 * SetRecord, which can also point the object at another address. Spouses are answered as display
 * numbers, not as the stored RINs.
 */
#pragma once

#include "WPAFMarriage.h"

class WPAF5Collection;

// A PAF 5 family over its 106-byte record.
class WPAF5Marriage final : public WPAFMarriage {
public:
    WPAF5Marriage(WPAF5Collection* collection, qint32 mrin, qint64 address);

    void SetRecord(qint64 address) override;
    void LoadMarriageDate() override;
    qint32 HusbandNumber() override;
    qint32 WifeNumber() override;
    qint32 SpouseCount() override;
    qint32 LDSEventCount() override;
    std::unique_ptr<WABSLDSEvent> LDSEvent(qint32 index) override;
    QString MarriagePlaceText() override;
    std::unique_ptr<WABSCitation> Citation(qint32 index) override;
    std::unique_ptr<WABSNote> Notes() override;
    void LoadCitations() override;
};
