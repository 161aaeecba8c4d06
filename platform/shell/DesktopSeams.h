#pragma once

#include "DialogAppChooser.h"
#include "DialogColorChooser.h"
#include "FileDialogFileChooser.h"
#include "FileDialogFolderPicker.h"
#include "MessageBoxPrompt.h"

namespace cv {

// True when the program was started by the test suite's smoke start
// (CV_SMOKE_TEST set): it must come up, show its first window and end by itself.
bool IsSmokeTest();

// What a program with windows installs at start, for its whole run: message
// boxes as the prompt, the desktop's folder, file and colour choosers and the
// "Open With" list.
// The process launcher and the clock are real already.
class DesktopSeams final {
public:
    DesktopSeams();
    ~DesktopSeams();
    DesktopSeams(const DesktopSeams&) = delete;
    DesktopSeams& operator=(const DesktopSeams&) = delete;

private:
    MessageBoxPrompt m_prompt;
    FileDialogFolderPicker m_folderPicker;
    DialogAppChooser m_appChooser;
    FileDialogFileChooser m_fileChooser;
    DialogColorChooser m_colorChooser;
};

} // namespace cv
