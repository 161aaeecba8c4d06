#pragma once

#include <QString>

class QWidget;

// The desktop's folder chooser, behind a seam so that a test can answer it.
// A program installs the real one (platform/shell FileDialogFolderPicker); a
// test installs a FakeFolderPicker.
namespace cv {

class FolderPicker {
public:
    virtual ~FolderPicker() = default;
    // The folder the user chose, or "" when the user cancelled.
    virtual QString PickFolder(QWidget* owner, const QString& title) = 0;
};

// Installs the process-wide picker; nullptr restores the default, which
// answers "" as if cancelled (for programs without windows).
void SetFolderPicker(FolderPicker* picker);
FolderPicker& CurrentFolderPicker();

} // namespace cv
