#pragma once

#include "WABSMarriage.h"

#include <QList>

class WGEDCollection;

// A family of a GEDCOM file. Husband, wife and children come from the
// link tables; the rest is read from the record.
class WGEDMarriage final : public WABSMarriage {
public:
    static constexpr int MaxCitations = 99;

    // Raises "Error: In valid index value = n" for a number past the families.
    WGEDMarriage(WGEDCollection* collection, qint32 number);

    void LoadMarriageDate() override;
    // The date of the DATE line directly below a MARR line; none without one.
    static std::unique_ptr<WDate> DateBelow(WGEDCollection* collection, qint64 marriageLine);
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
    WGEDCollection* m_ged;
    qint64 m_start = -1;
    qint64 m_sealingLine = -1;
    qint64 m_marriageLine = -1;
    qint64 m_noteLine = -1;
    QList<qint64> m_citations;
};
