#pragma once

#include <QList>
#include <QString>

// The viewer's message boxes and questions go through one handler, so tests
// script the answers and read every text, and a smoke start answers each
// question with its default. The windows install the real message box.
namespace sx {

enum class PromptButtons { Ok, YesNo, YesNoCancel };
enum class PromptIcon { Information, Warning, Error, Question };
enum class PromptAnswer { Ok, Yes, No, Cancel };

struct PromptRequest {
    QString title;
    QString text;
    PromptButtons buttons = PromptButtons::Ok;
    PromptIcon icon = PromptIcon::Information;
    // The focused button, and what a start without a user answers.
    PromptAnswer defaultAnswer = PromptAnswer::Ok;
};

class PromptHandler {
public:
    virtual ~PromptHandler() = default;
    virtual PromptAnswer Ask(const PromptRequest& request) = 0;
};

// Without a handler every request gets its default answer.
PromptAnswer Ask(const PromptRequest& request);
// An information box with OK; the title defaults to the program's title.
void ShowMessage(const QString& text, const QString& title = QString());
// Installs the handler (not owned) and returns the one it replaces.
PromptHandler* SetPromptHandler(PromptHandler* handler);

// The title of the program's own boxes.
QString ProgramTitle();

// Answers every request with its default: the smoke start.
class DefaultAnswerPrompt final : public PromptHandler {
public:
    PromptAnswer Ask(const PromptRequest& request) override { return request.defaultAnswer; }
};

} // namespace sx
