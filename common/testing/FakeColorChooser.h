#pragma once

#include "ColorChooser.h"

#include <QList>

namespace cv {

// A colour chooser for tests: answers the queued colours in order (nullopt
// is a cancel, and so is an empty queue) and keeps the initial colour of
// every request. Constructing it installs it; destroying it puts the
// previous one back.
class FakeColorChooser final : public ColorChooser {
public:
    FakeColorChooser();
    ~FakeColorChooser() override;
    FakeColorChooser(const FakeColorChooser&) = delete;
    FakeColorChooser& operator=(const FakeColorChooser&) = delete;

    void QueueAnswer(std::optional<qint32> colour) { m_answers.append(colour); }
    std::optional<qint32> ChooseColor(QWidget* owner, qint32 initial) override;

    const QList<qint32>& Initials() const { return m_initials; }

private:
    ColorChooser* m_previous;
    QList<std::optional<qint32>> m_answers;
    QList<qint32> m_initials;
};

} // namespace cv
