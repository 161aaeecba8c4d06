/*
 * Checks that a page can be packed into a template file and unpacked again, and that the menu
 * commands built on this replace the open page or leave it alone. Exports take the page's data and
 * a thumbnail of the painter's bitmap; imports unpack into the temp folder, from which a copy
 * command then opens the page. The command tests start with a page that has one picture in slot 7,
 * and give every other page another slot, so the loaded slot tells which page is open. Choosers,
 * prompts and the host are scripted, and a choice with no answer set counts as a cancel.
 */
#include "PageFixture.h"

#include "FakeFileChooser.h"
#include "PageCopyCommands.h"
#include "PageTemplates.h"
#include "mdlFileFormat.h"

#include <QFile>

using namespace cv::menu;

namespace {

// A painter whose page bitmap the test sets.
class StillPainter final : public PagePainter {
public:
    cv::ImageControl bitmap;
    // Painting does nothing, so the bitmap stays as the fixture filled it, whatever the code under
    // test asks for.
    void StartPainting() override { }
    void PaintFrontPage(bool, const QString&) override { }
    void CreateButtonAlpha() override { }
    const cv::ImageControl& PageBitmap() const override { return bitmap; }
    bool GridShown() const override { return false; }
    bool GuideShown() const override { return false; }
    bool ButtonsHidden() const override { return false; }
    void SetButtonsHidden(bool) override { }
    void SetPaintingForSave(bool) override { }
};

class Templates : public PageFixture {
protected:
    // The templates object takes its thumbnail from this bitmap, so 720 by 480 decides the 180 by
    // 120 expected below.
    void SetUp() override
    {
        PageFixture::SetUp();
        painter.bitmap.CreateImage(720, 480, 32);
        painter.bitmap.FillImage(cv::MakeRgbLong(30, 60, 90));
        templates = std::make_unique<PageTemplates>(*page, *host, painter);
    }
    QString Temp() const { return Folder(mdlRaredo::TempFolderKind); }

