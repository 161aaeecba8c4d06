#pragma once

#include "WABSNote.h"

class WGEDCollection;

// A NOTE record: the text on its level-0 line (or, without one, the next
// line's) with its CONC and CONT lines.
class WGEDNote final : public WABSNote {
public:
    WGEDNote(WGEDCollection* collection, qint64 recordStart);
};
