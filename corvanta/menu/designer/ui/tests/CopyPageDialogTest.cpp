// The copy dialog offscreen in its three modes: the list filled after the
// window shows, OK and its refusals, the name of a new template and the
// question before an existing one is replaced.
#include "FakePrompt.h"
#include "ProjectState.h"
#include "TestEnvironment.h"
#include "TestHelpers.h"
#include "ThumbnailList.h"
#include "frmCopyFrontPage.h"
#include "mdlRaredoFolders.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace cv::menu;

namespace {

QString Shot(const QString& name)
{
    const QString folder = QDir::tempPath() + QStringLiteral("/corvanta-screenshots/");
    QDir().mkpath(folder);
    return folder + QStringLiteral("menu-designer-") + name + QStringLiteral(".png");
}

// The file type follows the extension, so the same helper makes both JPG and BMP pictures. A
// failed ASSERT returns from this helper only, and the calling test goes on.
void SavePicture(const QString& path, QColor colour)
{
    QDir().mkpath(QFileInfo(path).path());
    QImage image(180, 135, QImage::Format_RGB32);
    image.fill(colour);
    ASSERT_TRUE(image.save(path));
}

// Builds a template file in memory: the header, the JPEG's size in ten digits, a separator, the
// JPEG, a separator and some trailing bytes. A picture of 1234 bytes gives "0000001234"; the size
// counts the picture alone, without the separators.
QByteArray TemplateFile(QColor colour)
{
    QImage image(180, 135, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    // QImage can write only to a device that is open for writing.
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    QByteArray out(kTemplateThumbHeader);
    out += QByteArray::number(jpeg.size()).rightJustified(10, '0') + "~@~" + jpeg + "~@~rest of the pack";
    return out;
}

// ProjectState is shared by the whole program, so each test works on a fresh record with a
// temporary projects folder, and the former record is put back afterwards.
class CopyPageDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The copy must be taken before the next line resets the record.
        savedState = ProjectState;
        ProjectState = ProjectStateRecord();
        ProjectState.ProjectsFolder = cv::testing::MakeTempDir(QStringLiteral("projects")) + QLatin1Char('/');
        ProjectState.ProjectNumber = 1;
        templates = mdlRaredo::GetFolder(mdlRaredo::TemplatesFolderKind, CurrentProject);
        // Emptied before the test as well as after it, since templates left by an interrupted run
        // would change the counts and row numbers.
        QDir(templates).removeRecursively();
        QDir().mkpath(templates);
    }
    void TearDown() override
    {
        QDir(templates).removeRecursively();
        ProjectState = savedState;
    }
    // Writes just enough for a project to have a title; "Grandma" becomes "title &{Grandma}&" and
    // a blank line. Pages are added separately, so a test decides which ones a project has. The
    // file name is appended directly, which relies on GetFolder ending its result with a
    // separator.
    static void MakeProject(qint32 number, const QByteArray& title)
    {
        const QString folder = mdlRaredo::GetFolder(mdlRaredo::ProjectFolderKind, number);
        QDir().mkpath(folder);
        cv::testing::WriteBytes(folder + "project.knvl", "title &{" + title + "}&\r\n\r\n");
    }
    // Shows the dialog and waits until its list is filled; tests call it before they touch a row.
    // It has to return void, because ASSERT_TRUE and QTRY_VERIFY leave the function with a plain
    // return when they fail.
    static void Open(frmCopyFrontPage& d)
    {
        d.show();
        // The list fills on the first tick, after the window is seen (the
        // tick may come while the window is being exposed).
        EXPECT_TRUE(d.pctLoading->isVisible());
        // Checked before any events are processed, as the count can change once the event loop
        // runs.
        EXPECT_EQ(d.imgList->count(), 0);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
        // Keeps processing events until the loading box is gone, and fails if that takes too long.
        QTRY_VERIFY(!d.pctLoading->isVisible());
    }
    ProjectStateRecord savedState;
    QString templates;
    cv::FakePrompt prompt;
};

} // namespace

