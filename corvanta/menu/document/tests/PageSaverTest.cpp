// Saving a page into its page folder (built beside it and swapped in), an
// Image Designer picture into its item folder, the JPEG export and the check
// that a DVD menu is ready.
#include "PageFixture.h"

#include "AtomicFile.h"
#include "FakeFileChooser.h"
#include "ImageControl.h"
#include "PageSaver.h"
#include "mdlFileFormat.h"

#include <QFile>

using namespace cv::menu;

namespace {

// A painter that paints one colour per state: blue for a paint without guide
// (or with the guide left out for a save), green with the guide. It writes
// the files a real paint writes and records what each paint saw.
class ScriptedPainter final : public PagePainter {
public:
    cv::ImageControl bitmap;
    bool grid = false, guide = false, hidden = false, forSave = false;
    int width = 720, height = 480;
    QStringList calls;

    void StartPainting() override { Paint(QStringLiteral("StartPainting")); }
    // FrontPageNoButtons.jpg is written only when a folder is given and the buttons are not
    // hidden. A test that finds the file therefore knows that the saver had cleared the hidden
    // flag before it called this.
    void PaintFrontPage(bool noGrid, const QString& folder) override
    {
        Paint(QStringLiteral("PaintFrontPage %1").arg(noGrid ? 1 : 0));
        if (!folder.isEmpty() && !hidden) {
            cv::ImageControl c;
            c.SetImageHandle(bitmap.ImageHandle());
            c.SaveImageFile(folder + "FrontPageNoButtons.jpg", cv::ImgFormatJpeg, 24, 5);
        }
    }
    void CreateButtonAlpha() override
    {
        calls << QStringLiteral("CreateButtonAlpha hidden=%1").arg(hidden ? 1 : 0);
        cv::testing::WriteBytes(cv::menu::MenuPage::WorkingFolder() + "ButtonAlpha.gif", "GIF89a map");
    }
    const cv::ImageControl& PageBitmap() const override { return bitmap; }
    bool GridShown() const override { return grid; }
    bool GuideShown() const override { return guide; }
    bool ButtonsHidden() const override { return hidden; }
    void SetButtonsHidden(bool h) override { hidden = h; }
    void SetPaintingForSave(bool s) override { forSave = s; }

private:
    void Paint(const QString& what)
    {
        // The flags are logged as they stand at the moment of the call, so the list shows what the
        // saver had switched on or off before each paint as well as the order of the paints.
        calls << what + QStringLiteral(" hidden=%1 forSave=%2").arg(hidden ? 1 : 0).arg(forSave ? 1 : 0);
        bitmap.CreateImage(width, height, 32);
        // Green needs the guide on and forSave off. Once a test turns the guide on, the colour of
        // a saved picture tells which kind of paint it was taken from.
        bitmap.FillImage(guide && !forSave ? cv::MakeRgbLong(0, 200, 0) : cv::MakeRgbLong(0, 0, 200));
    }
};

// An unreadable file gives 0, which is black and far from both painter colours, so a missing
// picture can't pass a colour check.
QRgb CentreOf(const QString& file)
{
    QImage img(file);
    return img.isNull() ? 0 : img.pixel(img.width() / 2, img.height() / 2);
}

// Hidden entries and folders are listed too, so a leftover of the swap can't go unnoticed. Sorting
// by name puts capitals first, which is why Welcome.wav stands before picture0.jpg in the expected
// list.
QStringList Names(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

class Saving : public PageFixture {
protected:
    // The base set-up has to come first because the saver is built on its page and host. One paint
    // gives the bitmap its 720 by 480 size, and clearing the log afterwards leaves just the calls
    // that the saver makes.
    void SetUp() override
    {
        PageFixture::SetUp();
        painter.StartPainting();
        painter.calls.clear();
        saver = std::make_unique<PageSaver>(*page, *host, painter);
    }
    // The write fault is set through a free function and outlives the fixture object. It is
    // cleared here so that a test that stops early at an ASSERT doesn't make the writes of the
    // next test fail.
    void TearDown() override
    {
        cv::SetWriteFaultForTesting({});
        PageFixture::TearDown();
    }

    // A link button 0 whose unused picture slot 3 makes picture3.jpg stale.
    void AddLinkButton()
    {
        page->LoadControl(ItemButton, 0);
        page->FrontPageButtons[0].style = StyleLink;
        page->FrontPageButtons[0].picture = 3;
        page->FrontPageButtons[0].text = 0;
        // The button refers to text 0, so that text has to exist. A button part that isn't loaded
        // gets reported when the page is written, and the folder test expects no reports.
        page->LoadControl(ItemText, 0);
        page->PaintButtonsOrder = {0};
    }

    ScriptedPainter painter;
    std::unique_ptr<PageSaver> saver;
};

TEST_F(Saving, APageFolderHoldsWhatTheSaveWroteAndKeepsItsSubfolders)
{
    AddLinkButton();
    // Each file holds its own name as content. Five of the eight should reach the page folder:
    // picture3.jpg is stale, BackgroundMusic.wav gives way to the mp3 beside it, and notes.txt is
    // no page file.
    for (const char* name : {"picture0.jpg", "picture3.jpg", "ButtonOver0.wav", "ButtonClick0.wav", "BackgroundMusic.mp3", "BackgroundMusic.wav", "Welcome.wav", "notes.txt"})
        cv::testing::WriteBytes(Working() + name, name);
    cv::testing::WriteBytes(Working() + "FrontPageThumb.jpg", "old thumbnail");
    WritePage(FrontPg(), "old page");
    // This file is already in the page folder, so it would survive if the save merely copied new
    // files over the old ones.
    cv::testing::WriteBytes(FrontPg() + "picture3.jpg", "from an earlier save");
    QDir().mkpath(FrontPg() + "Extra");
    cv::testing::WriteBytes(FrontPg() + "Extra/kept.txt", "kept");

    ASSERT_TRUE(saver->SaveFrontPage());
    EXPECT_EQ(Names(FrontPg()),
        QStringList({"BackgroundMusic.mp3", "ButtonAlpha.gif", "ButtonClick0.wav", "ButtonOver0.wav", "Extra", "FrontPage.jpg",
            "FrontPageNoButtons.jpg", "FrontPageThumb.jpg", "Image.knvl", "Welcome.wav", "picture0.jpg"}));
    EXPECT_EQ(cv::testing::ReadBytes(FrontPg() + "Extra/kept.txt"), "kept");
    EXPECT_EQ(cv::testing::ReadBytes(FrontPg() + "Image.knvl"), cv::testing::ReadBytes(Working() + "Image.knvl"));
    QImage thumb(FrontPg() + "FrontPageThumb.jpg");
    // 720 by 480 scaled by a quarter. The old thumbnail's text is no picture and would give an
    // empty size, so this also proves that the file was replaced.
    EXPECT_EQ(thumb.size(), QSize(180, 120));
    // Nothing of the swap is left beside the page folder.
    EXPECT_EQ(Names(Folder(mdlRaredo::CurrentProjectFolderKind)).filter(QStringLiteral("FrontPg")), QStringList({"FrontPg"}));
    EXPECT_EQ(host->CallsStartingWith("EnableSaveButton"), QStringList({"EnableSaveButton 0 1"}));
    EXPECT_EQ(host->CallsStartingWith("PagePreviewsChanged").size(), 1);
    EXPECT_TRUE(reports.reports.empty());
}

TEST_F(Saving, HiddenButtonsAreStillPaintedIntoTheSave)
{
    AddLinkButton();
    WritePage(FrontPg(), "old page");
    // The saver has to show the buttons for the length of the save and then put this setting back.
    painter.hidden = true;
    ASSERT_TRUE(saver->SaveFrontPage());
    EXPECT_TRUE(QFile::exists(FrontPg() + "FrontPageNoButtons.jpg"));
    // The first three calls run with the buttons shown, the front page being painted without the
    // grid. The fourth comes after both flags are restored, so the bitmap again matches what the
    // user had on screen.
    EXPECT_EQ(painter.calls,
        QStringList({"StartPainting hidden=0 forSave=1", "CreateButtonAlpha hidden=0", "PaintFrontPage 1 hidden=0 forSave=1",
            "StartPainting hidden=1 forSave=0"}));
    EXPECT_TRUE(painter.hidden);
}

TEST_F(Saving, AFailedSaveKeepsTheOldPageFolderWhole)
{
    WritePage(FrontPg(), "old page");
    cv::testing::WriteBytes(FrontPg() + "FrontPage.jpg", "old picture");
    cv::testing::WriteBytes(Working() + "picture0.jpg", "new picture");
    // The slash in the pattern keeps the fault to FrontPage.jpg itself. FrontPageNoButtons.jpg
    // doesn't match, and the folder in which the new page is being built doesn't matter.
    cv::SetWriteFaultForTesting([](const QString& path) { return path.endsWith("/FrontPage.jpg"); });
    EXPECT_FALSE(saver->SaveFrontPage());
    // Neither picture0.jpg nor a new thumbnail has arrived. Files written before the fault must
    // not reach the page folder one by one.
    EXPECT_EQ(Names(FrontPg()), QStringList({"FrontPage.jpg", "Image.knvl"}));
    EXPECT_EQ(cv::testing::ReadBytes(FrontPg() + "FrontPage.jpg"), "old picture");
    EXPECT_EQ(cv::testing::ReadBytes(FrontPg() + "Image.knvl"), "old page");
    EXPECT_EQ(Names(Folder(mdlRaredo::CurrentProjectFolderKind)).filter(QStringLiteral("FrontPg")), QStringList({"FrontPg"}));
    EXPECT_EQ(ReportedProcedures(), QStringList({"SaveFrontPage"}));
    // The page is still unsaved.
    EXPECT_EQ(host->CallsStartingWith("EnableSaveButton"), QStringList({"EnableSaveButton 0 1", "EnableSaveButton 1 0"}));
    // The busy pointer has to be switched off on the failure path as well.
    EXPECT_EQ(host->CallsStartingWith("SetBusyPointer"), QStringList({"SetBusyPointer 1", "SetBusyPointer 0"}));

    // A missing page folder is reported too.
    cv::SetWriteFaultForTesting({});
    // The test never made a DVD menu folder, so changing the mode leaves the save without a
    // target. The fault is lifted first so that it can't be the cause of this failure. Reports add
    // up, hence two entries.
    page->DesignerMode = ModeDvdMenu;
    EXPECT_FALSE(saver->SaveFrontPage());
    EXPECT_EQ(ReportedProcedures(), QStringList({"SaveFrontPage", "SaveFrontPage"}));
}

TEST_F(Saving, ADiscLabelThumbnailShowsTheGuideItsPageImagesDoNot)
{
    page->DesignerMode = ModeDiscLabel;
    const QString folder = Folder(mdlRaredo::DiscLabelFolderKind);
    QDir().mkpath(folder);
    painter.guide = true;
    ASSERT_TRUE(saver->SaveFrontPage());
    const QRgb blue = qRgb(0, 0, 200), green = qRgb(0, 200, 0);
    // JPEG is lossy, so the three channel differences may add up to 11. Blue and green differ by
    // 400 here and can't be confused.
    auto near = [](QRgb a, QRgb b) { return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b)) < 12; };
    EXPECT_TRUE(near(CentreOf(folder + "FrontPage.jpg"), blue));
    // Green shows that the thumbnail comes from a paint with forSave off, while the page image
    // above was painted with it on.
    EXPECT_TRUE(near(CentreOf(folder + "FrontPageThumb.jpg"), green));
}

