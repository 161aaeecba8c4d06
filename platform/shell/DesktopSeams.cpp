#include "DesktopSeams.h"

namespace cv {

bool IsSmokeTest()
{
    return !qEnvironmentVariableIsEmpty("CV_SMOKE_TEST");
}

DesktopSeams::DesktopSeams()
{
    // A smoke start runs unattended: questions answer their default button
    // (written to standard error) and no dialog waits for a user.
    if (IsSmokeTest())
        return;
    SetPrompt(&m_prompt);
    SetFolderPicker(&m_folderPicker);
    SetAppChooser(&m_appChooser);
    SetFileChooser(&m_fileChooser);
    SetColorChooser(&m_colorChooser);
}

DesktopSeams::~DesktopSeams()
{
    SetPrompt(nullptr);
    SetFolderPicker(nullptr);
    SetAppChooser(nullptr);
    SetFileChooser(nullptr);
    SetColorChooser(nullptr);
}

} // namespace cv