TEST_F(CopyPageDialog, AnotherProjectsPagesAndTheOlderPageRefused)
{
    MakeProject(1, "Current");
    MakeProject(2, "Grandma");
    MakeProject(3, "Old Album");
    // The current project gets a page too, to show that it is not offered as a source for itself.
    SavePicture(mdlRaredo::GetFolder(mdlRaredo::FrontPageFolderKind, 1) + "FrontPageThumb.jpg", Qt::red);
    for (qint32 kind : {mdlRaredo::FrontPageFolderKind, mdlRaredo::DvdMenuFolderKind, mdlRaredo::DiscLabelFolderKind}) {
        SavePicture(mdlRaredo::GetFolder(kind, 2) + "FrontPageThumb.jpg", Qt::darkGreen);
        cv::testing::WriteBytes(mdlRaredo::GetFolder(kind, 2) + "Image.knvl", "x");
    }
    // Project 3 has only this picture and no Image.knvl, which makes it the older page that is
    // listed but cannot be copied.
    SavePicture(mdlRaredo::GetFolder(mdlRaredo::FrontPageFolderKind, 3) + "FrontPage.bmp", Qt::darkBlue);

    frmCopyFrontPage d(CopyModeAnotherProject);
    EXPECT_EQ(d.windowTitle(), "Copy Menu from Existing Project");
    // Before the window is shown isVisible is false for every child, so isVisibleTo asks whether
    // the box would appear with it.
    EXPECT_FALSE(d.txtTitle->isVisibleTo(&d));
    Open(d);
    // Three pages from project 2 and one from project 3 make four rows; project 1 adds none.
    ASSERT_EQ(d.imgList->count(), 4);
    EXPECT_EQ(d.imgList->item(0)->text(), "Grandma");
    EXPECT_EQ(d.imgList->item(3)->text(), "Old Album");
    EXPECT_FALSE(d.pctNoItems->isVisible());
    EXPECT_FALSE(d.cmdOK->isEnabled());
    d.grab().save(Shot("copy-from-project"));

    // The older page can be chosen and OK goes on; the refusal comes only with the click. The
    // dialog then stays open with an empty result, so another page can be picked.
    d.imgList->item(3)->setSelected(true);
    EXPECT_TRUE(d.cmdOK->isEnabled());
    QTest::mouseClick(d.cmdOK, Qt::LeftButton);
    ASSERT_EQ(prompt.Texts().size(), 1);
    EXPECT_TRUE(prompt.Texts()[0].startsWith("The Presentation Menu (\"Front Page\") for project \"Old Album\" needs"));
    EXPECT_TRUE(d.isVisible());
    EXPECT_TRUE(d.result().isEmpty());

    d.imgList->clearSelection();
    // Row 1 is Grandma's second page. Its result is the DVD menu folder, which shows that each row
    // keeps its own kind as well as its project.
    d.imgList->item(1)->setSelected(true);
    QTest::mouseClick(d.cmdOK, Qt::LeftButton);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), mdlRaredo::GetFolder(mdlRaredo::DvdMenuFolderKind, 2));
}

TEST_F(CopyPageDialog, NothingToListShowsItsBoxAndEscapeCancels)
{
    MakeProject(1, "Current");
    frmCopyFrontPage d(CopyModeAnotherProject);
    Open(d);
    EXPECT_TRUE(d.pctNoItems->isVisible());
    EXPECT_EQ(d.pctNoItems->text(), "no other available projects");
    EXPECT_FALSE(d.cmdOK->isEnabled());
    // The key goes to the list, where the focus may well be, and must still reach the dialog and
    // cancel it.
    QTest::keyClick(d.imgList, Qt::Key_Escape);
    EXPECT_FALSE(d.isVisible());
    EXPECT_TRUE(d.result().isEmpty());
}

