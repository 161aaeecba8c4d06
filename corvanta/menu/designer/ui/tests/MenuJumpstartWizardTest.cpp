// The jump-start wizard offscreen on a fake clock: the template and picture
// lists, the pages' checks, the buttons offered after an import or from the
// designer, the build and the ways out.
#include "FakeClock.h"
#include "FakePrompt.h"
#include "ProjectState.h"
#include "TestEnvironment.h"
#include "TestHelpers.h"
#include "ThumbnailList.h"
#include "frmMenuJumpstart.h"
#include "mdlFileFormat.h"
#include "mdlRaredoFolders.h"
#include "mdlSettings.h"
#include "SettingsStore.h"

#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace cv::menu;
using namespace mdlFileFormat;

namespace {

// Creates the folder as well, so the path returned can be saved to at once.
QString Shot(const QString& name)
{
    const QString folder = QDir::tempPath() + QStringLiteral("/corvanta-screenshots/");
    QDir().mkpath(folder);
    return folder + QStringLiteral("menu-jumpstart-") + name + QStringLiteral(".png");
}

// A failed ASSERT leaves only this helper, not its caller, so the failure is recorded while the
// test goes on. ASSERT also requires the helper to return void.
void Picture(const QString& path, QColor colour, QSize size = QSize(180, 135))
{
    QDir().mkpath(QFileInfo(path).path());
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    ASSERT_TRUE(image.save(path));
}

// The opening is made in a statement of its own because C++ does not fix the order in which the
// two operands of + are evaluated, and BeginObject has to run before EndObject. The inner text is
// an argument, so nested sections are already built by then.
QString Section(const QString& name, const QString& inner)
{
    const QString open = BeginObject(name);
    return open + inner + EndObject(name);
}

// Builds a project in a temporary folder with one usable template, and replaces the clock, the
// prompts and the error reports by fakes. The wizard fills its lists on a timer, so a test moves
// the fake clock to let a page finish loading. Answers are queued before the click that asks for
// them, since the click handler waits for the answer.
class MenuJumpstartWizard : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedState = ProjectState;
        ProjectState = ProjectStateRecord();
        ProjectState.ProjectsFolder = cv::testing::MakeTempDir(QStringLiteral("projects")) + QLatin1Char('/');
        ProjectState.ProjectNumber = 1;
        cv::SetSettingsStore(std::make_shared<cv::MemorySettingsStore>());
        ProjectState.ProjectTitle = QStringLiteral("Our Family");
        ProjectState.ProjectAuthor = QStringLiteral("Ann");
        files = mdlRaredo::GetFolder(mdlRaredo::FilesFolderKind, CurrentProject);
        QDir().mkpath(files);
        jumpStarts = mdlRaredo::GetFolder(mdlRaredo::JumpStartsFolderKind, CurrentProject);
        // Cleared first, so that the templates made below are the only ones the wizard can find.
        QDir(jumpStarts).removeRecursively();
        const QString t = jumpStarts + "Simple/";
        QDir().mkpath(t);
        Picture(t + "FrontPageThumb.jpg", Qt::darkBlue);
        ResetDepth();
        // The page has a title placeholder, which the build must replace, and one sample button.
        // The button's text field is 1, the zorder of the text object marked as part of a button,
        // and buttonToCopy is 0, the zorder of the button itself.
        QString page = Section("Text Object", FieldLine("zorder", "0") + Section("Text", FieldLine("text", "#ShortTitle#")));
        page += Section("Text Object",
            FieldLine("zorder", "1") + FieldLine("part of button", "True") + Section("Text", FieldLine("text", "Pictures")));
        page += Section("Button", FieldLine("zorder", "0") + FieldLine("picture", "-1") + FieldLine("shape", "-1")
                + FieldLine("text", "1"));
        // The have3 field holds twelve numbers, four for each of three buttons. Only the second of
        // each four changes, going 1, 30, 60.
        page += Section("JumpstartSettings",
            FieldLine("buttonToCopy", "0")
                + Section("PictureBoundary",
                    FieldLine("left", "10") + FieldLine("top", "10") + FieldLine("width", "100") + FieldLine("height", "80"))
                + Section("ButtonPositions",
                    FieldLine("have3", "1|1|50|20|1|30|50|20|1|60|50|20")));
        ResetDepth();
        ASSERT_TRUE(SaveFile(t + "Image.knvl", page));
        // A folder without a thumbnail must not be offered; ChooseTemplate checks this by
        // expecting a single entry.
        QDir().mkpath(jumpStarts + "No thumbnail");
        // Temp is removed and not made again, so a test that finds a page there knows that the
        // build created both.
        temp = mdlRaredo::GetFolder(mdlRaredo::TempFolderKind, CurrentProject);
        QDir(temp).removeRecursively();
    }
    void TearDown() override
    {
        QDir(jumpStarts).removeRecursively();
        ProjectState = savedState;
        cv::SetSettingsStore(nullptr);
    }
    // Shows the wizard and checks the first page while it is still loading, with Next disabled.
    // Moving the clock by 10 then lets the template list fill, so ChooseTemplate may only be
    // called after this.
    void Open(frmMenuJumpstart& w)
    {
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        EXPECT_EQ(w.WizardStep, 1);
        EXPECT_FALSE(w.cmdNext->isEnabled());
        EXPECT_TRUE(w.pctLoading->isVisible());
        clock.Advance(10);
    }
    void ChooseTemplate(frmMenuJumpstart& w)
    {
        // Of the two template folders only Simple counts. Selecting it is what enables Next.
        ASSERT_EQ(w.imgList->count(), 1);
        w.imgList->item(0)->setSelected(true);
        EXPECT_TRUE(w.cmdNext->isEnabled());
    }

    ProjectStateRecord savedState;
    QString files, jumpStarts, temp;
    // The fakes are members, so they are in place before SetUp runs and outlast the windows that
    // the tests create.
    cv::FakeClock clock;
    cv::FakePrompt prompt;
    cv::testing::ReportCapture reports;
};

} // namespace

