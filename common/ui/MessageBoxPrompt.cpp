#include "MessageBoxPrompt.h"

#include <QApplication>
#include <QMessageBox>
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

} // namespace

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
    QWidget* parent = QApplication::activeModalWidget();
    if (!parent)
        parent = QApplication::activeWindow();
    const std::unique_ptr<QMessageBox> box = NewBox(request, parent);
    box->exec();
    const QList<PromptAnswer> answers = ButtonAnswers(request.buttons);
    const QMessageBox::StandardButton clicked = box->standardButton(box->clickedButton());
    for (PromptAnswer a : answers) {
        if (StandardFor(a) == clicked)
            return a;
    }
    return EscapeAnswer(answers);
}

} // namespace cv
