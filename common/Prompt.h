#pragma once

#include <QList>
#include <QString>

// Every message box and question of the system goes through the current
// prompt. A program installs the real one (message boxes, see
// ui/MessageBoxPrompt.h); a test installs a FakePrompt that answers from a
// script and keeps every request in order.
namespace cv {

enum class PromptButtons { Ok, OkCancel, AbortRetryIgnore, YesNoCancel, YesNo, RetryCancel };
enum class PromptIcon { None, Critical, Question, Exclamation, Information };
enum class PromptAnswer { None, Ok, Cancel, Abort, Retry, Ignore, Yes, No };

struct PromptRequest {
    QString text;
    QString title; // empty: the program's own title
    PromptButtons buttons = PromptButtons::Ok;
    PromptIcon icon = PromptIcon::None;
    int defaultButton = 0; // index into ButtonAnswers(buttons)

    bool operator==(const PromptRequest&) const = default;
};

class Prompt {
public:
    virtual ~Prompt() = default;
    virtual PromptAnswer Ask(const PromptRequest& request) = 0;
};

// Installs the process-wide prompt; nullptr restores the default, which only
// writes the request to standard error and answers the default button (for
// programs without windows).
void SetPrompt(Prompt* prompt);
Prompt& CurrentPrompt();

// The answers of the buttons, in the order they are shown.
QList<PromptAnswer> ButtonAnswers(PromptButtons buttons);
// The answer of the default button (the first one when the index is out of range).
PromptAnswer DefaultAnswer(const PromptRequest& request);

PromptAnswer Ask(const PromptRequest& request);
PromptAnswer Ask(const QString& text, PromptButtons buttons, PromptIcon icon, const QString& title = QString(),
    int defaultButton = 0);
// A box with the OK button only.
void ShowMessage(const QString& text, PromptIcon icon = PromptIcon::None, const QString& title = QString());

} // namespace cv
