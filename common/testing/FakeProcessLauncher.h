#pragma once

#include "ProcessLauncher.h"

#include <QList>

namespace cv {

// A launcher for tests that starts nothing. Constructing it installs it as the
// current launcher; destroying it puts the previous one back. Every call is
// kept in order.
class FakeProcessLauncher final : public ProcessLauncher {
public:
    struct Call {
        ProcessRequest request;
        bool waited = false;
        int timeoutMs = 0;
    };

    FakeProcessLauncher();
    ~FakeProcessLauncher() override;
    FakeProcessLauncher(const FakeProcessLauncher&) = delete;
    FakeProcessLauncher& operator=(const FakeProcessLauncher&) = delete;

    // What StartDetached answers (true by default).
    void SetStarts(bool starts) { m_starts = starts; }
    // What RunAndWait answers (a program that started and ended with 0 by default).
    void SetOutcome(const ProcessOutcome& outcome) { m_outcome = outcome; }

    bool StartDetached(const ProcessRequest& request) override;
    ProcessOutcome RunAndWait(const ProcessRequest& request, int timeoutMs) override;

    const QList<Call>& Calls() const { return m_calls; }
    void Reset() { m_calls.clear(); }

private:
    ProcessLauncher* m_previous;
    bool m_starts = true;
    ProcessOutcome m_outcome {true, true, 0, {}, {}};
    QList<Call> m_calls;
};

} // namespace cv
