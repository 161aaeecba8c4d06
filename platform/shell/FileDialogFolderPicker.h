#pragma once

#include "FolderPicker.h"

namespace cv {

// The real folder chooser: a folders-only file dialog over the owner, with
// the title as its caption, starting in the home folder.
class FileDialogFolderPicker final : public FolderPicker {
public:
    QString PickFolder(QWidget* owner, const QString& title) override;
};

} // namespace cv
