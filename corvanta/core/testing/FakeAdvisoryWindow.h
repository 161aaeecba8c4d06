#pragma once

#include "AdvisoryWindow.h"

#include <QList>

namespace mdlRaredo {

// An advisory window for tests: answers the queued answers in order (an
// empty queue answers Yes or OK, box unticked), keeps every request and the
// pointer that showed while it was up. It also stands for the screen's
// pointer. Constructing it installs it; destroying it puts the previous one
// back.
class FakeAdvisoryWindow final : public AdvisoryWindow {
public:
    FakeAdvisoryWindow();
    ~FakeAdvisoryWindow() override;
    FakeAdvisoryWindow(const FakeAdvisoryWindow&) = delete;
    FakeAdvisoryWindow& operator=(const FakeAdvisoryWindow&) = delete;

    void QueueAnswer(AdvisoryAnswer answer) { m_answers.append(answer); }
    AdvisoryAnswer Show(const AdvisoryRequest& request) override;
    int Pointer() override { return pointer; }
    void SetPointer(int p) override { pointer = p; }

    const QList<AdvisoryRequest>& Requests() const { return m_requests; }
    // The pointer at each showing.
    const QList<int>& PointersWhileShown() const { return m_pointers; }

    int pointer = kNormalPointer;

private:
    AdvisoryWindow* m_previous;
    QList<AdvisoryAnswer> m_answers;
    QList<AdvisoryRequest> m_requests;
    QList<int> m_pointers;
};

} // namespace mdlRaredo
