/*
 * Drives the modal projects question as a user would and checks the answer it leaves in
 * Module1::ConfirmFlag, first on the window alone and then through whole Module1::Main runs on a
 * product tree. Ask blocks while its window is up, so the user's actions are queued on a timer
 * beforehand and run inside the window's own event loop. FakePrompt supplies the answers to the
 * follow-up confirmation and records what was asked. The fixture's tests then compare the folders
 * left on disk.
 */
#include "frmDeleteProjects.h"
#include "FakePrompt.h"
#include "Module1.h"
#include "ProductFolders.h"
#include "ProjectsQuestion.h"
#include "TestEnvironment.h"
#include "UninstallTree.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>

using namespace cv::testing;

namespace {

using Action = std::function<void(frmDeleteProjects&)>;

void Click(QPushButton* b)
{
    b->click();
}
void CloseBox(frmDeleteProjects& f)
{
    // Closing the native window sends the form a close event, as its title bar box does. The
    // handle exists only once the window has been created, so this works on a shown form.
    f.windowHandle()->close();
}
void Escape(frmDeleteProjects& f)
{
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // sendEvent delivers before it returns, which is why the key event can live on the stack.
    QApplication::sendEvent(&f, &key);
}

// Runs the user's actions on the window once the program has it up, the
// way frmDeleteProjects::Ask shows it; a window still up afterwards fails.
void AnswerWhenShown(std::vector<Action> actions, bool* shown)
{
    // Must be queued before the blocking call that opens the window. The actions are copied
    // because this function returns before the timer fires; shown is a bare pointer, so the
    // caller's bool has to outlive the run.
    QTimer::singleShot(0, [actions, shown] {
        auto* form = qobject_cast<frmDeleteProjects*>(QApplication::activeModalWidget());
        *shown = form && form->isVisible();
        if (!form) {
            ADD_FAILURE() << "the question is not shown";
            return;
        }
        for (const Action& a : actions) {
            // An action that closes the window must be the last one. With {del, keep} and the
            // answer No, the first click has to leave the window up for the second.
            if (!form->isVisible()) {
                ADD_FAILURE() << "closed too early";
                return;
            }
            a(*form);
        }
        // Passing form as the context drops this check if the form is destroyed within the 100 ms.
        // Otherwise done(0) ends a modal loop that would hang the test run.
        QTimer::singleShot(100, form, [form] {
            if (form->isVisible()) {
                ADD_FAILURE() << "still shown";
                form->done(0);
            }
        });
    });
}

TEST(frmDeleteProjects, LooksAsDescribed)
{
    frmDeleteProjects f;
    f.lblPath->setText("/home/someone/.local/share/Corvanta/Projects");
    f.show();
    EXPECT_EQ(f.windowTitle(), "Delete Projects?");
    EXPECT_EQ(f.Label1->text(),
        "At least one project was found under the Corvanta installation folder.  Would you like to permanently delete "
        "them at this time?");
    EXPECT_EQ(f.Label2->text(),
        "Make sure you have burned them to disc and have verified that they are in working order if you value the "
        "information in your projects.");
    EXPECT_EQ(f.cmdDelete->text(), "Delete Projects");
    EXPECT_EQ(f.cmdDoNotDelete->text(), "Do NOT Delete Projects");
    EXPECT_LT(f.cmdDelete->x(), f.cmdDoNotDelete->x());
    EXPECT_TRUE(f.lblPath->wordWrap());
    // The hint combines the minimize and maximize bits, so either one being set fails the check.
    EXPECT_FALSE(f.windowFlags() & Qt::WindowMinMaxButtonsHint);
    // Everything fits inside.
    for (QWidget* w :
        {static_cast<QWidget*>(f.Label1), static_cast<QWidget*>(f.lblPath), static_cast<QWidget*>(f.Label2),
            static_cast<QWidget*>(f.cmdDelete), static_cast<QWidget*>(f.cmdDoNotDelete)})
        EXPECT_TRUE(f.rect().contains(w->geometry())) << w->objectName().toStdString();
    QDir().mkpath("/tmp/corvanta-grabs");
    f.grab().save("/tmp/corvanta-grabs/frmDeleteProjects.png");
}

TEST(frmDeleteProjects, OnlyDeleteAndAPlainYesConfirm)
{
    struct Case {
        const char* name;
        QList<cv::PromptAnswer> answers;
        std::vector<Action> actions;
        bool confirmed;
        // Expected number of confirmation prompts: "delete, no, delete, yes" asks twice and ends
        // confirmed, while "keep" asks nothing.
        int questions;
    };
    const auto del = [](frmDeleteProjects& f) { Click(f.cmdDelete); };
    const auto keep = [](frmDeleteProjects& f) { Click(f.cmdDoNotDelete); };
    const QList<Case> cases {
        {"delete, yes", {cv::PromptAnswer::Yes}, {del}, true, 1},
        {"delete, no, keep", {cv::PromptAnswer::No}, {del, keep}, false, 1},
        {"delete, box closed, close box", {cv::PromptAnswer::None}, {del, CloseBox}, false, 1},
        {"delete, no, delete, yes", {cv::PromptAnswer::No, cv::PromptAnswer::Yes}, {del, del}, true, 2},
        {"keep", {}, {keep}, false, 0},
        {"close box", {}, {CloseBox}, false, 0},
        {"escape", {}, {Escape}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cv::FakePrompt prompt;
        for (cv::PromptAnswer a : c.answers)
            prompt.QueueAnswer(a);
        // The flag outlives each case, so the true left by "delete, yes" must not carry over into
        // the next one.
        Module1::ConfirmFlag = false;
        bool shown = false;
        AnswerWhenShown(c.actions, &shown);
        frmDeleteProjects::Ask("/somewhere/Projects");
        EXPECT_TRUE(shown);
        EXPECT_EQ(Module1::ConfirmFlag, c.confirmed);
        ASSERT_EQ(prompt.Requests().size(), c.questions);
        for (const cv::PromptRequest& r : prompt.Requests()) {
            EXPECT_EQ(r.text,
                "You have selected to permanently delete your projects from your installation folder.  Are you sure?");
            EXPECT_EQ(r.title, "Are you sure?");
            EXPECT_EQ(r.buttons, cv::PromptButtons::YesNo);
            EXPECT_EQ(r.icon, cv::PromptIcon::Question);
            EXPECT_EQ(cv::DefaultAnswer(r), cv::PromptAnswer::No);
        }
    }
}

// The whole run with the real question.
class UninstallWithQuestion : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearProductFolders();
        MakeProductTree();
        WriteBytes(RoamingRoot() + "/Projects/notes.txt", "mine");
        cv::uninstall::SetProjectsQuestion(&frmDeleteProjects::Ask);
    }
    void TearDown() override
    {
        // The question is global state; emptying it keeps later tests from opening a window.
        cv::uninstall::SetProjectsQuestion({});
        ClearProductFolders();
    }
};

