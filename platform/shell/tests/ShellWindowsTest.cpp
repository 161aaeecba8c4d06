/*
 * Checks the clipboard file list, the message box prompt, the Open With dialog, the raising of
 * windows and the folder picker against real Qt windows and Qt's clipboard. Calls that block in a
 * modal dialog are preceded by WhenModal, whose action plays the user from inside the dialog's
 * loop. Other tests build the box or dialog directly and read its parts without waiting. Look()
 * saves a picture of some windows for viewing, and nothing is compared with it.
 */
#include "ModalHelper.h"

#include "DialogAppChooser.h"
#include "FakePrompt.h"
#include "FileDialogFolderPicker.h"
#include "ForceFore.h"
#include "MessageBoxPrompt.h"
#include "Module1.h"
#include "OpenWithDialog.h"
#include "TestEnvironment.h"
#include "cClipFiles.h"

#include <QClipboard>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace cv;
using cv::testing::WriteBytes;

namespace {

void Look(QWidget& w, const char* name)
{
    w.grab().save(QStringLiteral("/tmp/cv_shell_%1.png").arg(QLatin1String(name)));
}

TEST(DesktopClipboard, FileListRoundTripKeepsLongPathsAndDropsCaseTwins)
{
    const QString dir = cv::testing::MakeTempDir();
    QString longPath = dir;
    // Adds folder levels until the path has at least 280 characters; the file name comes on top.
    while (longPath.size() < 280)
        longPath += QStringLiteral("/a rather long folder name");
    longPath += QStringLiteral("/picture.jpg");
    WriteBytes(longPath, "jpg");
    WriteBytes(dir + "/Photo.jpg", "jpg");

    // The last two paths differ only in case. Reading the list back keeps the first of them and
    // raises one prompt about the other.
    ASSERT_TRUE(Module1::CopyFilesToClipboard({longPath, dir + "/Photo.jpg", dir + "/PHOTO.JPG"}));
    FakePrompt prompt;
    cClipFiles files;
    ASSERT_TRUE(files.GetClipboardFiles());
    QStringList names;
    for (const cFileInfo& f : files)
        names << f.Name();
    EXPECT_EQ(names, (QStringList {longPath, dir + "/Photo.jpg"}));
    ASSERT_EQ(prompt.Requests().size(), 1);
    EXPECT_TRUE(prompt.Requests().at(0).text.startsWith("Error 457"));

    // Plain text is not a file list, even when it spells an existing path; the failed read also
    // empties the two names held before.
    QGuiApplication::clipboard()->setText(longPath);
    EXPECT_FALSE(files.GetClipboardFiles());
    EXPECT_EQ(files.Count(), 0);

    // An empty list still counts as a file list: reading succeeds with no files, unlike the text
    // above.
    ASSERT_TRUE(Module1::CopyFilesToClipboard({}));
    EXPECT_TRUE(files.GetClipboardFiles());
    EXPECT_EQ(files.Count(), 0);
}

TEST(MessageBoxPrompt, TheBoxShowsTheRequest)
{
    // The last value is the zero-based default button, so 1 picks No out of Yes and No.
    const PromptRequest request {
        "Erase this sound file?\r\nIt cannot be undone.", "Erase?", PromptButtons::YesNo, PromptIcon::Question, 1};
    std::unique_ptr<QMessageBox> box = MessageBoxPrompt::NewBox(request);
    EXPECT_EQ(box->windowTitle(), "Erase?");
    // The CR LF pair of the request has become one line feed.
    EXPECT_EQ(box->text(), "Erase this sound file?\nIt cannot be undone.");
    EXPECT_EQ(box->icon(), QMessageBox::Question);
    EXPECT_EQ(box->standardButtons(), QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::No));
    EXPECT_EQ(box->escapeButton(), box->button(QMessageBox::No));
    box->show();
    Look(*box, "prompt_question");

    QGuiApplication::setApplicationDisplayName("Corvanta");
    // An empty title falls back to the application's display name, and the plain text format shows
    // the b tags as typed.
    std::unique_ptr<QMessageBox> plain = MessageBoxPrompt::NewBox(
        {"Couldn't find file: <b>x</b>", QString(), PromptButtons::Ok, PromptIcon::Critical, 0});
    EXPECT_EQ(plain->windowTitle(), "Corvanta");
    EXPECT_EQ(plain->textFormat(), Qt::PlainText);
    EXPECT_EQ(plain->icon(), QMessageBox::Critical);
    plain->show();
    Look(*plain, "prompt_critical");
}

TEST(MessageBoxPrompt, AskAnswersTheButtonPressed)
{
    MessageBoxPrompt prompt;
    WhenModal<QMessageBox>([](QMessageBox* b) { b->button(QMessageBox::Retry)->click(); });
    EXPECT_EQ(prompt.Ask({"Disc not ready.", "Burn", PromptButtons::RetryCancel, PromptIcon::Exclamation, 0}),
        PromptAnswer::Retry);

    // Escape answers Cancel although the default is the first button, Yes.
    WhenModal<QMessageBox>([](QMessageBox* b) {
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(b, &escape);
    });
    EXPECT_EQ(
        prompt.Ask({"Import into a new project?", QString(), PromptButtons::YesNoCancel, PromptIcon::Question, 0}),
        PromptAnswer::Cancel);

    // Return presses the default button, here No because the index is 1.
    WhenModal<QMessageBox>([](QMessageBox* b) {
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(b, &enter);
    });
    EXPECT_EQ(prompt.Ask({"Erase?", QString(), PromptButtons::YesNo, PromptIcon::Question, 1}), PromptAnswer::No);
}

