#pragma once

#include "WABSVitEvent.h"

#include <QList>

class WTMGCollection;

// A person's other name shown among the events: named after the name's tag
// type, described by the name itself, dated by the name's date.
class WTMGNameEvent final : public WABSVitEvent {
public:
    WTMGNameEvent(WTMGCollection* collection, qint32 tagType, qint32 namePosition, qint32 individual);

    void LoadDate() override;
    QString DescriptionText() override;
    std::unique_ptr<WABSPlace> Place() override;
    std::unique_ptr<WABSCitation> Citation(qint32 index) override;
    bool HasNote() override;
    std::unique_ptr<WABSNote> Note() override;

private:
    WTMGCollection* m_tmg;
    qint32 m_tagType;
    qint32 m_position;
    qint32 m_individual;
    QList<qint32> m_citations;
};
