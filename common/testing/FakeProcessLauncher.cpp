/*
 * Logs each request and returns a preset answer, which is not used up but repeats until the test
 * sets another.
 */
#include "FakeProcessLauncher.h"

namespace cv {

FakeProcessLauncher::FakeProcessLauncher() : m_previous(&CurrentProcessLauncher())
{
    SetProcessLauncher(this);
}

FakeProcessLauncher::~FakeProcessLauncher()
{
    SetProcessLauncher(m_previous);
}

bool FakeProcessLauncher::StartDetached(const ProcessRequest& request)
{
    // A detached start has no timeout, hence the 0; the waited flag tells both kinds of call
    // apart.
    m_calls.append(Call {request, false, 0});
    return m_starts;
}

ProcessOutcome FakeProcessLauncher::RunAndWait(const ProcessRequest& request, int timeoutMs)
{
    m_calls.append(Call {request, true, timeoutMs});
    return m_outcome;
}

} // namespace cv
