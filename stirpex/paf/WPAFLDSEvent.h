#pragma once

#include "WABSLDSEvent.h"

#include <QList>

class WPAFCollection;
class WPAFMMF;

// An LDS ordinance of a PAF individual or family.
class WPAFLDSEvent : public WABSLDSEvent {
public:
    WPAFLDSEvent(WPAFCollection* collection, WPAFMMF* mapping, quint8 eventType);

protected:
    // Loads the chain from first once; the i-th number (from 1), 0 beyond.
    void LoadCitationChain(qint32 first);
    qint32 CitationNumber(qint32 first, qint32 index);

    WPAFCollection* m_paf;
    WPAFMMF* m_mapping;
    bool m_citationsLoaded = false;
    QList<qint32> m_citations;
};
