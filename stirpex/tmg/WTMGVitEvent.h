#pragma once

#include "WABSVitEvent.h"

#include <QList>

class WTMGCollection;

// An event row of a person or family, named after its tag type.
class WTMGVitEvent final : public WABSVitEvent {
public:
    // The kind is the data model's event type (birth, other event, ...).
    WTMGVitEvent(WTMGCollection* collection, qint32 tagType, qint32 eventPosition, quint8 kind);

    void LoadDate() override;
    void LoadSortDate() override;
    std::unique_ptr<WABSPlace> Place() override;
    std::unique_ptr<WABSCitation> Citation(qint32 index) override;
    bool HasNote() override;
    std::unique_ptr<WABSNote> Note() override;

    qint32 Position() const { return m_position; }
    qint32 TagType() const { return m_tagType; }

private:
    WTMGCollection* m_tmg;
    qint32 m_tagType;
    qint32 m_position;
    QList<qint32> m_citations;
    bool m_sortDateLoaded = false;
};
