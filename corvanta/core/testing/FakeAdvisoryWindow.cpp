/*
 * Each instance remembers the window it displaced, so nested fakes must be destroyed in reverse
 * order of construction for the right one to return.
 */
#include "FakeAdvisoryWindow.h"

namespace mdlRaredo {

FakeAdvisoryWindow::FakeAdvisoryWindow() : m_previous(&CurrentAdvisoryWindow())
{
    SetAdvisoryWindow(this);
}

FakeAdvisoryWindow::~FakeAdvisoryWindow()
{
    SetAdvisoryWindow(m_previous);
}

AdvisoryAnswer FakeAdvisoryWindow::Show(const AdvisoryRequest& request)
{
    m_requests.append(request);
    m_pointers.append(pointer);
    return m_answers.isEmpty() ? AdvisoryAnswer {} : m_answers.takeFirst();
}

} // namespace mdlRaredo
