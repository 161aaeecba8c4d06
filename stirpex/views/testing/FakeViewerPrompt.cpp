/*
 * Stands in for the prompt handler, answering from the front of the script, and puts the previous
 * handler back on destruction, so nested fakes must end in reverse order.
 */
#include "FakeViewerPrompt.h"

namespace sx {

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
