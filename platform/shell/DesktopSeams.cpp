#include "DesktopSeams.h"

namespace cv {

DesktopSeams::DesktopSeams()
{
    SetPrompt(&m_prompt);
    SetFolderPicker(&m_folderPicker);
    SetAppChooser(&m_appChooser);
}

DesktopSeams::~DesktopSeams()
{
    SetPrompt(nullptr);
    SetFolderPicker(nullptr);
    SetAppChooser(nullptr);
}

} // namespace cv
