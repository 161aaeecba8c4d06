#pragma once

#include "AdvisoryWindow.h"

#include <QString>

// The thirteen numbered advisory messages (0 to 12) that an experienced user
// may silence for good with "Don't show this message again". Whether a
// message is silenced lives in the settings section "Messages" under its
// number.
namespace mdlRaredo {

constexpr int kAdvisoryMessageCount = 13;

// The message's text, with the application's title where the message names
// the program; "" for a number that is not one of the messages.
QString AdvisoryMessageText(int n);
AdvisoryKind AdvisoryMessageKind(int n);
// Messages 4 and 12 never offer to be silenced.
bool AdvisoryMessageBoxShown(int n);

// Shows message n in the advisory window, unless the user silenced it. True
// when silenced or answered Yes or OK (the close box of a note too); False
// for No or the close box of a question. The pointer is the normal arrow
// while the message shows and the caller's pointer again afterwards.
bool DisplayMessage(int n);

} // namespace mdlRaredo