    StillPainter painter;
    std::unique_ptr<PageTemplates> templates;
};

// The tighter side sets the scale, and small pages are not enlarged. For 720 by 576 the height
// rules: 135/576 is 0.234, and 720 times that is 168.75, rounded to 169. For 100 by 400 the width
// becomes 33.75, rounded to 34, while 100 by 50 already fits and stays.
TEST_F(Templates, ThumbnailFitsInto180By135)
{
    struct Case {
        int w, h, tw, th;
    } cases[] = {{720, 480, 180, 120}, {720, 576, 169, 135}, {100, 50, 100, 50}, {100, 400, 34, 135}};
    for (const Case& c : cases)
        EXPECT_EQ(PageTemplates::ThumbnailSize(c.w, c.h), QSize(c.tw, c.th)) << c.w << "x" << c.h;
    const QString file = Working() + "thumb.jpg";
    ASSERT_TRUE(templates->SaveFrontPageThumbnail(file));
    cv::ImageControl back;
    ASSERT_EQ(back.LoadImageFile(file, 24), 0);
    EXPECT_EQ(QSize(back.ImageWidth(), back.ImageHeight()), QSize(180, 120));
}

TEST_F(Templates, ExportThenImportGivesTheSamePageAndFiles)
{
    // Without an image fill the writer lists background.jpg as stale, and the round trip could not
    // show that the file travels with the page.
    page->BackgroundFill.fillType = FillImage;
    cv::testing::WriteBytes(Working() + "background.jpg", "not really a picture");
    cv::testing::WriteBytes(Working() + "Welcome.wav", QByteArray());
    cv::testing::WriteBytes(Working() + "FrontPageThumb.jpg", "stale thumbnail");
    const QString pack = Folder(mdlRaredo::FilesFolderKind) + "Page.fim";
    ASSERT_TRUE(templates->SaveToTemplate(pack));
    const QByteArray bytes = cv::testing::ReadBytes(pack);
    // The thumbnail has to be the first entry of the pack.
    EXPECT_TRUE(bytes.startsWith("~@~0000000063~!~FrontPageThumb.jpg~!~0000000064~!~"));
    // The test writes no Image.knvl itself. These are the bytes that the export put into the
    // working folder, and the import has to give them back unchanged.
    const QByteArray text = cv::testing::ReadBytes(Working() + "Image.knvl");

    ASSERT_TRUE(templates->ImportTemplate(pack));
    EXPECT_EQ(cv::testing::ReadBytes(Temp() + "Image.knvl"), text);
    EXPECT_EQ(cv::testing::ReadBytes(Temp() + "background.jpg"), "not really a picture");
    // The page's own thumbnail, not the working folder's stale one.
    EXPECT_NE(cv::testing::ReadBytes(Temp() + "FrontPageThumb.jpg"), "stale thumbnail");
    // A length-0 entry unpacks to one line break.
    EXPECT_EQ(cv::testing::ReadBytes(Temp() + "Welcome.wav"), "\r\n");
}

TEST_F(Templates, AFileThatIsNoTemplateLeavesEverything)
{
    QDir().mkpath(Temp());
    cv::testing::WriteBytes(Temp() + "Image.knvl", "the page that was there");
    const QString dir = Folder(mdlRaredo::FilesFolderKind);
    // The files fail in different ways: too short with no marker at all, the right marker with
    // letters where the digits belong, and a readable header whose entry name leads out of the
    // target folder. The fourth name in the loop below doesn't exist.
    cv::testing::WriteBytes(dir + "short.fim", QByteArray(30, 'x'));
    cv::testing::WriteBytes(dir + "other.fim", "~@~xxxxxxxxxx~!~something else entirely, and longer than thirty bytes");
    cv::testing::WriteBytes(dir + "escape.fim", mdlFileFormat::PackEntryHeader("../evil", 56, 1) + "x");
    for (const char* name : {"short.fim", "other.fim", "escape.fim", "missing.fim"})
        EXPECT_FALSE(templates->ImportTemplate(dir + name)) << name;
    // A refused import must not have emptied or overwritten the temp folder on its way to the
    // failure.
    EXPECT_EQ(cv::testing::ReadBytes(Temp() + "Image.knvl"), "the page that was there");
    // Taking off five characters gives the parent folder, where "../evil" would land. That holds
    // only while the temp folder's own name has four letters before the slash.
    EXPECT_FALSE(QFile::exists(Folder(mdlRaredo::TempFolderKind).chopped(5) + "evil"));
}

// A page folder with one picture object in slot n.
QByteArray OnePicturePage(int n)
{
    // The slot goes into the zorder field, and opening the page loads the picture into that slot.
    return QStringLiteral("!~{Form\r\n\twidth &{408}&\r\n\theight &{308}&\r\nForm}~!\r\n"
                          "!~{Picture\r\n\tzorder &{%1}&\r\nPicture}~!\r\n")
        .arg(n)
        .toUtf8();
}

class CopyCommands : public Templates {
protected:
    // The page is opened through the real opener, so the commands start from a loaded page. The
    // calls this caused are then cleared, and a test sees only those of its own commands.
    void SetUp() override
    {
        Templates::SetUp();
        commands = std::make_unique<PageCopyCommands>(*page, *host, painter, *opener);
        WritePage(FrontPg(), OnePicturePage(7));
        ASSERT_TRUE(opener->OpenPage(QString(), true));
        ASSERT_TRUE(page->IsLoaded(ItemPicture, 7));
        host->calls.clear();
    }
    std::unique_ptr<PageCopyCommands> commands;
    cv::FakeFileChooser chooser;
};

TEST_F(CopyCommands, CopyInCommandsReplaceThePageOrLeaveItOnCancel)
{
    // Slot 4 sets this page apart from the open one with slot 7, so the two checks below show both
    // that the new page came in and that the old one went.
    WritePage(Folder(mdlRaredo::DvdMenuFolderKind), OnePicturePage(4));
    commands->mnuThisProjectsDVDMenu_Click();
    EXPECT_TRUE(page->IsLoaded(ItemPicture, 4));
    EXPECT_FALSE(page->IsLoaded(ItemPicture, 7));
    EXPECT_FALSE(page->CopyingPage);
    EXPECT_EQ(host->CallsStartingWith("ShowWait Copying Image...").size(), 1);
    // The open takes its first undo point; the copy leaves the page changed.
    EXPECT_EQ(host->CallsStartingWith("EnableSaveButton").last(), "EnableSaveButton 1 1");

    // Cancelled choices change nothing.
    host->calls.clear();
    commands->mnuCopyFrontPage_Click();
    commands->mnuCopyFromTemplateLibrary_Click();
    commands->mnuCopyTemplateFromFile_Click();
    EXPECT_TRUE(page->IsLoaded(ItemPicture, 4));
    EXPECT_TRUE(host->CallsStartingWith("EnableSaveButton").isEmpty());
    // Just one of the three commands goes through the file chooser. The other two ask the host.
    EXPECT_EQ(chooser.Titles(), QStringList({"Open Template..."}));

    // A file that is no template: reported, the page stays.
    const QString bad = Folder(mdlRaredo::FilesFolderKind) + "bad.fim";
    cv::testing::WriteBytes(bad, QByteArray(30, 'x'));
    chooser.QueueAnswer(bad);
    commands->mnuCopyTemplateFromFile_Click();
    EXPECT_TRUE(page->IsLoaded(ItemPicture, 4));
    EXPECT_EQ(ReportedProcedures(), QStringList({"mnuCopyTemplateFromFile"}));

    // A template of this page, taken in from the library.
    const QString pack = Folder(mdlRaredo::FilesFolderKind) + "page.fim";
    // The pack is made while the page with slot 4 is open. The page is then replaced by one with
    // slot 9, because otherwise a library copy that did nothing would pass too.
    ASSERT_TRUE(templates->SaveToTemplate(pack));
    WritePage(FrontPg(), OnePicturePage(9));
    commands->mnuThisProjectsFrontPage_Click();
    ASSERT_TRUE(page->IsLoaded(ItemPicture, 9));
    host->templateChosen = pack;
    commands->mnuCopyFromTemplateLibrary_Click();
    EXPECT_TRUE(page->IsLoaded(ItemPicture, 4));
    EXPECT_FALSE(page->IsLoaded(ItemPicture, 9));
}

// "Start over with Jump Start Template": a menu the wizard built into Temp
// replaces the page; a wizard left without a menu keeps the page.
TEST_F(CopyCommands, StartingOverFromAJumpStartReplacesThePageOrKeepsIt)
{
    // A page lies in the temp folder from the start, even for the run in which the wizard builds
    // nothing. What the wizard reports has to decide, not whether a page can be found there.
    WritePage(Folder(mdlRaredo::TempFolderKind), OnePicturePage(3));
    host->jumpstartBuilt = 0;
    commands->mnuJumpstart_Click();
    EXPECT_TRUE(page->IsLoaded(ItemPicture, 7));
    EXPECT_FALSE(page->IsLoaded(ItemPicture, 3));

    host->jumpstartBuilt = 1;
    commands->mnuJumpstart_Click();
    EXPECT_TRUE(page->IsLoaded(ItemPicture, 3));
    EXPECT_FALSE(page->IsLoaded(ItemPicture, 7));
    EXPECT_FALSE(page->CopyingPage);
    EXPECT_EQ(host->CallsStartingWith("RunJumpstart").size(), 2);
    // The wait message appears in both runs, also in the one that keeps the page.
    EXPECT_EQ(host->CallsStartingWith("ShowWait Opening from Jump Start...").size(), 2);
}

TEST_F(CopyCommands, TemplateExportsAskBeforeReplacingAndWriteNothingOnCancel)
{
    const QString file = Folder(mdlRaredo::FilesFolderKind) + "mine.fim";
    commands->mnuSaveTemplateToFile_Click(); // cancelled at once
    EXPECT_EQ(chooser.DefaultNames(), QStringList({"FrontPage.fim"}));
    cv::testing::WriteBytes(file, "keep");
    chooser.QueueAnswer(file); // exists: No shows the chooser again, which is cancelled
    prompt.QueueAnswer(cv::PromptAnswer::No);
    commands->mnuSaveTemplateToFile_Click();
    EXPECT_EQ(cv::testing::ReadBytes(file), "keep");
    // One chooser comes from the first, cancelled command and two from the second, which asked
    // again after the No.
    EXPECT_EQ(chooser.Titles().size(), 3);
    chooser.QueueAnswer(file);
    prompt.QueueAnswer(cv::PromptAnswer::Yes);
    commands->mnuSaveTemplateToFile_Click();
    // The old content is gone after a Yes, and the file starts like any other template pack.
    EXPECT_TRUE(cv::testing::ReadBytes(file).startsWith("~@~0000000063~!~FrontPageThumb.jpg~!~0000000064~!~"));
    EXPECT_EQ(prompt.Requests().last().title, "Overwrite?");

    commands->mnuSaveToTemplateLibrary_Click(); // no name given
    const QString library = Folder(mdlRaredo::TemplatesFolderKind);
    EXPECT_FALSE(QFile::exists(library + "Garden.fim"));
    // The host returns a full path here, not just a name. Until it is set, the command has to end
    // without writing.
    host->libraryTemplateName = library + "Garden.fim";
    commands->mnuSaveToTemplateLibrary_Click();
    EXPECT_TRUE(QFile::exists(library + "Garden.fim"));
}

TEST_F(CopyCommands, ClearAsksFirstAndImageSizeKeepsADvdMenu)
{
    prompt.QueueAnswer(cv::PromptAnswer::No);
    commands->mnuClear_Click();
    EXPECT_TRUE(page->IsLoaded(ItemPicture, 7));
    // Refusing must not mark the page as changed.
    EXPECT_TRUE(host->CallsStartingWith("EnableSaveButton").isEmpty());
    prompt.QueueAnswer(cv::PromptAnswer::Yes);
    commands->mnuClear_Click();
    EXPECT_FALSE(page->IsLoaded(ItemPicture, 7));
    EXPECT_EQ(host->CallsStartingWith("EnableSaveButton"), QStringList({"EnableSaveButton 1 1"}));
    EXPECT_EQ(prompt.Requests().last().title, "Erase?");

    commands->mnuImageSize_Click();
    EXPECT_EQ(host->CallsStartingWith("ShowPageSizeDialog").size(), 1);
    page->DesignerMode = ModeDvdMenu;
    commands->mnuImageSize_Click();
    // The count stays at 1, so the second call opened no dialog. A DVD menu gets a message
    // instead, because its size is fixed.
    EXPECT_EQ(host->CallsStartingWith("ShowPageSizeDialog").size(), 1);
    EXPECT_TRUE(prompt.Requests().last().text.startsWith("You are editing your DVD menu."));
}

} // namespace