TEST_F(Saving, ImageDesignerPicturesTakeTheNextFreeNameAndOneItemRecord)
{
    page->DesignerMode = ModeImageDesigner;
    const QString folder = Folder(mdlRaredo::FilesFolderKind) + "FILES00000001";
    QDir().mkpath(folder);
    page->ImageDesignerFolder = folder;
    // Numbers 0 and 1 are in use, so the first save has to settle on 2.
    for (const char* name : {"/Image Designer 0.jpg", "/Image Designer 1.jpg"})
        cv::testing::WriteBytes(folder + name, "taken");
    // The record file starts empty, so each filename field counted later was added by a save.
    cv::testing::WriteBytes(folder + "/Items.knvl", "");

    ASSERT_TRUE(saver->SaveFrontPage());
    EXPECT_EQ(page->ImageDesignerFile, "Image Designer 2.jpg");
    EXPECT_EQ(saver->ImageTitle, "Image Designer 2");
    EXPECT_TRUE(QImage(folder + "/Image Designer 2.jpg").size() == QSize(720, 480));
    // Beside the picture, the save leaves a template pack in the ImageDesigner subfolder. It is
    // named after the whole picture file with .fim added, and its first entry is the thumbnail.
    EXPECT_TRUE(cv::testing::ReadBytes(folder + "/ImageDesigner/Image Designer 2.jpg.fim").startsWith("~@~0000000063~!~FrontPageThumb.jpg"));
    const QString items = mdlFileFormat::LoadFile(folder + "/Items.knvl");
    EXPECT_EQ(items.count("filename"), 1);
    EXPECT_TRUE(items.contains("Image Designer 2.jpg"));
    EXPECT_TRUE(items.endsWith("\r\n\r\n"));
    EXPECT_EQ(host->CallsStartingWith("ItemFolderChanged"), QStringList({"ItemFolderChanged " + folder + "/"}));

    // The page now has a file name, so a second save writes to the same picture and must not add
    // another item record.
    ASSERT_TRUE(saver->SaveFrontPage());
    EXPECT_EQ(mdlFileFormat::LoadFile(folder + "/Items.knvl"), items);

    // "Save in Project As": Cancel does nothing, a title makes a new item.
    saver->mnuSaveAs_Click();
    EXPECT_EQ(page->ImageDesignerFile, "Image Designer 2.jpg");
    host->inputBoxAnswers = {"Grandma's garden"};
    saver->mnuSaveAs_Click();
    // The title goes into the item record only. The file still takes the next free number.
    EXPECT_EQ(page->ImageDesignerFile, "Image Designer 3.jpg");
    EXPECT_EQ(mdlFileFormat::LoadFile(folder + "/Items.knvl").count("filename"), 2);
    EXPECT_TRUE(mdlFileFormat::LoadFile(folder + "/Items.knvl").contains("Grandma's garden"));
    // Both prompts offer "Image Designer 2", because the cancelled first one left the title as it
    // was.
    EXPECT_EQ(host->CallsStartingWith("InputBox"),
        QStringList({"InputBox This will save this image in the same folder but under a new title. | New Title | Image Designer 2",
            "InputBox This will save this image in the same folder but under a new title. | New Title | Image Designer 2"}));

    page->ImageDesignerFolder = folder + "/missing";
    EXPECT_FALSE(saver->SaveFrontPage());
    EXPECT_EQ(ReportedProcedures(), QStringList({"SaveFrontPage"}));
}

