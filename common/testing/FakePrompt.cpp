/*
 * Answers prompts from a queue while logging every request, and counts the ones the script did not
 * foresee, so a test can check that count at its end.
 */
#include "FakePrompt.h"

namespace cv {

FakePrompt::FakePrompt() : m_previous(&CurrentPrompt())
{
    SetPrompt(this);
}

FakePrompt::~FakePrompt()
{
    SetPrompt(m_previous);
}

void FakePrompt::QueueAnswer(PromptAnswer answer)
{
    m_answers.append(answer);
}

void FakePrompt::QueueAnswers(std::initializer_list<PromptAnswer> answers)
{
    for (PromptAnswer a : answers)
        m_answers.append(a);
}

PromptAnswer FakePrompt::Ask(const PromptRequest& request)
{
    m_requests.append(request);
    if (m_answers.isEmpty()) {
        // Counted at most once per request: here for an empty queue, or below for an answer that
        // is not among the buttons.
        ++m_unscripted;
        return DefaultAnswer(request);
    }
    const PromptAnswer answer = m_answers.takeFirst();
    if (!ButtonAnswers(request.buttons).contains(answer))
        ++m_unscripted;
    return answer;
}

QStringList FakePrompt::Texts() const
{
    QStringList texts;
    for (const PromptRequest& r : m_requests)
        texts.append(r.text);
    return texts;
}

void FakePrompt::Reset()
{
    // Answers still queued are dropped too, but the prompt stays installed.
    m_answers.clear();
    m_requests.clear();
    m_unscripted = 0;
}

} // namespace cv