QList<DesktopEntry> SomeApplications()
{
    QList<DesktopEntry> apps;
    for (const char* name : {"Text Editor", "Web Browser", "Image Viewer"}) {
        DesktopEntry app;
        // "Text Editor" gets the id texteditor.desktop.
        app.id = QString::fromLatin1(name).remove(' ').toLower() + ".desktop";
        app.name = QString::fromLatin1(name);
        app.type = "Application";
        app.exec = "x %f";
        apps << app;
    }
    return apps;
}

TEST(OpenWithDialog, ListsTheTypesApplicationsFirst)
{
    OpenWithDialog dialog;
    dialog.SetApplications("/home/u/notes <1>.txt", SomeApplications(), 1);
    QStringList rows;
    for (int i = 0; i < dialog.lstPrograms->count(); ++i)
        rows << dialog.lstPrograms->item(i)->text();
    EXPECT_EQ(
        rows, (QStringList {"Recommended Programs", "Text Editor", "Other Programs", "Web Browser", "Image Viewer"}));
    EXPECT_EQ(dialog.lblFile->text(), "notes <1>.txt");
    EXPECT_EQ(dialog.SelectedIndex(), 0);
    EXPECT_TRUE(dialog.cmdOK->isEnabled());
    dialog.show();
    Look(dialog, "open_with");

    // The rows are heading, 0, heading, 1, 2, so row 4 is application 2.
    dialog.lstPrograms->setCurrentRow(4);
    EXPECT_EQ(dialog.SelectedIndex(), 2);
    dialog.lstPrograms->setCurrentRow(2); // a heading cannot be chosen
    EXPECT_EQ(dialog.SelectedIndex(), -1);
    EXPECT_FALSE(dialog.cmdOK->isEnabled());

    // A second call replaces the old rows; with no recommended programs the first heading is left
    // out.
    dialog.SetApplications("/x.bin", SomeApplications(), 0);
    EXPECT_EQ(dialog.lstPrograms->item(0)->text(), "Other Programs");
}

TEST(OpenWithDialog, ChooserAnswersTheChosenIndexOrCancel)
{
    DialogAppChooser chooser;
    WhenModal<OpenWithDialog>([](OpenWithDialog* d) {
        // Row 3 is Web Browser, index 1: two headings stand above it.
        d->lstPrograms->setCurrentRow(3);
        d->cmdOK->click();
    });
    EXPECT_EQ(chooser.ChooseApplication("/a.txt", SomeApplications(), 1), 1);
    WhenModal<OpenWithDialog>([](OpenWithDialog* d) { d->cmdCancel->click(); });
    EXPECT_EQ(chooser.ChooseApplication("/a.txt", SomeApplications(), 1), -1);
}

TEST(ForceFore, BringsAMinimisedWindowBackAndLeavesAnActiveOneAlone)
{
    EXPECT_FALSE(ForceFore::ForceForeground(nullptr));

    QWidget window;
    auto* child = new QLabel("child", &window);
    (new QVBoxLayout(&window))->addWidget(child);
    window.resize(200, 100);
    window.showMinimized();
    ASSERT_TRUE(window.isMinimized());
    // Passing the child shows that the window around it is the one restored.
    EXPECT_TRUE(ForceFore::ForceForeground(child));
    EXPECT_FALSE(window.isMinimized());
    EXPECT_TRUE(window.isVisible());

    window.activateWindow();
    QApplication::processEvents();
    // The desktop may refuse activation, so the check that an active window keeps its state runs
    // only when it was granted.
    if (window.isActiveWindow()) {
        const Qt::WindowStates before = window.windowState();
        EXPECT_TRUE(ForceFore::ForceForeground(&window));
        EXPECT_EQ(window.windowState(), before);
    }
}

TEST(FileDialogFolderPicker, AnswersTheChosenFolderOrNothing)
{
    const QString dir = cv::testing::MakeTempDir("pick");
    FileDialogFolderPicker picker;
    const QString title = "Please select the folder that you would like to import.";
    QString shownTitle;
    WhenModal<QFileDialog>([&](QFileDialog* d) {
        shownTitle = d->windowTitle();
        d->setDirectory(dir);
        d->selectFile(dir);
        QMetaObject::invokeMethod(d, "accept");
    });
    EXPECT_EQ(picker.PickFolder(nullptr, title), dir);
    EXPECT_EQ(shownTitle, title);

    WhenModal<QFileDialog>([](QFileDialog* d) { d->reject(); });
    // A null QString compares equal to an empty literal.
    EXPECT_EQ(picker.PickFolder(nullptr, title), "");
}

} // namespace
