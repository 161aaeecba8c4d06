#pragma once

#include "WABSCitation.h"

class WPAFCollection;
class WPAFMMF;

// A citation record of a PAF database.
class WPAFCitation : public WABSCitation {
public:
    WPAFCitation(WPAFCollection* collection, WPAFMMF* mapping) : m_paf(collection), m_mapping(mapping) { }

protected:
    WPAFCollection* m_paf;
    WPAFMMF* m_mapping;
};
