#pragma once

#include "ProcessRunner.h"

#include <QList>
#include <QMutex>

namespace cv {

// A runner for tests that starts nothing: each run hands over the scripted
// lines and ends with the scripted outcome (killed, unfinished, when the
// handler answers false or stop is set). Constructing it installs it;
// destroying it puts the previous one back. Runs are kept in order.
class FakeProcessRunner final : public ProcessRunner {
public:
    FakeProcessRunner();
    ~FakeProcessRunner() override;
    FakeProcessRunner(const FakeProcessRunner&) = delete;
    FakeProcessRunner& operator=(const FakeProcessRunner&) = delete;

    void SetLines(const QStringList& lines) { m_lines = lines; }
    void SetOutcome(const ProcessOutcome& outcome) { m_outcome = outcome; }

    ProcessOutcome Run(const RunRequest& request, const LineHandler& onLine,
                       const std::atomic<bool>* stop) override;

    QList<RunRequest> Runs() const;

private:
    ProcessRunner* m_previous;
    QStringList m_lines;
    ProcessOutcome m_outcome{true, true, 0, {}, {}};
    mutable QMutex m_mutex;
    QList<RunRequest> m_runs;
};

} // namespace cv
