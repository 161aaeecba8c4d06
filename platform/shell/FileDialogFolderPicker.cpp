#include "FileDialogFolderPicker.h"

#include <QDir>
#include <QFileDialog>

namespace cv {

QString FileDialogFolderPicker::PickFolder(QWidget* owner, const QString& title)
{
    QFileDialog dialog(owner, title, QDir::homePath());
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return dialog.selectedFiles().value(0);
}

} // namespace cv
