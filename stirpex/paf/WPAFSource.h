#pragma once

#include "WABSSource.h"

class WPAFCollection;
class WPAFMMF;

// A source record of a PAF database.
class WPAFSource : public WABSSource {
public:
    WPAFSource(WPAFCollection* collection, WPAFMMF* mapping) : m_paf(collection), m_mapping(mapping) { }

protected:
    WPAFCollection* m_paf;
    WPAFMMF* m_mapping;
};
