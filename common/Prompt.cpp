/*
 * Routes each question to the installed prompt, or to a console one that writes to stderr and
 * answers at once. The free Ask functions and ShowMessage all go through CurrentPrompt, so
 * installing another prompt redirects them together. ButtonAnswers fixes the button order that
 * defaultButton indexes, and DefaultAnswer uses it to answer without a user.
 */
#include "Prompt.h"

#include <cstdio>

namespace cv {

namespace {

const char* IconName(PromptIcon icon)
{
    switch (icon) {
    case PromptIcon::Critical:
        return "critical";
    case PromptIcon::Question:
        return "question";
    case PromptIcon::Exclamation:
        return "exclamation";
    case PromptIcon::Information:
        return "information";
    case PromptIcon::None:
        break;
    }
    return "plain";
}

// Without windows there is nobody to ask: the request is written where a
// developer sees it and the default button answers.
class ConsolePrompt final : public Prompt {
public:
    PromptAnswer Ask(const PromptRequest& request) override
    {
        // The UTF-8 temporaries live until the end of this statement, so their constData pointers
        // hold for the call.
        std::fprintf(stderr, "[%s] %s: %s\n", IconName(request.icon), request.title.toUtf8().constData(),
            request.text.toUtf8().constData());
        return DefaultAnswer(request);
    }
};

ConsolePrompt& DefaultPrompt()
{
    static ConsolePrompt prompt;
    return prompt;
}

Prompt*& Installed()
{
    static Prompt* prompt = nullptr;
    return prompt;
}

} // namespace

void SetPrompt(Prompt* prompt)
{
    // Only the pointer is kept: the prompt must outlive its use, or be replaced before it goes.
    Installed() = prompt;
}

Prompt& CurrentPrompt()
{
    if (Installed())
        return *Installed();
    return DefaultPrompt();
}

QList<PromptAnswer> ButtonAnswers(PromptButtons buttons)
{
    using A = PromptAnswer;
    switch (buttons) {
    case PromptButtons::Ok:
        return {A::Ok};
    case PromptButtons::OkCancel:
        return {A::Ok, A::Cancel};
    case PromptButtons::AbortRetryIgnore:
        return {A::Abort, A::Retry, A::Ignore};
    case PromptButtons::YesNoCancel:
        return {A::Yes, A::No, A::Cancel};
    case PromptButtons::YesNo:
        return {A::Yes, A::No};
    case PromptButtons::RetryCancel:
        return {A::Retry, A::Cancel};
    }
    // Reached only by a value outside the enumeration; it keeps the list non-empty, which first()
    // in DefaultAnswer relies on.
    return {A::Ok};
}

PromptAnswer DefaultAnswer(const PromptRequest& request)
{
    const QList<PromptAnswer> answers = ButtonAnswers(request.buttons);
    // The index counts from 0: for YesNoCancel, 1 gives No, while 3 or -1 is out of range and
    // gives the first answer, Yes.
    if (request.defaultButton >= 0 && request.defaultButton < answers.size())
        return answers.at(request.defaultButton);
    return answers.first();
}

PromptAnswer Ask(const PromptRequest& request)
{
    return CurrentPrompt().Ask(request);
}

PromptAnswer Ask(const QString& text, PromptButtons buttons, PromptIcon icon, const QString& title, int defaultButton)
{
    return Ask(PromptRequest {text, title, buttons, icon, defaultButton});
}

void ShowMessage(const QString& text, PromptIcon icon, const QString& title)
{
    // The answer is dropped, as a lone OK button leaves nothing to choose.
    Ask(PromptRequest {text, title, PromptButtons::Ok, icon, 0});
}

} // namespace cv
