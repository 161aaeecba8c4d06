#pragma once

#include "WABSMarriage.h"

#include <QList>

class WTMGCollection;

// A family built at load: a couple and children from the family links, and
// the marriage-type event it came from, if any.
class WTMGMarriage final : public WABSMarriage {
public:
    static constexpr int MaxSealings = 100;

    WTMGMarriage(WTMGCollection* collection, qint32 number);

    void LoadMarriageDate() override;
    void LoadSortDate() override;
    qint32 HusbandNumber() override;
    qint32 WifeNumber() override;
    qint32 Child(qint32 index) override;
    qint32 SpouseCount() override;
    void SortChildren() override;
    bool NoRaredoRecord() override;
    qint32 LDSEventCount() override;
    std::unique_ptr<WABSLDSEvent> LDSEvent(qint32 index) override;
    QString MarriagePlaceText() override;
    QString RecordText() override;
    std::unique_ptr<WABSCitation> Citation(qint32 index) override;
    std::unique_ptr<WABSNote> Notes() override;

    qint32 EventPosition() const { return m_event; }

private:
    const QList<qint32>& Sealings();

    WTMGCollection* m_tmg;
    qint32 m_event = 0;
    QList<qint32> m_sealings;
    bool m_sealingsBuilt = false;
    QList<qint32> m_citations;
    bool m_sortDateLoaded = false;
};
