#include "Prompt.h"

#include <QStringList>

namespace sx {

namespace {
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

FakePrompt::FakePrompt() : m_previous(SetPromptHandler(this)) { }

FakePrompt::~FakePrompt()
{
    SetPromptHandler(m_previous);
}

PromptAnswer FakePrompt::Ask(const PromptRequest& request)
{
    m_requests.append(request);
    if (!m_script.isEmpty())
        return m_script.takeFirst();
    return request.defaultAnswer;
}

QStringList FakePrompt::Texts() const
{
    QStringList texts;
    for (const PromptRequest& r : m_requests)
        texts << r.text;
    return texts;
}

} // namespace sx