// Default arguments stand for a start from the designer. Nothing was imported and the files folder
// is empty, so this covers the shortest way through: no picture, no buttons, and a window that
// closes as soon as the menu is built.
TEST_F(MenuJumpstartWizard, FromTheDesignerNoPicturesNoButtonsBuildsAndCloses)
{
    JumpstartArguments args;
    frmMenuJumpstart w(args);
    Open(w);
    EXPECT_FALSE(w.pctLoading->isVisible());
    EXPECT_EQ(w.imgList->item(0)->text(), "Simple");
    w.grab().save(Shot("templates"));
    ChooseTemplate(w);
    w.cmdNext_Click();
    EXPECT_EQ(w.WizardStep, 2);
    // The title is the project's own, and the credits are the author "Ann" put after "Compiled
    // by".
    EXPECT_EQ(w.txtTitle->text(), "Our Family");
    EXPECT_EQ(w.txtCredits->text(), "Compiled by Ann");
    w.cmdNext_Click();
    EXPECT_EQ(w.WizardStep, 3);
    EXPECT_FALSE(w.cmdNext->isEnabled());
    // The picture page loads on the timer too, and Next stays disabled until it is done. With no
    // pictures found the notice appears and Next is enabled, as a menu may go without one.
    clock.Advance(10);
    EXPECT_TRUE(w.pctNoPictures->isVisible());
    EXPECT_TRUE(w.cmdNext->isEnabled());
    w.cmdNext_Click();
    EXPECT_EQ(w.WizardStep, 4);
    EXPECT_EQ(w.cmdNext->text(), "&Finish");
    // From the designer: no family file, no link, the whole project.
    EXPECT_FALSE(w.chkFTMFile->isVisible());
    EXPECT_FALSE(w.chkInstallFTM->isVisible());
    EXPECT_EQ(w.chkScrapbook->text(), "Browse Entire Project");
    w.grab().save(Shot("buttons-from-designer"));

    // No must leave the wizard on page 4 with nothing built; the same click answered Yes then
    // builds the menu.
    prompt.QueueAnswer(cv::PromptAnswer::No);
    w.cmdNext_Click();
    EXPECT_EQ(prompt.Texts(), QStringList {"You haven't selected any buttons for your menu.  Are you sure?"});
    EXPECT_EQ(w.WizardStep, 4);
    prompt.QueueAnswer(cv::PromptAnswer::Yes);
    w.cmdNext_Click();
    // From the designer the wizard closes right after the build, without stopping at the finished
    // page that an import leads to.
    EXPECT_EQ(w.JumpstartBuilt, 1);
    EXPECT_FALSE(w.isVisible());
    const QString page = LoadFile(temp + "Image.knvl");
    EXPECT_TRUE(page.contains("text &{Our Family}&"));
    // The template's sample button must be gone, as none was ticked. The line end in the searched
    // text keeps it from matching longer names such as ButtonPositions.
    EXPECT_FALSE(page.contains("!~{Button\r\n"));
}

