/*
 * Answers colour requests from a queue; instances nest, so they are destroyed in reverse order of
 * construction, each restoring the chooser it found.
 */
#include "FakeColorChooser.h"

namespace cv {

FakeColorChooser::FakeColorChooser() : m_previous(&CurrentColorChooser())
{
    SetColorChooser(this);
}

FakeColorChooser::~FakeColorChooser()
{
    SetColorChooser(m_previous);
}

std::optional<qint32> FakeColorChooser::ChooseColor(QWidget*, qint32 initial)
{
    m_initials.append(initial);
    return m_answers.isEmpty() ? std::nullopt : m_answers.takeFirst();
}

} // namespace cv
