#pragma once

#include "WABSNote.h"

// A note text of a Brinmoor row: one line per carriage return, line feeds
// dropped.
class WBRNNote final : public WABSNote {
public:
    explicit WBRNNote(const QString& text);
};
