#pragma once

#include "FolderPicker.h"

namespace cv {

// The real folder chooser: a folders-only file dialog over the owner, with
// the title as its caption, starting in the folder last used by a chooser
// of that title.
class FileDialogFolderPicker final : public FolderPicker {
public:
    QString PickFolder(QWidget* owner, const QString& title) override;
};

} // namespace cv
