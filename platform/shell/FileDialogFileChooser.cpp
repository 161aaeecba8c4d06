/*
 * Each method builds a fresh ChooserDialog for one call, differing in file mode and accept mode,
 * and returns what Choose() gives.
 */
#include "FileDialogFileChooser.h"

#include "ChooserDialog.h"

namespace cv {

QString FileDialogFileChooser::ChooseOpenFile(QWidget* owner, const QString& title, const QString& filter)
{
    ChooserDialog dialog(owner, title, filter, QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // value(0) of the empty list from a cancelled dialog is an empty string, where at(0) would be
    // out of range.
    return dialog.Choose().value(0);
}

QStringList FileDialogFileChooser::ChooseOpenFiles(QWidget* owner, const QString& title, const QString& filter)
{
    ChooserDialog dialog(owner, title, filter, QFileDialog::ExistingFiles);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    return dialog.Choose();
}

QString FileDialogFileChooser::ChooseSaveFile(
    QWidget* owner, const QString& title, const QString& filter, const QString& defaultName)
{
    ChooserDialog dialog(owner, title, filter, QFileDialog::AnyFile);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // The callers ask "Overwrite?" themselves.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    // Must come before Choose(), which returns only when the dialog is done.
    dialog.selectFile(defaultName);
    return dialog.Choose().value(0);
}

} // namespace cv
