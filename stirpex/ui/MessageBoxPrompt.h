#pragma once

#include "Prompt.h"

// The viewer's real message boxes.
namespace sx {

class MessageBoxPrompt final : public PromptHandler {
public:
    PromptAnswer Ask(const PromptRequest& request) override;
};

} // namespace sx
