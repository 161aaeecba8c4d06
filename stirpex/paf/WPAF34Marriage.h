#pragma once

#include "WPAFMarriage.h"

// What PAF 3 and PAF 4 families share: the record layout, spouses, children,
// marriage date and place, citations and notes.
class WPAF34Marriage : public WPAFMarriage {
public:
    WPAF34Marriage(WPAFCollection* collection, WPAFMMF* mapping, qint32 mrin);

    void SetRecord(qint64 address) override;
    void LoadMarriageDate() override;
    qint32 HusbandNumber() override;
    qint32 WifeNumber() override;
    qint32 SpouseCount() override;
    QString MarriagePlaceText() override;
    std::unique_ptr<WABSNote> Notes() override;
    void LoadCitations() override;

protected:
    // The sealing-to-spouse block when its first 4 bytes are not all zero.
    const char* SealingBlock() const;
};
