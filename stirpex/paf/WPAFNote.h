#pragma once

#include "WABSNote.h"

// A note of a PAF database; each generation's note fills its lines from a
// chain of note-text records.
class WPAFNote : public WABSNote { };
