#pragma once

#include "FtwCitationItem.h"
#include "WABSMarriage.h"

#include <QList>

class WFTWCollection;
class WFamLinks;

// A family of a Raredo Tree Maker file: husband, wife and children from the
// family links, the rest from its 64-byte family record.
class WFTWMarriage final : public WABSMarriage {
public:
    WFTWMarriage(WFTWCollection* collection, qint32 number);

    void LoadMarriageDate() override;
    qint32 HusbandNumber() override;
    qint32 WifeNumber() override;
    qint32 Child(qint32 index) override;
    qint32 SpouseCount() override;
    void SortChildren() override;
    qint32 LDSEventCount() override;
    std::unique_ptr<WABSLDSEvent> LDSEvent(qint32 index) override;
    QString MarriagePlaceText() override;
    QString RecordText() override;
    std::unique_ptr<WABSCitation> Citation(qint32 index) override;
    std::unique_ptr<WABSNote> Notes() override;

private:
    WFTWCollection* m_ftw;
    WFamLinks* m_links = nullptr;
    qint64 m_record = 0;
    QList<FtwCitationItem> m_citations;
};
