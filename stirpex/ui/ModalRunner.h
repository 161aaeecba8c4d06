#pragma once

#include <QString>

#include <functional>

class QDialog;
class QWidget;

// Modal dialogs and the open-file dialog go through here, so tests and the
// smoke start can answer them without a user.
namespace sx {

using ModalHook = std::function<int(QDialog& dialog)>;
using OpenFileHook = std::function<QString(const QString& startFolder)>;

// exec() unless a hook is installed.
int ExecModal(QDialog& dialog);
ModalHook SetModalHook(ModalHook hook);

QString ChooseOpenFile(QWidget* parent, const QString& caption, const QString& startFolder, const QString& filter);
OpenFileHook SetOpenFileHook(OpenFileHook hook);

} // namespace sx