// Starts as after an import, so page 4 offers the family file, the program's link and the
// scrapbook. Two rejected entries come first, then a valid build, and the finished page has to
// hand over to the designer.
TEST_F(MenuJumpstartWizard, PlaceholdersFailAndAfterAnImportTheFamilyButtonsAreOffered)
{
    JumpstartArguments args;
    args.afterImport = true;
    args.sourceProgram = "FTM";
    // Both paths are relative to the project's files folder, where the file and the folder are
    // then really made.
    args.dataFile = "FILES00000002/tree.ftw";
    args.scrapbookFolder = "FILES00000003";
    cv::testing::WriteBytes(files + args.dataFile, "tree");
    QDir().mkpath(files + args.scrapbookFolder);
    Picture(files + "FILES00000003/grandma.jpg", Qt::darkGreen, QSize(400, 300));
    mdlSettings::SaveStringSetting(JumpstartSoftwareSettingKey("FTM"), "https://tree.example.org");

    frmMenuJumpstart w(args);
    bool designerOpened = false;
    // Replaces the opening of the designer by a flag, so the test can tell that it was asked for
    // without a second window.
    w.openDesignerOnTemp = [&] { designerOpened = true; };
    Open(w);
    ChooseTemplate(w);
    w.cmdNext_Click();
    w.cmdNext_Click();
    clock.Advance(10);
    // Only grandma.jpg is listed; tree.ftw lies among the same files but is no picture.
    ASSERT_EQ(w.imgListPic->count(), 1);
    EXPECT_FALSE(w.pctNoPictures->isVisible());
    w.imgListPic->item(0)->setSelected(true);
    w.grab().save(Shot("picture"));
    w.cmdNext_Click();
    ASSERT_EQ(w.WizardStep, 4);
    EXPECT_TRUE(w.chkFTMFile->isVisible());
    EXPECT_EQ(w.chkFTMFile->text(), "Launch Raredo Tree Maker file");
    EXPECT_TRUE(w.chkInstallFTM->isVisible());
    EXPECT_EQ(w.chkInstallFTM->text(), "Get Raredo Tree Maker");
    EXPECT_EQ(w.chkScrapbook->text(), "View Scrapbook");

    // The untouched placeholders fail when ticked.
    w.chkEmail->setChecked(true);
    EXPECT_TRUE(w.txtEmail->isEnabled());
    w.txtEmail->setText("type e-mail address here");
    w.cmdNext_Click();
    // The prompt texts add up over the test, so the e-mail message is at 0 and the web message at
    // 1. If a prompt is missing, value gives an empty string and the check fails without reading
    // past the end.
    EXPECT_EQ(prompt.Texts().value(0), "Please enter a valid e-mail address.");
    // Cleared so that the next message can only come from the web address.
    w.chkEmail->setChecked(false);
    w.chkWeb->setChecked(true);
    w.txtWeb->setText("type web site here");
    w.cmdNext_Click();
    EXPECT_EQ(prompt.Texts().value(1), "Please enter a valid web address.");
    EXPECT_EQ(w.WizardStep, 4);
    w.chkWeb->setChecked(false);

    w.chkFTMFile->setChecked(true);
    w.chkScrapbook->setChecked(true);
    w.chkEmail->setChecked(true);
    // The spaces on both sides must be trimmed, as the page is searched below for the bare address
    // between its delimiters.
    w.txtEmail->setText("  ann@example.org ");
    w.grab().save(Shot("buttons-after-import"));
    w.cmdNext_Click();
    ASSERT_EQ(w.WizardStep, 5);
    EXPECT_EQ(w.Label8->text(), "Finished!");
    // Once the menu is built there is nothing left to cancel, so Next is the button that leads on.
    EXPECT_FALSE(w.cmdCancel->isEnabled());
    EXPECT_TRUE(w.cmdNext->isEnabled());
    w.grab().save(Shot("finished"));
    const QString page = LoadFile(temp + "Image.knvl");
    EXPECT_TRUE(page.contains("function info &{FILES00000002/tree.ftw}&"));
    EXPECT_TRUE(reports.reports.empty());
    EXPECT_TRUE(page.contains("function info &{FILES00000003}&"));
    EXPECT_TRUE(page.contains("function info &{ann@example.org}&"));
    // The chosen picture must be put in Temp beside the page.
    EXPECT_TRUE(QFile::exists(temp + "picture0.jpg"));

    // Esc on the finished page asks too.
    prompt.QueueAnswer(cv::PromptAnswer::No);
    // Cancel is disabled on this page, but the key still reaches the window; the answer No keeps
    // it open.
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_TRUE(w.isVisible());
    w.cmdNext_Click();
    EXPECT_EQ(w.JumpstartBuilt, 1);
    EXPECT_TRUE(designerOpened);
    EXPECT_TRUE(prompt.Texts().last().startsWith("Here you can add to, rearrange, or otherwise change your menu."));
}

