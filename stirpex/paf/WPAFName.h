#pragma once

#include "WABSName.h"

class WPAFCollection;
class WPAFMMF;

// A name of a PAF individual. PAF names carry no citations and no note.
class WPAFName : public WABSName {
public:
    WPAFName(WPAFCollection* collection, WPAFMMF* mapping) : m_paf(collection), m_mapping(mapping) { }

    std::unique_ptr<WABSCitation> Citation(qint32 index) override;
    std::unique_ptr<WABSNote> Note() override;

protected:
    WPAFCollection* m_paf;
    WPAFMMF* m_mapping;
};
