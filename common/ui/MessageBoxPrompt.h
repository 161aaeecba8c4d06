#pragma once

#include "Prompt.h"

#include <memory>

class QMessageBox;
class QWidget;

namespace cv {

// The real prompt: a modal message box over the active window, titled with
// the program's name when the request has no title.
class MessageBoxPrompt final : public Prompt {
public:
    PromptAnswer Ask(const PromptRequest& request) override;

    // The box for a request, not yet shown.
    static std::unique_ptr<QMessageBox> NewBox(const PromptRequest& request, QWidget* parent = nullptr);
};

} // namespace cv