// Covers two ways of ending without a menu: the user cancels on the first page, or the build
// fails. In both JumpstartBuilt stays 0, which is how a caller can tell them from a finished menu.
TEST_F(MenuJumpstartWizard, CancelOnTheFirstPageAndATemplateWithoutPageStaysOnWorking)
{
    {
        JumpstartArguments args;
        frmMenuJumpstart w(args);
        Open(w);
        prompt.QueueAnswer(cv::PromptAnswer::Yes);
        w.cmdCancel_Click();
        EXPECT_EQ(prompt.Texts(), QStringList {"Are you sure you want to cancel your menu jump start?"});
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(w.JumpstartBuilt, 0);
    }
    // The thumbnail stays, so the template is still listed and can be chosen; the build then finds
    // no page to read.
    QFile::remove(jumpStarts + "Simple/Image.knvl");
    QDir().mkpath(temp);
    // A marker to show that a failed build leaves the earlier content of Temp alone.
    cv::testing::WriteBytes(temp + "keep.txt", "x");
    JumpstartArguments args;
    frmMenuJumpstart w(args);
    Open(w);
    ChooseTemplate(w);
    w.cmdNext_Click();
    w.cmdNext_Click();
    clock.Advance(10);
    w.cmdNext_Click();
    // One ticked button avoids the question about having none, for which no answer is queued.
    w.chkSearch->setChecked(true);
    w.cmdNext_Click();
    // After the failure the wizard stays on its last page, still reading "Working...", with Next
    // disabled. Back and Cancel are enabled, so the user can choose another template or leave.
    EXPECT_EQ(w.WizardStep, 5);
    EXPECT_EQ(w.Label8->text(), "Working...");
    EXPECT_FALSE(w.cmdNext->isEnabled());
    EXPECT_TRUE(w.cmdBack->isEnabled());
    EXPECT_TRUE(w.cmdCancel->isEnabled());
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.JumpstartBuilt, 0);
    EXPECT_TRUE(QFile::exists(temp + "keep.txt"));
    // The failure is reported once, under the name of the build procedure. The count is asserted
    // first because the next line reads element 0.
    ASSERT_EQ(reports.reports.size(), 1);
    EXPECT_EQ(reports.reports[0].procedure, "JumpstartTheMenu");
}
