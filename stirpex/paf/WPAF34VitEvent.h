#pragma once

#include "WPAFVitEvent.h"

// An event of a PAF 3 or PAF 4 vital event block (38 bytes): date, four
// place parts and the first citation.
class WPAF34VitEvent : public WPAFVitEvent {
public:
    WPAF34VitEvent(WPAFCollection* collection, WPAFMMF* mapping, quint8 eventType, const char* block);

    void LoadDate() override;
    void LoadCitations() override;

protected:
    const char* m_block;
};
