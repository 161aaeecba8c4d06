#include "MessageBoxPrompt.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>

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

// A window that may go while the box waits takes the box with it: the
// splash closes itself on a timer and deletes what it owns, as does any
// window that deletes itself on close.
bool MayVanish(const QWidget* window)
{
    for (const QWidget* w = window; w; w = w->parentWidget()) {
        if (w->windowType() == Qt::SplashScreen || w->testAttribute(Qt::WA_DeleteOnClose))
            return true;
    }
    return false;
}

// The window the user works in, if it stays; else a shown window that stays;
// else none (the box is then a window of its own).
QWidget* OwnerForBox()
{
    QWidget* active = QApplication::activeModalWidget();
    if (!active)
        active = QApplication::activeWindow();
    if (active && !MayVanish(active))
        return active;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && !MayVanish(w) && w->windowType() != Qt::ToolTip && w->windowType() != Qt::Popup)
            return w;
    }
    return nullptr;
}
} // namespace

QWidget* MessageBoxPrompt::OwnerOfNextBox()
{
    return OwnerForBox();
}

PromptAnswer MessageBoxPrompt::Ask(const PromptRequest& request)
{
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    if (request.buttons == PromptButtons::YesNo)
        buttons = QMessageBox::Yes | QMessageBox::No;
    else if (request.buttons == PromptButtons::YesNoCancel)
        buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    // On the heap and watched: should its owner go after all, the box goes
    // with it and counts as closed.
    QPointer<QMessageBox> box
        = new QMessageBox(IconOf(request.icon), request.title, request.text, buttons, OwnerForBox());
    box->setDefaultButton(ButtonOf(request.defaultAnswer));
    const int clicked = box->exec();
    if (box)
        delete box.data();
    switch (clicked) {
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