TEST_F(Saving, ExportWritesOnlyWhenChosenAndAllowed)
{
    cv::FakeFileChooser chooser;
    const QString file = Folder(mdlRaredo::FilesFolderKind) + "menu.jpg";
    saver->mnuSaveAsJPEG_Click(); // cancelled
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_EQ(chooser.DefaultNames(), QStringList({"PresentationMenu.jpg"}));
    EXPECT_EQ(chooser.Titles(), QStringList({"Save Image As..."}));

    chooser.QueueAnswer(file);
    // The export has the size of the painter's bitmap, not that of the thumbnail.
    saver->mnuSaveAsJPEG_Click();
    EXPECT_EQ(QImage(file).size(), QSize(720, 480));

    cv::testing::WriteBytes(file, "keep me");
    prompt.QueueAnswer(cv::PromptAnswer::No);
    chooser.QueueAnswer(file);
    saver->mnuSaveAsJPEG_Click();
    // The old bytes show that answering No writes nothing, although a file had been chosen.
    EXPECT_EQ(cv::testing::ReadBytes(file), "keep me");
    ASSERT_FALSE(prompt.Requests().isEmpty());
    EXPECT_EQ(prompt.Requests().last().title, "Overwrite?");

    page->DesignerMode = ModeDvdMenu;
    // No answer is queued, so this counts as a cancel. Only the suggested name matters, which
    // follows the designer mode.
    saver->mnuSaveAsJPEG_Click();
    EXPECT_EQ(chooser.DefaultNames().last(), "DVDMenu.jpg");
}

