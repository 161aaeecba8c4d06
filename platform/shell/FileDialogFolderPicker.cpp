/*
 * Picks one folder through ChooserDialog; the empty list of a cancelled dialog becomes an empty
 * string.
 */
#include "FileDialogFolderPicker.h"

#include "ChooserDialog.h"

namespace cv {

QString FileDialogFolderPicker::PickFolder(QWidget* owner, const QString& title)
{
    ChooserDialog dialog(owner, title, QString(), QFileDialog::Directory);
    return dialog.Choose().value(0);
}

} // namespace cv
