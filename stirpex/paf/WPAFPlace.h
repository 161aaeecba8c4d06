#pragma once

#include "WABSPlace.h"

#include <QList>

class WPAFCollection;
class WPAFMMF;

// The place of a PAF event, with the citation chain of its event block. The
// citations are loaded the first time they are counted.
class WPAFPlace : public WABSPlace {
public:
    WPAFPlace(WPAFCollection* collection, WPAFMMF* mapping, qint32 firstCitation, qint32 noteReference);

    qint32 CitationCount() override;
    virtual void LoadCitations() = 0;

protected:
    WPAFCollection* m_paf;
    WPAFMMF* m_mapping;
    qint32 m_noteReference;
    bool m_citationsLoaded = false;
    qint32 m_firstCitation;
    QList<qint32> m_citations;
};
