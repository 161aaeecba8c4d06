#pragma once

#include "WPAFNote.h"

class WPAFCollection;

// A PAF 5 note: the lines of its chain of note-text records, line feeds
// removed. A note number of 0 or -1 gives a note without lines.
class WPAF5Note final : public WPAFNote {
public:
    WPAF5Note(WPAFCollection* collection, qint32 number);
};
