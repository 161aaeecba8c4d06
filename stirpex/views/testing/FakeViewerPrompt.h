#pragma once

#include "Prompt.h"

#include <QList>
#include <QStringList>

namespace sx {

// For tests: installs itself while it lives, records every request and
// answers from its script (then the request's default).
class FakePrompt final : public PromptHandler {
public:
    FakePrompt();
    ~FakePrompt() override;
    FakePrompt(const FakePrompt&) = delete;
    FakePrompt& operator=(const FakePrompt&) = delete;

    PromptAnswer Ask(const PromptRequest& request) override;
    void Script(QList<PromptAnswer> answers) { m_script = std::move(answers); }
    const QList<PromptRequest>& Requests() const { return m_requests; }
    QStringList Texts() const;
    void Clear() { m_requests.clear(); }

private:
    PromptHandler* m_previous;
    QList<PromptAnswer> m_script;
    QList<PromptRequest> m_requests;
};

} // namespace sx