TEST_F(Saving, TheDvdCheckNamesTheFirstProblem)
{
    page->DesignerMode = ModeDvdMenu;
    const QString movies = Folder(mdlRaredo::FilesFolderKind) + "FILES00000002/SlideShowMovies/";
    QDir().mkpath(movies);
    // A button's "FILES00000002\Trip.kss" is matched to this file: the item folder, then
    // SlideShowMovies, then the name with .DVD.mpg added.
    cv::testing::WriteBytes(movies + "Trip.kss.DVD.mpg", "mpeg");
    // Buttons from the case before are unloaded first, as a leftover one would count as another
    // movie. The new ones fill slots from 0 up, and each gets a valid movie, so only the numbers
    // can be wrong.
    auto buttons = [&](const QList<int>& numbers) {
        for (int b = 0; b < kObjectSlots; ++b)
            if (page->IsLoaded(ItemButton, b))
                page->UnloadObject(ItemButton, b);
        for (int b = 0; b < numbers.size(); ++b) {
            page->LoadControl(ItemButton, b);
            page->FrontPageButtons[b].function = FunctionDvdMovie;
            page->FrontPageButtons[b].functionInfo = "FILES00000002\\Trip.kss";
            page->FrontPageButtons[b].dvdMovieNumber = quint8(numbers[b]);
        }
    };
    const QString duplicate = "You have more than one button assigned to \"";
    // The last two cases fix the order of the checks. Both have ten buttons, but the one that uses
    // 5 twice gets the duplicate message and not the one about nine movies. A page with no buttons
    // passes.
    struct Case {
        QList<int> numbers;
        QString expected; // a part of the message; "" when ready
    } cases[] = {
        {{1, 1}, duplicate + "1\"."},
        {{2, 3}, "Starting with the number 1"},
        {{1, 2, 3}, ""},
        {{}, ""},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 0}, "You can only have up to 9 movies on each DVD."},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 5}, duplicate + "5\"."},
    };
    for (const Case& c : cases) {
        buttons(c.numbers);
        const QString message = saver->CheckDvdMenu().message;
        if (c.expected.isEmpty())
            EXPECT_TRUE(message.isEmpty()) << message.toStdString();
        else
            EXPECT_TRUE(message.contains(c.expected)) << message.toStdString();
    }

    buttons({1, 2});
    // The numbers 1 and 2 are in order, so the missing movie of button 1 is the only thing left to
    // complain about.
    page->FrontPageButtons[1].functionInfo = "FILES00000002\\Missing.kss";
    saver->mnuPrepareDVD_Click();
    EXPECT_TRUE(saver->PrepareDVDFailed);
    EXPECT_EQ(host->CallsStartingWith("SetSelectedItem"), QStringList({"SetSelectedItem 3 1 0"}));
    ASSERT_FALSE(prompt.Requests().isEmpty());
    EXPECT_EQ(prompt.Requests().last().text, "Can't find the movie for at least one of your buttons.  Fix this and try again.");
    // The movie of this button is still missing, yet the message changes, so the function is
    // checked before the file is looked up.
    page->FrontPageButtons[1].function = 0;
    EXPECT_EQ(saver->CheckDvdMenu().message,
        "At least one of your buttons doesn't have a DVD movie as its function.  Fix that and try again.");

    // The numbers needn't follow the order of the buttons. This run also has to clear the failure
    // flag left by the one before, and the single ShowPrepareDvdMenu call shows that the failed
    // run never got that far.
    buttons({2, 1});
    saver->mnuPrepareDVD_Click();
    EXPECT_FALSE(saver->PrepareDVDFailed);
    EXPECT_EQ(host->CallsStartingWith("ShowPrepareDvdMenu").size(), 1);
}

} // namespace
