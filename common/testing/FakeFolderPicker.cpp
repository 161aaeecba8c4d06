/*
 * Answers folder requests from a queue, logging title and owner at the same index; owners are bare
 * pointers, not to be followed once the widget is gone.
 */
#include "FakeFolderPicker.h"

namespace cv {

FakeFolderPicker::FakeFolderPicker() : m_previous(&CurrentFolderPicker())
{
    SetFolderPicker(this);
}

FakeFolderPicker::~FakeFolderPicker()
{
    SetFolderPicker(m_previous);
}

QString FakeFolderPicker::PickFolder(QWidget* owner, const QString& title)
{
    m_titles.append(title);
    m_owners.append(owner);
    return m_answers.isEmpty() ? QString() : m_answers.takeFirst();
}

} // namespace cv
