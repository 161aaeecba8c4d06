/*
 * Plays a scripted program: Run logs the request, hands over the lines in order, then returns the
 * preset outcome unless it is cut short.
 */
#include "FakeProcessRunner.h"

#include <QMutexLocker>

namespace cv {

FakeProcessRunner::FakeProcessRunner()
    : m_previous(&CurrentProcessRunner())
{
    SetProcessRunner(this);
}

FakeProcessRunner::~FakeProcessRunner()
{
    SetProcessRunner(m_previous);
}

ProcessOutcome FakeProcessRunner::Run(const RunRequest& request, const LineHandler& onLine,
                                      const std::atomic<bool>* stop)
{
    {
        // The lock ends with this block, so a line handler may call Runs() without deadlock.
        QMutexLocker lock(&m_mutex);
        m_runs.append(request);
    }
    for (const QString& line : m_lines) {
        // stop is tested before each line, so a flag set beforehand lets no line through; with no
        // lines scripted, neither check runs.
        if ((stop && stop->load()) || (onLine && !onLine(line))) {
            ProcessOutcome killed;
            killed.started = true;
            return killed;
        }
    }
    return m_outcome;
}

QList<RunRequest> FakeProcessRunner::Runs() const
{
    QMutexLocker lock(&m_mutex);
    return m_runs;
}

} // namespace cv
