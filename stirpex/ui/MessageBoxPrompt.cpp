#include "MessageBoxPrompt.h"

#include <QApplication>
#include <QMessageBox>

namespace sx {

namespace {
QMessageBox::StandardButton ButtonOf(PromptAnswer answer)
{
    switch (answer) {
    case PromptAnswer::Yes:
        return QMessageBox::Yes;
    case PromptAnswer::No:
        return QMessageBox::No;
    case PromptAnswer::Cancel:
        return QMessageBox::Cancel;
    case PromptAnswer::Ok:
        break;
    }
    return QMessageBox::Ok;
}

QMessageBox::Icon IconOf(PromptIcon icon)
{
    switch (icon) {
    case PromptIcon::Warning:
        return QMessageBox::Warning;
    case PromptIcon::Error:
        return QMessageBox::Critical;
    case PromptIcon::Question:
        return QMessageBox::Question;
    case PromptIcon::Information:
        break;
    }
    return QMessageBox::Information;
}
} // namespace

PromptAnswer MessageBoxPrompt::Ask(const PromptRequest& request)
{
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    if (request.buttons == PromptButtons::YesNo)
        buttons = QMessageBox::Yes | QMessageBox::No;
    else if (request.buttons == PromptButtons::YesNoCancel)
        buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    QMessageBox box(IconOf(request.icon), request.title, request.text, buttons, QApplication::activeWindow());
    box.setDefaultButton(ButtonOf(request.defaultAnswer));
    switch (box.exec()) {
    case QMessageBox::Yes:
        return PromptAnswer::Yes;
    case QMessageBox::No:
        return PromptAnswer::No;
    case QMessageBox::Cancel:
        return PromptAnswer::Cancel;
    default:
        break;
    }
    // Closing a question box counts as its way out.
    return request.buttons == PromptButtons::Ok   ? PromptAnswer::Ok
        : request.buttons == PromptButtons::YesNo ? PromptAnswer::No
                                                  : PromptAnswer::Cancel;
}

} // namespace sx
