/*
 * Keeps one process-wide pointer to the installed picker, which it does not own, and answers as if
 * cancelled while none is set.
 */
#include "FolderPicker.h"

namespace cv {

namespace {

class NoFolderPicker final : public FolderPicker {
public:
    QString PickFolder(QWidget*, const QString&) override { return QString(); }
};

FolderPicker*& Installed()
{
    static FolderPicker* picker = nullptr;
    return picker;
}

} // namespace

void SetFolderPicker(FolderPicker* picker)
{
    Installed() = picker;
}

FolderPicker& CurrentFolderPicker()
{
    static NoFolderPicker none;
    if (Installed())
        return *Installed();
    return none;
}

} // namespace cv
