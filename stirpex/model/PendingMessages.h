#pragma once

#include <functional>

// Reading, sorting and attribute loops run on the window thread. At fixed
// intervals they call LetPendingMessagesRun, so the window can repaint and the
// wait dialog's Cancel button can be clicked; the readers then poll
// CancelRequested. The windows install the hook; without one the call does
// nothing, so the logic runs the same in tests and tools.
namespace sx {

using PendingMessagesHook = std::function<void()>;

void SetPendingMessagesHook(PendingMessagesHook hook);
void LetPendingMessagesRun();

bool CancelRequested();
void SetCancelRequested(bool requested);

} // namespace sx
