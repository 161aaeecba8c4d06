#pragma once

#include <functional>

namespace dbase {

// Long loops over a table let the program's window breathe at fixed
// intervals and ask whether the user cancelled. Either hook may be empty.
struct LoopHooks {
    std::function<void()> letMessagesRun;
    std::function<bool()> cancelRequested;

    void LetMessagesRun() const
    {
        if (letMessagesRun)
            letMessagesRun();
    }
    bool CancelRequested() const { return cancelRequested && cancelRequested(); }
};

} // namespace dbase
