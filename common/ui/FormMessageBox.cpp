/*
 * Sends each box to the installed handler, or to the program's prompt when there is none.
 */
#include "FormMessageBox.h"

#include "Prompt.h"

namespace cv {

namespace {
FormBoxHandler& Handler()
{
    // Made on first use, so it is ready however early a handler is installed.
    static FormBoxHandler handler;
    return handler;
}
} // namespace

void SetFormBoxHandler(FormBoxHandler handler)
{
    Handler() = std::move(handler);
}

void ShowFormBox(const QString& text, const QString& title, FormBoxIcon icon)
{
    if (Handler()) {
        Handler()(text, title, icon);
        return;
    }
    ShowMessage(text, icon == FormBoxIcon::Information ? PromptIcon::Information : PromptIcon::None, title);
}

} // namespace cv
