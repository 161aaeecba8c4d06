#include "MessageBoxPrompt.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace cv {

namespace {

QMessageBox::StandardButton StandardFor(PromptAnswer answer)
{
    switch (answer) {
    case PromptAnswer::Ok:
        return QMessageBox::Ok;
    case PromptAnswer::Cancel:
        return QMessageBox::Cancel;
    case PromptAnswer::Abort:
        return QMessageBox::Abort;
    case PromptAnswer::Retry:
        return QMessageBox::Retry;
    case PromptAnswer::Ignore:
        return QMessageBox::Ignore;
    case PromptAnswer::Yes:
        return QMessageBox::Yes;
    case PromptAnswer::No:
        return QMessageBox::No;
    case PromptAnswer::None:
        break;
    }
    return QMessageBox::NoButton;
}

QMessageBox::Icon IconFor(PromptIcon icon)
{
    switch (icon) {
    case PromptIcon::Critical:
        return QMessageBox::Critical;
    case PromptIcon::Question:
        return QMessageBox::Question;
    case PromptIcon::Exclamation:
        return QMessageBox::Warning;
    case PromptIcon::Information:
        return QMessageBox::Information;
    case PromptIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

// What closing the box with Escape or its close button answers.
PromptAnswer EscapeAnswer(const QList<PromptAnswer>& answers)
{
    for (PromptAnswer a : {PromptAnswer::Cancel, PromptAnswer::No, PromptAnswer::Ok}) {
        if (answers.contains(a))
            return a;
    }
    return answers.first();
}

// A window that may go while the box waits takes the box with it: a splash
// closes itself on a timer, and a window that deletes itself on close
// deletes what it owns.
bool MayVanish(const QWidget* window)
{
    for (const QWidget* w = window; w; w = w->parentWidget()) {
        if (w->windowType() == Qt::SplashScreen || w->testAttribute(Qt::WA_DeleteOnClose))
            return true;
    }
    return false;
}

} // namespace

QWidget* MessageBoxPrompt::OwnerOfNextBox()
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

std::unique_ptr<QMessageBox> MessageBoxPrompt::NewBox(const PromptRequest& request, QWidget* parent)
{
    auto box = std::make_unique<QMessageBox>(parent);
    box->setIcon(IconFor(request.icon));
    box->setWindowTitle(request.title.isEmpty() ? QGuiApplication::applicationDisplayName() : request.title);
    box->setTextFormat(Qt::PlainText);
    box->setText(QString(request.text).replace(QLatin1String("\r\n"), QLatin1String("\n")));
    const QList<PromptAnswer> answers = ButtonAnswers(request.buttons);
    for (PromptAnswer a : answers)
        box->addButton(StandardFor(a));
    box->setDefaultButton(StandardFor(DefaultAnswer(request)));
    box->setEscapeButton(box->button(StandardFor(EscapeAnswer(answers))));
    return box;
}

PromptAnswer MessageBoxPrompt::Ask(const PromptRequest& request)
{
    // Watched, not owned: should its owner go after all, the box goes with
    // it and counts as closed by its close button.
    const QPointer<QMessageBox> box = NewBox(request, OwnerOfNextBox()).release();
    box->exec();
    if (!box)
        return EscapeAnswer(ButtonAnswers(request.buttons));
    const std::unique_ptr<QMessageBox> owned(box.data());
    const QList<PromptAnswer> answers = ButtonAnswers(request.buttons);
    const QMessageBox::StandardButton clicked = box->standardButton(box->clickedButton());
    for (PromptAnswer a : answers) {
        if (StandardFor(a) == clicked)
            return a;
    }
    return EscapeAnswer(answers);
}

} // namespace cv
