/*
 * Routes each question to the installed handler, or answers it with the request's default.
 */
#include "Prompt.h"

#include <QStringList>

namespace sx {

namespace {
// Not owned, so a handler must be replaced here before it is destroyed.
PromptHandler* g_handler = nullptr;
}

PromptAnswer Ask(const PromptRequest& request)
{
    return g_handler ? g_handler->Ask(request) : request.defaultAnswer;
}

void ShowMessage(const QString& text, const QString& title)
{
    PromptRequest request;
    request.title = title.isEmpty() ? ProgramTitle() : title;
    request.text = text;
    Ask(request);
}

PromptHandler* SetPromptHandler(PromptHandler* handler)
{
    PromptHandler* previous = g_handler;
    g_handler = handler;
    return previous;
}

QString ProgramTitle()
{
    return QStringLiteral("Stirpex Lite");
}

} // namespace sx