TEST_F(UninstallWithQuestion, DoNotDeleteOrClosingKeepsTheProjects)
{
    for (const Action& action :
        std::vector<Action> {[](frmDeleteProjects& f) { Click(f.cmdDoNotDelete); }, CloseBox, Escape}) {
        // Each run deletes files, so the tree is rebuilt for every action.
        ClearProductFolders();
        MakeProductTree();
        WriteBytes(RoamingRoot() + "/Projects/notes.txt", "mine");
        cv::FakePrompt prompt;
        bool shown = false;
        QString label;
        // The first action only reads the label and leaves the window up, so the second can still
        // answer.
        AnswerWhenShown({[&label](frmDeleteProjects& f) { label = f.lblPath->text(); }, action}, &shown);
        Module1::Main("/uninstall");
        EXPECT_TRUE(shown);
        EXPECT_EQ(label, cv::uninstall::GetProductFolder(1).path + "Projects");
        // Only the Projects subtree survives under the roaming root, including the notes.txt added
        // next to the project folder.
        EXPECT_EQ(TreeOf(RoamingRoot()),
            (QStringList {"Projects", "Projects/KVP99999", "Projects/KVP99999/project.knvl", "Projects/notes.txt"}));
        EXPECT_FALSE(Exists(LocalRoot()));
        EXPECT_TRUE(prompt.Requests().isEmpty());
    }
}

TEST_F(UninstallWithQuestion, DeleteAndYesRemovesThem)
{
    cv::FakePrompt prompt;
    prompt.QueueAnswer(cv::PromptAnswer::Yes);
    bool shown = false;
    AnswerWhenShown({[](frmDeleteProjects& f) { Click(f.cmdDelete); }}, &shown);
    Module1::Main("/uninstall");
    EXPECT_TRUE(shown);
    // With the projects gone too, the roaming root itself is expected to disappear.
    EXPECT_FALSE(Exists(RoamingRoot()));
    EXPECT_FALSE(Exists(LocalRoot()));
}

} // namespace
