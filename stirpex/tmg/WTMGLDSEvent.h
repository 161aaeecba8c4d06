#pragma once

#include "WABSLDSEvent.h"

#include <QList>

class WTMGCollection;

// An LDS ordinance of a person or a sealing of a couple: an event row,
// named after a fixed tag type.
class WTMGLDSEvent final : public WABSLDSEvent {
public:
    WTMGLDSEvent(WTMGCollection* collection, qint32 eventPosition, qint32 tagType, quint8 kind);

    void LoadDate() override;
    std::unique_ptr<WABSPlace> Place() override;
    qint32 CitationCount() override;
    std::unique_ptr<WABSCitation> Citation(qint32 index) override;
    bool HasNote() override;
    std::unique_ptr<WABSNote> Note() override;

private:
    QList<qint32> Citations() const;

    WTMGCollection* m_tmg;
    qint32 m_position;
    qint32 m_tagType;
};
