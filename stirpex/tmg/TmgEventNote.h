#pragma once

#include <QString>

#include <memory>

class WABSNote;
class WTMGEventSent;

namespace sx {

// The note of an event or other name: its memo, and with option TMGTagSent
// the sentence's template and expansion after a rule line. None when both
// are empty.
std::unique_ptr<WABSNote> TmgEventNote(const QString& memo, WTMGEventSent* sentence);

} // namespace sx
