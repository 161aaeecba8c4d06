#pragma once

#include "Prompt.h"

#include <QStringList>

#include <initializer_list>

namespace cv {

// A prompt for tests. Constructing it installs it as the current prompt;
// destroying it puts the previous one back. Requests are answered from the
// queued answers in order; once they run out, the default button answers.
class FakePrompt final : public Prompt {
public:
    FakePrompt();
    ~FakePrompt() override;
    FakePrompt(const FakePrompt&) = delete;
    FakePrompt& operator=(const FakePrompt&) = delete;

    void QueueAnswer(PromptAnswer answer);
    void QueueAnswers(std::initializer_list<PromptAnswer> answers);

    PromptAnswer Ask(const PromptRequest& request) override;

    const QList<PromptRequest>& Requests() const { return m_requests; }
    QStringList Texts() const;
    // Requests that found no queued answer, or whose queued answer was not
    // one of the buttons shown (such an answer is still given).
    int UnscriptedCount() const { return m_unscripted; }
    void Reset();

private:
    Prompt* m_previous;
    QList<PromptAnswer> m_answers;
    QList<PromptRequest> m_requests;
    int m_unscripted = 0;
};

} // namespace cv
