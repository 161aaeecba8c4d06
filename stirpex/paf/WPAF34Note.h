#pragma once

#include "WPAFNote.h"

class WPAFCollection;

// A PAF 3 or PAF 4 note: the lines of its chain of note-text records. A note
// number of 0 or -1 gives a note without lines.
class WPAF34Note final : public WPAFNote {
public:
    WPAF34Note(WPAFCollection* collection, qint32 number);
};
