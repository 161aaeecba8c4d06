#pragma once

#include "Prompt.h"

#include <memory>

class QMessageBox;
class QWidget;

namespace cv {

// The real prompt: a modal message box over the active window, titled with
// the program's name when the request has no title. A box never goes over a
// window that can close while the box waits (a splash, a window that
// deletes itself on close): it goes over another shown window, or none.
class MessageBoxPrompt final : public Prompt {
public:
    PromptAnswer Ask(const PromptRequest& request) override;

    // The box for a request, not yet shown.
    static std::unique_ptr<QMessageBox> NewBox(const PromptRequest& request, QWidget* parent = nullptr);
    // The window the next box goes over; none makes it a window of its own.
    static QWidget* OwnerOfNextBox();
};

} // namespace cv
