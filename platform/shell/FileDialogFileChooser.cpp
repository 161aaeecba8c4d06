#include "FileDialogFileChooser.h"

#include <QDir>
#include <QFileDialog>

namespace cv {

QString FileDialogFileChooser::ChooseOpenFile(QWidget* owner, const QString& title, const QString& filter)
{
    QFileDialog dialog(owner, title, QDir::homePath(), filter);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return dialog.selectedFiles().value(0);
}

QStringList FileDialogFileChooser::ChooseOpenFiles(QWidget* owner, const QString& title, const QString& filter)
{
    QFileDialog dialog(owner, title, QDir::homePath(), filter);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    if (dialog.exec() != QDialog::Accepted)
        return QStringList();
    return dialog.selectedFiles();
}

QString FileDialogFileChooser::ChooseSaveFile(
    QWidget* owner, const QString& title, const QString& filter, const QString& defaultName)
{
    QFileDialog dialog(owner, title, QDir::homePath(), filter);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // The callers ask "Overwrite?" themselves.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.selectFile(defaultName);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return dialog.selectedFiles().value(0);
}

} // namespace cv
