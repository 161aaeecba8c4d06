#pragma once

#include "WABSNote.h"

// A note of a TMG project: its text split at carriage returns, line feeds
// removed, one line per piece.
class WTMGNote final : public WABSNote {
public:
    explicit WTMGNote(const QString& text);
    void AddText(const QString& text);
};
