/*
 * Runs dialogs and file choosers through replaceable hooks: while a hook is set the call goes to
 * it, and no real dialog is opened here.
 */
#include "ModalRunner.h"

#include <QDialog>
#include <QFileDialog>

namespace sx {

namespace {
ModalHook& Modal()
{
    static ModalHook hook;
    return hook;
}
OpenFileHook& OpenFile()
{
    static OpenFileHook hook;
    return hook;
}
} // namespace

int ExecModal(QDialog& dialog)
{
    if (Modal())
        return Modal()(dialog);
    return dialog.exec();
}

ModalHook SetModalHook(ModalHook hook)
{
    // The old hook is handed back so that a caller can restore it later; setting an empty one
    // brings back the real dialogs.
    ModalHook previous = std::move(Modal());
    Modal() = std::move(hook);
    return previous;
}

QString ChooseOpenFile(QWidget* parent, const QString& caption, const QString& startFolder, const QString& filter)
{
    if (OpenFile())
        return OpenFile()(startFolder);
    return QFileDialog::getOpenFileName(parent, caption, startFolder, filter);
}

OpenFileHook SetOpenFileHook(OpenFileHook hook)
{
    OpenFileHook previous = std::move(OpenFile());
    OpenFile() = std::move(hook);
    return previous;
}

} // namespace sx
