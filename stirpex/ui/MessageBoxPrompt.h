#pragma once

#include "Prompt.h"

class QWidget;

// The viewer's real message boxes.
namespace sx {

class MessageBoxPrompt final : public PromptHandler {
public:
    PromptAnswer Ask(const PromptRequest& request) override;
    // The window the next box would be shown over (none: a window of its
    // own); never one that can go while the box waits, such as the splash.
    static QWidget* OwnerOfNextBox();
};

} // namespace sx
