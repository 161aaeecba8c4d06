#pragma once

#include "WABSNote.h"

class WFTWCollection;

// A note of a Raredo Tree Maker file (its whole text as one line), or a note
// made from a text of a source or citation.
class WFTWNote final : public WABSNote {
public:
    WFTWNote(WFTWCollection* collection, qint32 note);
    explicit WFTWNote(const QString& text);
};
