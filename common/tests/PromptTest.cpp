/*
 * Drives the prompt functions with a fake that answers from a queue and records what was asked.
 * Ask and ShowMessage go through the current prompt, which a FakePrompt replaces while it lives.
 * Once the queue is empty, the request's default button answers and the call counts as unscripted.
 */
#include "FakePrompt.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

using namespace cv;

namespace {

TEST(Prompt, FakeAnswersFromItsScriptAndKeepsEveryRequestInOrder)
{
    FakePrompt prompt;
    prompt.QueueAnswers({PromptAnswer::No, PromptAnswer::Retry});

    EXPECT_EQ(Ask(QStringLiteral("Erase this sound file?"), PromptButtons::YesNo, PromptIcon::Question,
                  QStringLiteral("Erase?"), 1),
        PromptAnswer::No);
    EXPECT_EQ(Ask(QStringLiteral("Disc not ready."), PromptButtons::RetryCancel, PromptIcon::Exclamation),
        PromptAnswer::Retry);
    // The script has run out: the default button answers.
    EXPECT_EQ(Ask(QStringLiteral("Import into a new project?"), PromptButtons::YesNoCancel, PromptIcon::Question,
                  QString(), 2),
        PromptAnswer::Cancel);
    ShowMessage(QStringLiteral("Path not valid."), PromptIcon::Exclamation);

    ASSERT_EQ(prompt.Requests().size(), 4);
    EXPECT_EQ(prompt.Requests().at(0),
        (PromptRequest {QStringLiteral("Erase this sound file?"), QStringLiteral("Erase?"), PromptButtons::YesNo,
            PromptIcon::Question, 1}));
    EXPECT_EQ(prompt.Requests().at(3).buttons, PromptButtons::Ok);
    EXPECT_EQ(prompt.Texts(),
        (QStringList {"Erase this sound file?", "Disc not ready.", "Import into a new project?", "Path not valid."}));
    // The import question and the message box came after the two queued answers were used up.
    EXPECT_EQ(prompt.UnscriptedCount(), 2);
}

TEST(Prompt, AnAnswerThatNoButtonGivesIsCountedAsUnscripted)
{
    FakePrompt prompt;
    // A message box offers only Ok, so this queued Yes cannot be its answer.
    prompt.QueueAnswer(PromptAnswer::Yes);
    ShowMessage(QStringLiteral("Done."));
    EXPECT_EQ(prompt.UnscriptedCount(), 1);
}

TEST(Prompt, FakeInstallsItselfForItsScopeOnly)
{
    // Fakes nest: each one brings back the prompt that was current before it, which works because
    // scopes end in reverse order of construction.
    Prompt* before = &CurrentPrompt();
    {
        FakePrompt outer;
        {
            FakePrompt inner;
            EXPECT_EQ(&CurrentPrompt(), &inner);
        }
        EXPECT_EQ(&CurrentPrompt(), &outer);
    }
    EXPECT_EQ(&CurrentPrompt(), before);
}

TEST(Prompt, DefaultAnswerFollowsTheButtonIndex)
{
    // defaultButton counts from zero in the order in which the set's name lists its buttons: in
    // YesNoCancel, 1 is No and 2 is Cancel.
    struct Case {
        PromptButtons buttons;
        int defaultButton;
        PromptAnswer expected;
    };
    const Case cases[] = {
        {PromptButtons::Ok, 0, PromptAnswer::Ok}, {PromptButtons::OkCancel, 1, PromptAnswer::Cancel},
        {PromptButtons::AbortRetryIgnore, 2, PromptAnswer::Ignore}, {PromptButtons::YesNoCancel, 1, PromptAnswer::No},
        {PromptButtons::YesNo, 0, PromptAnswer::Yes}, {PromptButtons::RetryCancel, 0, PromptAnswer::Retry},
        {PromptButtons::YesNo, 5, PromptAnswer::Yes}, // out of range: the first button
    };
    for (const Case& c : cases) {
        PromptRequest request;
        request.buttons = c.buttons;
        request.defaultButton = c.defaultButton;
        EXPECT_EQ(DefaultAnswer(request), c.expected) << int(c.buttons) << " " << c.defaultButton;
    }
}

} // namespace
