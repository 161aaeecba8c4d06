#pragma once

#include "WABSVitEvent.h"

#include <QList>

class WPAFCollection;
class WPAFMMF;

// A vital or other event of a PAF individual or family. Its citations are
// loaded the first time they are counted or asked for.
class WPAFVitEvent : public WABSVitEvent {
public:
    WPAFVitEvent(WPAFCollection* collection, WPAFMMF* mapping, quint8 eventType);

    qint32 CitationCount() override;
    bool HasNote() override;
    virtual void LoadCitations() = 0;

protected:
    // The i-th loaded citation number (from 1), 0 beyond the count.
    qint32 CitationNumber(qint32 index);

    WPAFCollection* m_paf;
    WPAFMMF* m_mapping;
    bool m_citationsLoaded = false;
    qint32 m_noteReference = 0;
    QList<qint32> m_citations;
};
