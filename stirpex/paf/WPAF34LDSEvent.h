#pragma once

#include "WPAFLDSEvent.h"

// An LDS ordinance of a PAF 3 or PAF 4 LDS block: a date (or a text date), a
// temple, the first citation and a note.
class WPAF34LDSEvent : public WPAFLDSEvent {
public:
    WPAF34LDSEvent(WPAFCollection* collection, WPAFMMF* mapping, quint8 eventType, const char* block);

    void LoadDate() override;
    qint32 CitationCount() override;
    bool HasNote() override;
    std::unique_ptr<WABSNote> Note() override;

protected:
    qint32 CitationNumber(qint32 index);

    const char* m_block;
};