TEST_F(CopyPageDialog, LibraryTemplateChosenByDoubleClick)
{
    cv::testing::WriteBytes(templates + "Evening Blue.fim", TemplateFile(Qt::darkBlue));
    cv::testing::WriteBytes(templates + "Sepia.fim", TemplateFile(QColor(112, 66, 20)));
    frmCopyFrontPage d(CopyModeTemplateLibrary);
    EXPECT_EQ(d.windowTitle(), "Copy from Template");
    Open(d);
    ASSERT_EQ(d.imgList->count(), 2);
    d.grab().save(Shot("copy-from-template"));
    QTest::mouseClick(d.cmdOK, Qt::LeftButton); // disabled: nothing happens
    EXPECT_TRUE(d.isVisible());
    // Calling the handler directly gets past the disabled button and reaches its own check for an
    // empty choice.
    d.cmdOK_Click(); // OK with nothing chosen
    EXPECT_EQ(prompt.Texts(), QStringList {"No template selected."});
    const QRect second = d.imgList->visualItemRect(d.imgList->item(1));
    // A double click: the first press chooses the row.
    QTest::mouseClick(d.imgList->viewport(), Qt::LeftButton, Qt::NoModifier, second.center());
    QTest::mouseDClick(d.imgList->viewport(), Qt::LeftButton, Qt::NoModifier, second.center());
    EXPECT_FALSE(d.isVisible());
    // In this mode the result is the path of a file, where copying from a project gives a folder.
    EXPECT_EQ(d.result(), templates + "Sepia.fim");
}

TEST_F(CopyPageDialog, SaveAsTemplateCleansTheNameAndAsksBeforeReplacing)
{
    cv::testing::WriteBytes(templates + "Our Menu.fim", TemplateFile(Qt::darkGreen));
    frmCopyFrontPage d(CopyModeSaveTemplate);
    EXPECT_EQ(d.windowTitle(), "Save as Template");
    EXPECT_EQ(d.cmdOK->text(), "&Save");
    Open(d);
    EXPECT_TRUE(d.txtTitle->isVisible());
    EXPECT_TRUE(d.lblTitleTitle->isVisible());
    EXPECT_FALSE(d.cmdOK->isEnabled());
    // Nothing usable remains of these characters, so OK stays off although the box is not empty.
    QTest::keyClicks(d.txtTitle, "***");
    EXPECT_FALSE(d.cmdOK->isEnabled());
    d.txtTitle->clear();
    // The "!" is dropped when the name is accepted, which turns it into "Our Menu" and makes it
    // meet the existing file.
    QTest::keyClicks(d.txtTitle, "Our Menu!");
    EXPECT_TRUE(d.cmdOK->isEnabled());
    d.grab().save(Shot("save-as-template"));

    // Return in the name box acts as OK. After No the dialog stays open with the cleaned name in
    // the box, ready to be changed.
    prompt.QueueAnswer(cv::PromptAnswer::No);
    QTest::keyClick(d.txtTitle, Qt::Key_Return);
    ASSERT_EQ(prompt.Requests().size(), 1);
    EXPECT_EQ(prompt.Requests()[0].text, "Template \"Our Menu\" already exists.\r\n\r\nOverwrite?");
    EXPECT_EQ(prompt.Requests()[0].title, "Overwrite?");
    EXPECT_EQ(d.txtTitle->text(), "Our Menu");
    EXPECT_TRUE(d.isVisible());

    // The earlier No is not remembered: the same name asks again, and only Yes closes the dialog
    // with the path.
    prompt.QueueAnswer(cv::PromptAnswer::Yes);
    QTest::mouseClick(d.cmdOK, Qt::LeftButton);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), templates + "Our Menu.fim");
}

TEST_F(CopyPageDialog, SaveAsTemplateClickOnATemplateTakesItsName)
{
    cv::testing::WriteBytes(templates + "Garden Green.fim", TemplateFile(Qt::darkGreen));
    frmCopyFrontPage d(CopyModeSaveTemplate);
    Open(d);
    ASSERT_EQ(d.imgList->count(), 1);
    const QRect first = d.imgList->visualItemRect(d.imgList->item(0));
    QTest::mouseClick(d.imgList->viewport(), Qt::LeftButton, Qt::NoModifier, first.center());
    // The name arrives without its ".fim" ending, just as a user would type it.
    EXPECT_EQ(d.txtTitle->text(), "Garden Green");
    EXPECT_TRUE(d.cmdOK->isEnabled());
    QTest::mouseClick(d.cmdCancel, Qt::LeftButton);
    EXPECT_TRUE(d.result().isEmpty());
    // Taking the name of an existing template asks nothing by itself; the question belongs to OK,
    // which was not pressed here.
    EXPECT_TRUE(prompt.Requests().isEmpty());
}
