// Adding, laying out and deleting objects on the canvas; new buttons and the
// parts copied for them; resizing with the handles; the arranging commands.
#include "CanvasFixture.h"

#include "CanvasEditor.h"
#include "CanvasUndo.h"
#include "FakeCanvasHost.h"
#include "FakeClock.h"
#include "FakePageHost.h"
#include "FakePrompt.h"
#include "ImageControl.h"
#include "PageCompositor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace cv::menu;
using namespace cv::menu::testing;

namespace {

// Boxes and the form size are stored in units of which 15 make one pixel, while the tests state
// pixels. A form 648 pixels wide is therefore held as 9720. Whole pixels survive the trip through
// float exactly, which lets many checks below compare whole rectangles.
constexpr float kT = 15;

// Puts a real editor and compositor on the base class's page and replaces only the surroundings,
// the window host and the message prompts, with fakes. Tests act through the editor's own
// commands, then read the page records, the files in the temporary folder and the calls the fakes
// recorded.
class Objects : public CanvasFixture {
protected:
    void SetUp() override
    {
        // Has to run first: the renderers pointer is empty until the base step fills it, and the
        // compositor below dereferences it.
        CanvasFixture::SetUp();
        // The form size is the outer one, with the frame counted on both sides. The frame adds 8
        // pixels in all, so a 640 x 480 page sits in a 648 x 488 window. Several tests depend on
        // whether a command measures from the inner or the outer size.
        page.formWidth = float((640 + 2 * kFormFramePixels) * kT);
        page.formHeight = float((480 + 2 * kFormFramePixels) * kT);
        page.BackgroundFill.fillType = FillSolid;
        compositor = std::make_unique<PageCompositor>(page, *renderers);
        // With the grid off, boxes follow the mouse to the pixel. The one test about grid steps
        // turns it on for itself.
        compositor->ShowGrid = false;
        // Both folders end in a slash because file names are simply appended to them.
        canvasHost.workingFolder = dir.path() + QLatin1Char('/');
        canvasHost.undoFolder = dir.path() + QStringLiteral("/Undo/1/");
        editor = std::make_unique<CanvasEditor>(page, *compositor, canvasHost);
    }
    QString Work(const QString& name) const { return dir.filePath(name); }
    QRectF BoxPixels(FrontPageItemType kind, int index) const
    {
        const CanvasControl& c = page.Control(kind, index);
        return QRectF(c.left / kT, c.top / kT, c.width / kT, c.height / kT);
    }
    // Writes the control's box and nothing else. Handles and button parts keep their old places
    // until SetHighlight or PositionButtonStuff runs, so tests that go on to drag or check the
    // layout call one of these next.
    void Place(FrontPageItemType kind, int index, QRectF px)
    {
        CanvasControl& c = page.Control(kind, index);
        c.left = float(px.left() * kT);
        c.top = float(px.top() * kT);
        c.width = float(px.width() * kT);
        c.height = float(px.height() * kT);
    }
    // A picture file of w x h in the temporary folder (not the working files).
    QString PictureFile(int w, int h, const char* name = "source.png")
    {
        // The separate subfolder keeps source pictures apart from the picture0.jpg style files
        // that the editor writes into the working folder.
        const QString path = dir.filePath(QStringLiteral("in/") + QLatin1String(name));
        QDir().mkpath(QFileInfo(path).path());
        // EXPECT rather than ASSERT, since gtest's fatal checks can only be used in functions that
        // return void.
        EXPECT_TRUE(Picture(w, h).save(path));
        return path;
    }
    // Adds a button the way a user would and finds its index through the selection, since the
    // click handler returns nothing. It serves for later buttons too; each one then takes its look
    // from the button last selected.
    int FirstButton()
    {
        editor->pctButton_Click();
        return page.LastSelectedButton;
    }

    // Nothing hands this to the editor, yet the editor's messages are read from it. Being declared
    // first, it exists before the editor and is destroyed after it.
    cv::FakePrompt prompt;
    FakeCanvasHost canvasHost;
    std::unique_ptr<PageCompositor> compositor;
    // Declared last so that it is destroyed first, while the compositor and the host it was built
    // on still exist.
    std::unique_ptr<CanvasEditor> editor;
};

// --- Indices -----------------------------------------------------------------------------

TEST_F(Objects, FirstObjectsTakeZeroAndADeletedZeroIsUsedAgain)
{
    // The first shape gets its code from the host. Without a code here the choice would count as
    // cancelled, and AddNewShape would still return 0, which looks just like success.
    canvasHost.shapeCodes = {3000};
    // Each kind counts for itself, so the first picture, text and shape can all be number 0.
    EXPECT_EQ(editor->AddPicture(PictureFile(40, 30)), 0);
    EXPECT_EQ(editor->AddNewText(false), 0);
    EXPECT_EQ(editor->AddNewShape(false, -1, -1), 0);
    EXPECT_EQ(editor->AddNewText(false), 1);
    // Text 1 stays loaded, so the next text shows that a new object takes the lowest free index
    // and not one past the highest.
    editor->DeleteObject(ItemText, 0);
    EXPECT_FALSE(page.IsLoaded(ItemText, 0));
    EXPECT_EQ(editor->AddNewText(false), 0);
    EXPECT_TRUE(page.IsLoaded(ItemText, 1));
}

TEST_F(Objects, EnsureValidObjectIndexAndCopiedPartIndices)
{
    // The pictures are the indices loaded before the call, and the excluded index may not be
    // returned even when it is loaded. -200 stands for no exclusion, as no object has that index.
    struct Case {
        QList<int> pictures;
        int wanted, excluded, expected;
    };
    // A wanted index that is loaded and not excluded is returned as it is. Otherwise the answer is
    // found below it: 5 falls back to 3 when only 0 and 3 exist, and an excluded 3 falls back to 0
    // although 5 is nearer. With nothing left the result is -1.
    const QList<Case> cases = {
        {{0, 3, 5}, 5, -200, 5},
        {{0, 3}, 5, -200, 3},
        {{0, 3, 5}, 3, 3, 0},
        {{}, 0, -200, -1},
        {{2}, 2, 2, -1},
    };
    for (const Case& c : cases) {
        // The page is shared by all the cases, so the pictures of the previous one have to go
        // first.
        for (int i = 0; i < kObjectSlots; ++i)
            page.UnloadObject(ItemPicture, i);
        for (int p : c.pictures)
            AddObject(ItemPicture, p, 10, 10);
        EXPECT_EQ(editor->EnsureValidObjectIndex(ItemPicture, c.wanted, c.excluded), c.expected) << c.wanted;
    }
    // The background is no indexed object, so even index 0 gives -1.
    EXPECT_EQ(editor->EnsureValidObjectIndex(ItemBackground, 0, -200), -1);

    for (int i = 0; i < kObjectSlots; ++i)
        page.UnloadObject(ItemPicture, i);
    EXPECT_EQ(editor->CopiedPartIndex(ItemPicture), 1); // an empty kind counts as highest 0
    AddObject(ItemPicture, 0, 10, 10);
    EXPECT_EQ(editor->CopiedPartIndex(ItemPicture), 1);
    AddObject(ItemPicture, 4, 10, 10);
    AddObject(ItemPicture, 7, 10, 10);
    // Copied parts go after the highest index and leave gaps alone: with 0, 4 and 7 loaded the
    // answer is 8, although 1 is free. Free objects, numbered by FreeIndex, would fill the gap.
    EXPECT_EQ(editor->CopiedPartIndex(ItemPicture), 8);
    // Beyond 263 the lowest free index is taken.
    AddObject(ItemPicture, 263, 10, 10);
    // One past the highest would be 264, outside the slots. Of the indices in use, 0, 4, 7 and
    // 263, the lowest one missing is 1.
    EXPECT_EQ(editor->CopiedPartIndex(ItemPicture), 1);
}

TEST_F(Objects, AFullKindMakesNothingAndSaysSo)
{
    for (int i = 0; i < kObjectSlots; ++i)
        AddObject(ItemText, i, 10, 10);
    // Taken after all slots are filled, so that an entry appended for a text that could not be
    // made would show up as a longer list.
    const qsizetype order = page.PaintObjectsOrder.size();
    EXPECT_EQ(editor->AddNewText(false), -1);
    EXPECT_EQ(page.PaintObjectsOrder.size(), order);
    ASSERT_EQ(prompt.Texts().size(), 1);
    // The message names the kind that is full.
    EXPECT_TRUE(prompt.Texts()[0].contains(QLatin1String("texts"))) << prompt.Texts()[0].toStdString();

    // Buttons stop at 255: the button map cannot tell 255 .. 263 apart.
    for (int i = 0; i < kButtonSlots; ++i)
        page.LoadControl(ItemButton, i);
    EXPECT_EQ(editor->FreeIndex(ItemButton), -1);
    editor->pctButton_Click();
    // Index 255 is a valid slot for other kinds, so a search with the wrong limit would load a
    // button there instead of refusing.
    EXPECT_FALSE(page.IsLoaded(ItemButton, 255));
    EXPECT_EQ(prompt.Texts().size(), 2);
    // The flag has to be cleared on the failing path too. Left set, it would hold back every later
    // button layout that is not forced.
    EXPECT_FALSE(editor->AddingButton);
}

TEST_F(Objects, ANewButtonIsListedUnderItsOwnText)
{
    const int first = editor->AddNewText(false);
    ASSERT_EQ(first, 0);
    // Gives the free text words of its own, so that a row showing the wrong object's text can be
    // told from the right one.
    page.FrontPageTexts[0].text.text = "Our Family";
    editor->PopulateObjectList();
    const int b = FirstButton();
    ASSERT_GE(b, 0);
    ASSERT_FALSE(editor->objectList.isEmpty());
    const ObjectListRow& row = editor->objectList[0];
    // The button and the free text can both have index 0. The icon key is what tells their rows
    // apart.
    EXPECT_EQ(row.iconKey, "button");
    EXPECT_EQ(row.index, b);
    EXPECT_EQ(row.text, "(enter text below)");
    EXPECT_EQ(editor->objectListCurrentRow, 0);
}

// --- Pictures -------------------------------------------------------------------------------

TEST_F(Objects, ALargePictureIsStoredFittedInACentredProportionalBox)
{
    const int n = editor->AddPicture(PictureFile(1200, 800));
    ASSERT_EQ(n, 0);
    // Both sides are halved, from 1200 x 800 to 600 x 400, so the stored file keeps the
    // proportions of the source.
    QImage stored(Work(QStringLiteral("picture0.jpg")));
    EXPECT_EQ(stored.size(), QSize(600, 400));
    // An opaque picture gets no mask file.
    EXPECT_FALSE(QFile::exists(Work(QStringLiteral("picture0.alpha.jpg"))));
    const QRectF box = BoxPixels(ItemPicture, 0);
    // The box keeps the ratio of 1.5 to 1: 153 / 102 equals 1200 / 800. Its size on the page does
    // not depend on the pixel count, as the small picture at the end of this test shows.
    EXPECT_FLOAT_EQ(float(box.width()), 153);
    EXPECT_FLOAT_EQ(float(box.height()), 102);
    // Centred on the page (640 x 480), not on the window's outer size.
    EXPECT_FLOAT_EQ(float(box.left()), 320 - 76.5f);
    // 240 - 51 gives 189. Measured from the outer height of 488 it would be 193.
    EXPECT_FLOAT_EQ(float(box.top()), 240 - 51);
    const PictureInfo& r = page.FrontPagePictures[0];
    EXPECT_TRUE(r.border.border);
    // The colour is packed one byte per channel, with 64 in each of the three, which makes a dark
    // grey.
    EXPECT_EQ(r.border.color, 64 + 256 * 64 + 65536 * 64);
    EXPECT_TRUE(r.keepProportional);
    EXPECT_FALSE(r.partOfButton);
    EXPECT_EQ(page.PaintObjectsOrder, (QList<ObjectRef> {{ItemPicture, 0}}));
    EXPECT_EQ(editor->SelectedItem, (ObjectRef {ItemPicture, 0}));
    // Storing the file, laying out the box and selecting the picture together make one step for
    // the user to undo.
    EXPECT_EQ(canvasHost.undoPoints, 1);
    EXPECT_TRUE(page.Composed(ItemPicture, 0)->HasImage());

    // A small one keeps its size.
    EXPECT_EQ(editor->AddPicture(PictureFile(300, 200, "small.png")), 1);
    EXPECT_EQ(QImage(Work(QStringLiteral("picture1.jpg"))).size(), QSize(300, 200));
    // 300 x 200 has the same proportions as the large picture, so it gets the same box height
    // although its file was not scaled.
    EXPECT_FLOAT_EQ(float(BoxPixels(ItemPicture, 1).height()), 102);
}

TEST_F(Objects, MasksComeFromTwoAlphaValuesOrATransparentColour)
{
    // A palette picture whose colour 1 is transparent, in a 4 x 4 block.
    cv::ImageBitmap gif;
    // Colour 0 fills the picture and colour 1 covers columns 6 to 9 of rows 5 to 8. Only the index
    // marks the block as clear, as the palette itself is opaque.
    gif.color = QImage(20, 20, QImage::Format_Indexed8);
    gif.color.setColorTable({qRgb(200, 30, 30), qRgb(0, 255, 0)});
    gif.color.fill(0);
    for (int y = 5; y < 9; ++y)
        for (int x = 6; x < 10; ++x)
            gif.color.setPixel(x, y, 1);
    gif.bitsPerPixel = 8;
    gif.transparentIndex = 1;
    // Qt can read GIF files but not write them, so the image control produces the test file,
    // including its transparent index.
    cv::ImageControl writer;
    writer.SetImageHandle(gif);
    const QString gifPath = dir.filePath(QStringLiteral("clear.gif"));
    ASSERT_EQ(writer.SaveImageFile(gifPath, cv::ImgFormatGif, 8, 0), 0);
    ASSERT_EQ(editor->AddPicture(gifPath), 0);
    const QImage mask = QImage(Work(QStringLiteral("picture0.alpha.jpg"))).convertToFormat(QImage::Format_Grayscale8);
    ASSERT_EQ(mask.size(), QSize(20, 20));
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            // Transparent pixels are black in the mask and solid ones white. The limits of 40 and
            // 215 leave room for JPEG losses, and a margin of two pixels around the block, such as
            // columns 4, 5, 10 and 11, is not checked at all.
            const bool clear = x >= 6 && x < 10 && y >= 5 && y < 9;
            const int v = qGray(mask.pixel(x, y));
            if (clear) {
                EXPECT_LT(v, 40) << x << "," << y;
            } else if (x < 4 || x > 11 || y < 3 || y > 10) {
                EXPECT_GT(v, 215) << x << "," << y; // JPEG blurs the block's edge only
            }
        }
    EXPECT_TRUE(page.FrontPagePictures[0].hasAlpha);
    // A masked picture starts without a border, whereas an opaque one gets the grey border by
    // default.
    EXPECT_FALSE(page.FrontPagePictures[0].border.border);

    // An alpha plane of one value makes no mask.
    QImage flat(30, 30, QImage::Format_ARGB32);
    // Every pixel is half transparent, but the alpha is the same everywhere. What decides is
    // whether the alpha values differ, not whether they are below 255.
    flat.fill(qRgba(10, 20, 30, 128));
    const QString flatPath = dir.filePath(QStringLiteral("flat.png"));
    ASSERT_TRUE(flat.save(flatPath));
    ASSERT_EQ(editor->AddPicture(flatPath), 1);
    EXPECT_FALSE(QFile::exists(Work(QStringLiteral("picture1.alpha.jpg"))));
    EXPECT_FALSE(page.FrontPagePictures[1].hasAlpha);

    // Two values do.
    QImage half(30, 30, QImage::Format_ARGB32);
    half.fill(qRgba(10, 20, 30, 255));
    // Columns 0 to 14 become clear and 15 to 29 stay solid. The mask is then sampled at columns 3
    // and 26, well away from the blurred edge between them.
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 15; ++x)
            half.setPixel(x, y, qRgba(0, 0, 0, 0));
    const QString halfPath = dir.filePath(QStringLiteral("half.png"));
    ASSERT_TRUE(half.save(halfPath));
    ASSERT_EQ(editor->AddPicture(halfPath), 2);
    const QImage halfMask(Work(QStringLiteral("picture2.alpha.jpg")));
    ASSERT_EQ(halfMask.size(), QSize(30, 30));
    EXPECT_LT(qGray(halfMask.pixel(3, 15)), 40);
    EXPECT_GT(qGray(halfMask.pixel(26, 15)), 215);
    EXPECT_TRUE(page.FrontPagePictures[2].hasAlpha);
}

TEST_F(Objects, AMissingFileMakesNothingAndAnUnreadableOneSaysSo)
{
    // A missing file is passed over silently with a result of 0, the same number a successful
    // first picture returns. Only IsLoaded can tell the two apart.
    EXPECT_EQ(editor->AddPicture(dir.filePath(QStringLiteral("nowhere.jpg"))), 0);
    EXPECT_FALSE(page.IsLoaded(ItemPicture, 0));
    EXPECT_TRUE(prompt.Texts().isEmpty());

    const QString junk = dir.filePath(QStringLiteral("junk.jpg"));
    QFile f(junk);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("this is no picture");
    f.close();
    // A file that exists but cannot be decoded takes the other path: the result is -1, a message
    // is shown, and no picture control is left behind.
    EXPECT_EQ(editor->AddPicture(junk), -1);
    EXPECT_FALSE(page.IsLoaded(ItemPicture, 0));
    EXPECT_EQ(prompt.Texts(),
        QStringList {QStringLiteral("There was trouble loading this picture.  Please open and save it with other "
                                    "software and try again.")});
    EXPECT_EQ(prompt.Requests()[0].icon, cv::PromptIcon::Exclamation);
}

TEST_F(Objects, ANewPictureTakesTheLookOfTheLastButStartsFresh)
{
    // Leftovers of a deleted picture 0: rotated, turned and part of a button.
    PictureInfo& old = page.FrontPagePictures[0];
    // Records stay in their slots when an object is deleted, so stale settings can be waiting at
    // the index the next picture takes.
    old.partOfButton = true;
    old.rotate.rotate = true;
    old.edge = true;
    ASSERT_EQ(editor->AddPicture(PictureFile(60, 40)), 0);
    // With no loaded picture to copy from, all three leftovers have to be cleared. A stale
    // partOfButton would make a free picture count as a button's part.
    EXPECT_FALSE(page.FrontPagePictures[0].edge);
    EXPECT_FALSE(page.FrontPagePictures[0].rotate.rotate);
    EXPECT_FALSE(page.FrontPagePictures[0].partOfButton);

    // Picture 0 is now the last picture and serves as the model: its border size of 7 carries over
    // to picture 1, its rotation does not.
    page.FrontPagePictures[0].border.size = 7;
    page.FrontPagePictures[0].rotate.rotate = true;
    ASSERT_EQ(editor->AddPicture(PictureFile(60, 40, "b.png")), 1);
    EXPECT_EQ(page.FrontPagePictures[1].border.size, 7);
    EXPECT_FALSE(page.FrontPagePictures[1].rotate.rotate);
}

TEST_F(Objects, ReplacingAPictureKeepsItsBoxAndMovesItsOldFilesToTheUndoStore)
{
    ASSERT_EQ(editor->AddPicture(PictureFile(60, 40)), 0);
    const QRectF before = BoxPixels(ItemPicture, 0);
    // With this flag set, AddPicture works on the selected picture, here number 0 because adding
    // it selected it, instead of taking a free index.
    editor->ChangeExistingPicture = true;
    ASSERT_EQ(editor->AddPicture(PictureFile(80, 80, "square.png")), 0);
    // The new picture is square and the box is not. The box still stays, because the user may have
    // placed and sized it.
    EXPECT_EQ(BoxPixels(ItemPicture, 0), before);
    EXPECT_FALSE(page.IsLoaded(ItemPicture, 1));
    EXPECT_EQ(QImage(Work(QStringLiteral("picture0.jpg"))).size(), QSize(80, 80));
    // The size of 60 x 40 proves that the old file reached the undo store before the new one was
    // written under the same name.
    EXPECT_EQ(QImage(canvasHost.undoFolder + QStringLiteral("picture0.jpg")).size(), QSize(60, 40));
}

TEST_F(Objects, ThePictureMenuIsArmedByWhereItOpens)
{
    using C = CanvasEditor::PictureCommand;
    page.LoadControl(ItemButton, 1);
    AddObject(ItemText, 0, 10, 10);
    page.FrontPageButtons[1].text = 0;
    AddObject(ItemPicture, 2, 10, 10);
    struct Case {
        C from;
        std::optional<ObjectRef> selected;
        bool change, forButton;
        const char* category;
    };
    // Adding from a selected button still makes a free picture. Changing follows the kind
    // selected: a picture is itself replaced, a button has its own picture replaced. Choosing the
    // image style also targets the button, but as a new picture. Whenever the target is a button,
    // the library opens in its Buttons category.
    const Case cases[] = {
        {C::AddPicture, ObjectRef {ItemButton, 1}, false, false, ""},
        {C::ChangePicture, ObjectRef {ItemPicture, 2}, true, false, ""},
        {C::ChangePicture, ObjectRef {ItemButton, 1}, true, true, "Buttons"},
        {C::ButtonImageStyle, ObjectRef {ItemButton, 1}, false, true, "Buttons"},
    };
    for (const Case& c : cases) {
        editor->SetSelectedItem(*c.selected, false);
        editor->ArmPictureCommands(c.from);
        EXPECT_EQ(editor->ChangeExistingPicture, c.change) << int(c.from);
        EXPECT_EQ(editor->PictureForButton, c.forButton) << int(c.from);
        EXPECT_EQ(editor->ImageLibraryCategory, QLatin1String(c.category)) << int(c.from);
    }
    // The state armed by the last case still holds, with button 1 selected, so the chosen file
    // becomes that button's picture. Only picture 2 is loaded, so it takes index 0.
    canvasHost.libraryChoice = PictureFile(20, 20);
    editor->mnuAddPictureLibrary_Click();
    EXPECT_EQ(canvasHost.CallsStartingWith(QStringLiteral("ChooseLibraryPicture")),
        QStringList {QStringLiteral("ChooseLibraryPicture Buttons")});
    EXPECT_EQ(page.FrontPageButtons[1].picture, 0);

    // The notice is shown both times, and Cancel has to stop before the organizer opens. That
    // leaves one call after two clicks.
    prompt.QueueAnswer(cv::PromptAnswer::Cancel);
    editor->mnuAddPictureProject_Click();
    prompt.QueueAnswer(cv::PromptAnswer::Ok);
    editor->mnuAddPictureProject_Click();
    EXPECT_EQ(canvasHost.CallsStartingWith(QStringLiteral("ShowOrganizerForPictures")).size(), 1);
    EXPECT_TRUE(
        prompt.Texts().first().startsWith(QLatin1String("After you click \"OK\", your Project Builder will appear.")));
}

// --- Texts and shapes ----------------------------------------------------------------------------

TEST_F(Objects, NewTextsReadEnterTextBelowInTheLookOfTheLastText)
{
    const int t = editor->AddNewText(false);
    ASSERT_EQ(t, 0);
    const TextObjectInfo& r = page.FrontPageTexts[0];
    EXPECT_EQ(r.text.text, QStringLiteral("(enter text below)"));
    EXPECT_EQ(r.text.size, 16);
    EXPECT_EQ(r.text.font, QStringLiteral("Arial"));
    EXPECT_TRUE(r.text.bold);
    EXPECT_EQ(r.fill.fillType, FillSolid);
    // The box is measured from the words, so a width of 0 would mean that the text was never laid
    // out.
    EXPECT_GT(page.Control(ItemText, 0).width, 0);
    // Its centre is the page's.
    EXPECT_NEAR(BoxPixels(ItemText, 0).center().x(), 320, 0.5);
    EXPECT_NEAR(BoxPixels(ItemText, 0).center().y(), 240, 0.5);
    EXPECT_EQ(
        canvasHost.CallsStartingWith(QStringLiteral("ShowDetailBar 1")).last(), QStringLiteral("ShowDetailBar 1 1"));
    EXPECT_TRUE(canvasHost.calls.contains(QStringLiteral("FocusTextBox")));

    // The second text takes the size of 30 from the first, but not its rotation, and its words
    // start again from the standard prompt text.
    page.FrontPageTexts[0].text.size = 30;
    page.FrontPageTexts[0].rotate.rotate = true;
    ASSERT_EQ(editor->AddNewText(false), 1);
    EXPECT_EQ(page.FrontPageTexts[1].text.size, 30);
    EXPECT_FALSE(page.FrontPageTexts[1].rotate.rotate);
    EXPECT_EQ(page.FrontPageTexts[1].text.text, QStringLiteral("(enter text below)"));
}

TEST_F(Objects, TheFirstShapeAsksForItsCodeAndTheNextRepeatsIt)
{
    // Cancel makes nothing.
    EXPECT_EQ(editor->AddNewShape(false, -1, -1), 0);
    EXPECT_FALSE(page.IsLoaded(ItemShape, 0));
    EXPECT_EQ(canvasHost.CallsStartingWith(QStringLiteral("ChooseShapeCode")).size(), 1);

    canvasHost.shapeCodes = {4001};
    ASSERT_EQ(editor->AddNewShape(false, -1, -1), 0);
    EXPECT_EQ(page.FrontPageShapes[0].shape, 4001);
    page.FrontPageShapes[0].border.color = 255;
    // An unusual size and place for the model. The next shape copies its code and border colour
    // but still comes out as 100 x 100 in the middle of the page, at 270, 190.
    Place(ItemShape, 0, QRectF(10, 10, 300, 40));
    ASSERT_EQ(editor->AddNewShape(false, -1, -1), 1);
    // One request was cancelled and one answered. The second shape adds none, because it reuses
    // the code of the last shape.
    EXPECT_EQ(canvasHost.CallsStartingWith(QStringLiteral("ChooseShapeCode")).size(), 2);
    EXPECT_EQ(page.FrontPageShapes[1].shape, 4001);
    EXPECT_EQ(page.FrontPageShapes[1].border.color, 255);
    EXPECT_EQ(BoxPixels(ItemShape, 1), QRectF(320 - 50, 240 - 50, 100, 100));
    // A new shape goes on top, directly above the one that was highest before.
    EXPECT_EQ(page.Control(ItemShape, 1).z, page.HighestZ);
    EXPECT_EQ(page.Control(ItemShape, 0).z + 1, page.HighestZ);
    EXPECT_TRUE(page.Composed(ItemShape, 1)->HasImage());
}

// --- Layout, size and font size --------------------------------------------------------------------

TEST_F(Objects, ButtonLayoutCentresTheTextOnItsAnchor)
{
    page.LoadControl(ItemButton, 0);
    AddObject(ItemText, 2, 40, 20);
    AddObject(ItemShape, 1, 10, 10);
    ButtonInfo& b = page.FrontPageButtons[0];
    // Resets the record to its defaults, so that only the fields set below influence the layout.
    b = ButtonInfo();
    b.text = 2;
    b.shape = 1;
    b.picture = -1;
    b.style = StyleShape;
    // The anchor is given in percent of the button's box. For a box at 100, 100 of 200 x 60, 25
    // and 50 put the text's centre at 100 + 50 = 150 and 100 + 30 = 130. The shape ignores the
    // anchor and fills the box.
    b.textCenterX = 25;
    b.textCenterY = 50;
    Place(ItemButton, 0, QRectF(100, 100, 200, 60));
    editor->PositionButtonStuff(0, false);
    EXPECT_EQ(BoxPixels(ItemText, 2).center(), QPointF(150, 130));
    EXPECT_EQ(BoxPixels(ItemShape, 1), QRectF(100, 100, 200, 60));

    // A link button ignores the anchor: its text is centred on the box, at 200, 130, and the box
    // then shrinks to fit the text.
    b.style = StyleLink;
    editor->PositionButtonStuff(0, false);
    EXPECT_EQ(BoxPixels(ItemText, 2).center(), QPointF(200, 130));
    EXPECT_EQ(BoxPixels(ItemButton, 0), BoxPixels(ItemText, 2));

    // Layout waits while a button is being made, unless forced.
    Place(ItemButton, 0, QRectF(0, 0, 200, 60));
    editor->AddingButton = true;
    editor->PositionButtonStuff(0, false);
    EXPECT_EQ(BoxPixels(ItemText, 2).center(), QPointF(200, 130));
    // Forced, the layout runs although the flag is still set. The centre of a 200 x 60 box at 0, 0
    // is 100, 30.
    editor->PositionButtonStuff(0, true);
    EXPECT_EQ(BoxPixels(ItemText, 2).center(), QPointF(100, 30));
}

TEST_F(Objects, ReasonableFontSize)
{
    struct Case {
        const char* text;
        int expected;
        const char* trimmed;
    };
    // Sizes from 3 to 300 are accepted; everything else, including empty and non-numeric input,
    // gives 20. Halves round to the even number, so 16.5 becomes 16 and 17.5 becomes 18.
    const Case cases[] = {{" 12 ", 12, "12"}, {"2", 20, "2"}, {"301", 20, "301"}, {"300", 300, "300"}, {"3", 3, "3"},
        {"x", 20, "x"}, {"16.5", 16, "16.5"}, {"17.5", 18, "17.5"}, {"", 20, ""}};
    for (const Case& c : cases) {
        // Passed by reference: the function also strips the blanks from the caller's string, but
        // never replaces a rejected entry with the size it used.
        QString t = QString::fromLatin1(c.text);
        EXPECT_EQ(CanvasEditor::ReasonableFontSize(t), c.expected) << c.text;
        EXPECT_EQ(t, QString::fromLatin1(c.trimmed));
    }
}

TEST_F(Objects, SetSizeResizesTheWindowOnlyWhenItDiffers)
{
    // Takes the inner size. 640 x 480 is what the form already has, so the host must not be asked
    // to resize.
    editor->SetSize(640, 480);
    EXPECT_TRUE(canvasHost.CallsStartingWith(QStringLiteral("SetSize")).isEmpty());
    editor->SetSize(720, 576);
    EXPECT_EQ(canvasHost.CallsStartingWith(QStringLiteral("SetSize")), QStringList {QStringLiteral("SetSize 720 576")});
    // The form stores the outer size: 720 plus 8 pixels of frame.
    EXPECT_FLOAT_EQ(page.formWidth, 728 * kT);
}

// --- Deleting ----------------------------------------------------------------------------------------

TEST_F(Objects, DeletingAPictureKeepsItsFilesInTheUndoStoreAndDropsTheRest)
{
    ASSERT_EQ(editor->AddPicture(PictureFile(60, 40)), 0);
    for (const char* f : {"picture0.edge.jpg", "Picture0.1.cache.png", "pictureCO0.cache.png", "picture10.jpg"}) {
        QFile file(Work(QLatin1String(f)));
        // Opening for writing is enough to create an empty file, and the destructor closes it at
        // the end of each round.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    editor->DeleteObject(ItemPicture, 0);
    EXPECT_FALSE(page.IsLoaded(ItemPicture, 0));
    EXPECT_FALSE(page.Layers(ItemPicture, 0));
    EXPECT_TRUE(page.PaintObjectsOrder.isEmpty());
    // The picture and its edge file are kept so that the deletion can be undone. For the cache
    // files only their removal from the working folder is checked.
    EXPECT_TRUE(QFile::exists(canvasHost.undoFolder + QStringLiteral("picture0.jpg")));
    EXPECT_TRUE(QFile::exists(canvasHost.undoFolder + QStringLiteral("picture0.edge.jpg")));
    for (const char* f : {"picture0.jpg", "picture0.edge.jpg", "Picture0.1.cache.png", "pictureCO0.cache.png"})
        EXPECT_FALSE(QFile::exists(Work(QLatin1String(f)))) << f;
    EXPECT_TRUE(QFile::exists(Work(QStringLiteral("picture10.jpg"))));
    // The record stays as it was.
    EXPECT_TRUE(page.FrontPagePictures[0].keepProportional);
}

TEST_F(Objects, DeletingAButtonTakesItsParts)
{
    const int b = FirstButton();
    // A copy rather than a reference, so that the part indices are still known whatever the
    // deletion does to the record.
    const ButtonInfo r = page.FrontPageButtons[b];
    ASSERT_GE(r.text, 0);
    ASSERT_GE(r.shape, 0);
    editor->DeleteObject(ItemButton, b);
    EXPECT_FALSE(page.IsLoaded(ItemButton, b));
    EXPECT_FALSE(page.IsLoaded(ItemText, r.text));
    EXPECT_FALSE(page.IsLoaded(ItemShape, r.shape));
    EXPECT_TRUE(page.PaintButtonsOrder.isEmpty());
}

TEST_F(Objects, EachNewObjectStepsAsideFromTheOneBeforeIt)
{
    // Two buttons, two shapes, two texts and two pictures in a row: none
    // covers the one made before it, and each stays on the page.
    const int b0 = FirstButton();
    editor->pctButton_Click();
    const int b1 = page.LastSelectedButton;
    ASSERT_NE(b0, b1);
    const QRectF first = BoxPixels(ItemButton, b0), second = BoxPixels(ItemButton, b1);
    EXPECT_EQ(second.size(), first.size());
    // The second button keeps the size of the first and moves right and down by the fixed step.
    EXPECT_EQ(second.topLeft(), first.topLeft() + QPointF(kNewObjectStepPixels, kNewObjectStepPixels));
    const int t0 = editor->AddNewText(false), t1 = editor->AddNewText(false);
    // Only a different place is asked for here, not a particular distance.
    EXPECT_NE(BoxPixels(ItemText, t0).topLeft(), BoxPixels(ItemText, t1).topLeft());
    const int p0 = editor->AddPicture(PictureFile(300, 200, "one.png"));
    const int p1 = editor->AddPicture(PictureFile(300, 200, "two.png"));
    EXPECT_EQ(BoxPixels(ItemPicture, p1).topLeft(),
        BoxPixels(ItemPicture, p0).topLeft() + QPointF(kNewObjectStepPixels, kNewObjectStepPixels));
    // The step must not push a new object over the edge of the inner page, which is smaller than
    // the window.
    for (const QRectF& box : {BoxPixels(ItemButton, b1), BoxPixels(ItemText, t1), BoxPixels(ItemPicture, p1)})
        EXPECT_TRUE(QRectF(0, 0, 640, 480).contains(box)) << box.x() << "," << box.y();
}

// --- New buttons -----------------------------------------------------------------------------------------

TEST_F(Objects, TheFirstButtonIsAShapeButtonInTheMiddle)
{
    const int b = FirstButton();
    ASSERT_EQ(b, 0);
    const ButtonInfo& r = page.FrontPageButtons[0];
    // The inner page's centre again: 150 x 70 around 320, 240 starts at 245, 205.
    EXPECT_EQ(BoxPixels(ItemButton, 0), QRectF(320 - 75, 240 - 35, 150, 70));
    EXPECT_EQ(r.style, StyleShape);
    // -1 means that the button has no such part. 0 would be a valid index.
    EXPECT_EQ(r.picture, -1);
    ASSERT_EQ(r.shape, 0);
    EXPECT_EQ(page.FrontPageShapes[0].shape, 2001);
    EXPECT_TRUE(page.FrontPageShapes[0].partOfButton);
    EXPECT_EQ(BoxPixels(ItemShape, 0), BoxPixels(ItemButton, 0));
    // The part is loaded as a control of its own but stays hidden.
    EXPECT_FALSE(page.Control(ItemShape, 0).visible);
    ASSERT_EQ(r.text, 0);
    EXPECT_EQ(page.FrontPageTexts[0].text.text, QStringLiteral("(enter text below)"));
    EXPECT_TRUE(page.FrontPageTexts[0].partOfButton);
    EXPECT_NEAR(BoxPixels(ItemText, 0).center().x(), 320, 0.01);
    EXPECT_NEAR(BoxPixels(ItemText, 0).center().y(), 240, 0.01);
    // Buttons have a paint order of their own. The shape and text belong to the button, so they
    // must not appear in the list of free objects as well.
    EXPECT_EQ(page.PaintButtonsOrder, QList<int> {0});
    EXPECT_TRUE(page.PaintObjectsOrder.isEmpty());
    EXPECT_EQ(editor->SelectedItem, (ObjectRef {ItemButton, 0}));
    EXPECT_FALSE(editor->AddingButton);
    EXPECT_TRUE(canvasHost.calls.contains(QStringLiteral("ShowButtonTextCategory")));
    // Unlike a first free shape, the shape of a first button comes with a default code and no
    // question.
    EXPECT_EQ(canvasHost.CallsStartingWith(QStringLiteral("ChooseShapeCode")).size(), 0);
    // Three objects are made, yet undoing takes a single step.
    EXPECT_EQ(canvasHost.undoPoints, 1);
    // Its text was selected for a moment: the next free text takes its look.
    EXPECT_EQ(page.LastSelectedText, 0);
}

TEST_F(Objects, ASecondButtonTakesTheModelsLookButNotItsFunction)
{
    const int first = FirstButton();
    ButtonInfo& m = page.FrontPageButtons[first];
    Place(ItemButton, first, QRectF(20, 20, 180, 50));
    // Gives the model a mixture of look (size, anchor, font size, border) and meaning (function,
    // target, tooltip, rotation, movie number, words). Only the first group may reach the copy.
    m.textCenterX = 30;
    m.textCenterY = 60;
    m.function = FunctionWebSite;
    m.functionInfo = QStringLiteral("http://example.org");
    m.tooltip = QStringLiteral("Go");
    m.rotate.rotate = true;
    m.dvdMovieNumber = 3;
    page.FrontPageTexts[m.text].text.size = 28;
    page.FrontPageTexts[m.text].text.text = QStringLiteral("Home");
    page.FrontPageShapes[m.shape].border.color = 1234;

    const int second = FirstButton();
    ASSERT_EQ(second, 1);
    const ButtonInfo& r = page.FrontPageButtons[1];
    EXPECT_FLOAT_EQ(float(BoxPixels(ItemButton, 1).width()), 180);
    EXPECT_FLOAT_EQ(float(BoxPixels(ItemButton, 1).height()), 50);
    EXPECT_EQ(r.style, StyleShape);
    EXPECT_FLOAT_EQ(r.textCenterX, 30);
    EXPECT_FLOAT_EQ(r.textCenterY, 60);
    // Everything that says what the button does starts empty. Copied over, it would leave two
    // buttons doing the same thing without the user having asked for it.
    EXPECT_EQ(r.function, 0);
    EXPECT_TRUE(r.functionInfo.isEmpty());
    EXPECT_TRUE(r.tooltip.isEmpty());
    EXPECT_FALSE(r.rotate.rotate);
    EXPECT_EQ(r.dvdMovieNumber, 0);
    ASSERT_GE(r.text, 0);
    EXPECT_EQ(page.FrontPageTexts[r.text].text.size, 28);
    EXPECT_EQ(page.FrontPageTexts[r.text].text.text, QStringLiteral("(enter text below)"));
    // The copied shape takes one more than the highest shape index.
    EXPECT_EQ(r.shape, 1);
    // Shape 0 is the only one loaded, so the copy becomes shape 1. It is a separate record, and
    // changing one button's shape leaves the other alone.
    EXPECT_EQ(page.FrontPageShapes[1].border.color, 1234);
    EXPECT_EQ(BoxPixels(ItemShape, 1), BoxPixels(ItemButton, 1));
    EXPECT_EQ(page.LastSelectedButton, 1);
}

TEST_F(Objects, AnImageButtonModelGivesACopiedPictureAndALinkModelALinkButton)
{
    const int first = FirstButton();
    // Make the model an image button with picture 0.
    editor->PictureForButton = true;
    // With the flag above set, AddPicture attaches the picture to the selected button and hides
    // its control instead of adding a free picture.
    editor->SetSelectedItem({ItemButton, first}, false);
    ASSERT_EQ(editor->AddPicture(PictureFile(60, 40)), 0);
    ButtonInfo& m = page.FrontPageButtons[first];
    m.style = StyleImage;
    EXPECT_EQ(m.picture, 0);
    EXPECT_TRUE(page.FrontPagePictures[0].partOfButton);
    EXPECT_FALSE(page.Control(ItemPicture, 0).visible);
    // Taken back so that the steps after this start from the normal state.
    editor->PictureForButton = false;

    const int second = FirstButton();
    const ButtonInfo& r = page.FrontPageButtons[second];
    EXPECT_EQ(r.style, StyleImage);
    EXPECT_EQ(r.picture, 1);
    EXPECT_EQ(r.shape, -1);
    // The copied picture has its own file under its own index. Files are removed by index on
    // deletion, so a shared file would disappear with the first of the two buttons.
    EXPECT_TRUE(QFile::exists(Work(QStringLiteral("picture1.jpg"))));
    EXPECT_TRUE(page.Composed(ItemPicture, 1)->HasImage());
    EXPECT_FALSE(page.Control(ItemPicture, 1).visible);

    m.style = StyleLink;
    // The model is the button last selected, which is now the second one. Without this the third
    // button would copy an image button.
    page.LastSelectedButton = first;
    const int third = FirstButton();
    const ButtonInfo& l = page.FrontPageButtons[third];
    EXPECT_EQ(l.style, StyleLink);
    EXPECT_EQ(l.picture, -1);
    EXPECT_EQ(l.shape, -1);
    // A link button has neither shape nor picture, so its box is that of its text.
    EXPECT_EQ(BoxPixels(ItemButton, third), BoxPixels(ItemText, l.text));
}

// --- Resizing ---------------------------------------------------------------------------------------------

class Resize : public Objects {
protected:
    void SetUp() override
    {
        Objects::SetUp();
        AddObject(ItemShape, 0, 100, 60);
        // AddObject puts the box at 0, 0. Moving it to 100, 100 leaves room to drag every edge
        // both ways.
        Place(ItemShape, 0, QRectF(100, 100, 100, 60));
        page.FrontPageShapes[0] = ShapeInfo();
        page.FrontPageShapes[0].shape = 2000;
        // Selecting the shape after it is placed gives the handles their positions, which Drag
        // reads.
        editor->SetSelectedItem({ItemShape, 0}, false);
    }
    // Grabs handle i 2 pixels inside and moves the mouse by dx, dy pixels.
    void Drag(int i, double dx, double dy, bool release = true)
    {
        // Copied before the press, because the handles move with the box during the drag. The
        // handles used are 1 top, 3 right, 4 bottom right, 5 bottom and 7 left.
        const QRectF h = editor->marks.resize[size_t(i)];
        const float x = float(h.left() + 2 * kT), y = float(h.top() + 2 * kT);
        editor->ResizeMouseDown(i, x, y);
        editor->ResizeMouseMove(i, float(x + dx * kT), float(y + dy * kT));
        // Without the release the drag is still in progress, which the Escape and rotation tests
        // need.
        if (release)
            editor->ResizeMouseUp(i);
    }
};

TEST_F(Resize, GridStepsMinimumSizeAndWindowEdges)
{
    compositor->ShowGrid = true;
    // With the grid on, the edge moves in whole steps. 14 pixels are too few to move it, while 20
    // pixels move it by 15, so the height goes from 60 to 75.
    Drag(5, 0, 14);
    EXPECT_EQ(BoxPixels(ItemShape, 0), QRectF(100, 100, 100, 60));
    EXPECT_EQ(canvasHost.undoPoints, 1); // moved, so rendered and marked though nothing changed
    Drag(5, 0, 20);
    EXPECT_EQ(BoxPixels(ItemShape, 0), QRectF(100, 100, 100, 75));
    compositor->ShowGrid = false;

    struct Case {
        int handle;
        double dx, dy;
        QRectF expected;
    };
    // The limits come from the outer window, 648 x 488. At the right the width stops at 648 - 3 -
    // 100 = 545. At the left and top the opposite edge stays put: dragging left past 0 keeps the
    // right edge at 200, so the width becomes 200.
    const QList<Case> cases = {
        {5, 0, -500, QRectF(100, 100, 100, 8)}, // D: at least 8
        {1, 0, 500, QRectF(100, 152, 100, 8)}, // U: at least 8, bottom stays
        {3, 5000, 0, QRectF(100, 100, 648 - 3 - 100, 60)}, // R: the window's width less 3
        {5, 0, 5000, QRectF(100, 100, 100, 488 - 3 - 100)}, // D: its height less 3
        {7, -500, 0, QRectF(0, 100, 200, 60)}, // L: not past 0
        {1, 0, -500, QRectF(100, 0, 100, 160)}, // U: not past 0
        {4, 10, 20, QRectF(100, 100, 110, 80)}, // RD: both
    };
    for (const Case& c : cases) {
        Place(ItemShape, 0, QRectF(100, 100, 100, 60));
        // Place does not move the handles, so they are set again here. Otherwise the drag would
        // start where the previous case had left them.
        editor->SetHighlight(true);
        Drag(c.handle, c.dx, c.dy);
        EXPECT_EQ(BoxPixels(ItemShape, 0), c.expected) << c.handle << " " << c.dx << " " << c.dy;
        EXPECT_FALSE(editor->Resizing);
    }
}

TEST_F(Resize, AProportionalPictureFollowsAndAStillHandleChangesNothing)
{
    ASSERT_EQ(editor->AddPicture(PictureFile(200, 100)), 0);
    // A box of exactly 2 to 1, so the side that follows is easy to foresee: a width of 240 calls
    // for a height of 120, and the other way round.
    Place(ItemPicture, 0, QRectF(100, 100, 200, 100));
    editor->SetHighlight(true);
    Drag(3, 40, 0); // R: the height follows the width
    EXPECT_EQ(BoxPixels(ItemPicture, 0), QRectF(100, 100, 240, 120));
    Place(ItemPicture, 0, QRectF(100, 100, 200, 100));
    editor->SetHighlight(true);
    Drag(1, 0, -20); // U: the width follows the height, the bottom stays
    EXPECT_EQ(BoxPixels(ItemPicture, 0), QRectF(100, 80, 240, 120));

    const int undo = canvasHost.undoPoints;
    const QRectF h = editor->marks.resize[0];
    editor->ResizeMouseDown(0, float(h.left() + kT), float(h.top() + kT));
    // A press and release without a move is no change and records no undo point, whereas a drag
    // that ends at the same size does.
    editor->ResizeMouseUp(0);
    EXPECT_EQ(canvasHost.undoPoints, undo);
    EXPECT_EQ(BoxPixels(ItemPicture, 0), QRectF(100, 80, 240, 120));
}

TEST_F(Resize, EscapePutsTheBoxBack)
{
    Drag(4, 30, 30, false);
    EXPECT_EQ(BoxPixels(ItemShape, 0), QRectF(100, 100, 130, 90));
    editor->KeyDown(CanvasKey::Escape, false, false, false);
    // Escape restores the box from before the press and ends the drag itself. No release follows,
    // and no undo point may be left behind.
    EXPECT_EQ(BoxPixels(ItemShape, 0), QRectF(100, 100, 100, 60));
    EXPECT_FALSE(editor->Resizing);
    EXPECT_EQ(canvasHost.undoPoints, 0);
}

TEST_F(Resize, ARotatedObjectShowsTheNoticeAndFlashesTheCheckBox)
{
    // The notice and the flashing run on timers, which this clock advances by hand without any
    // real waiting.
    cv::FakeClock clock;
    page.FrontPageShapes[0].rotate.rotate = true;
    page.FrontPageShapes[0].rotate.other = 0;
    Place(ItemShape, 0, QRectF(10, 10, 100, 60));
    editor->SetHighlight(true);
    Drag(4, 30, 30, false);
    EXPECT_EQ(BoxPixels(ItemShape, 0), QRectF(10, 10, 100, 60));
    EXPECT_FALSE(editor->Resizing);
    // The object's centre is at 60, 40. A notice of 337 x 65 around it would start at -108.5, 7.5,
    // so the left side is moved to 0 while the top stays at 7.5.
    ASSERT_TRUE(editor->marks.cantRotateVisible);
    // Centred on the object, kept inside the window.
    EXPECT_EQ(editor->marks.cantRotate, QRectF(0, 7.5 * kT, 337 * kT, 65 * kT));
    EXPECT_EQ(canvasHost.CallsStartingWith(QStringLiteral("ShowRotateCategory")),
        QStringList {QStringLiteral("ShowRotateCategory 0")});
    // Holding the button for 1500 does not use up any of the notice's time: the 4000 checked below
    // are counted from the release.
    clock.Advance(1500);
    editor->ResizeMouseUp(4);
    clock.Advance(1800);
    // The box goes on five times and off six times, ending off, all within 1800 of the release.
    EXPECT_EQ(canvasHost.rotateFlashes.size(), 11);
    EXPECT_EQ(canvasHost.rotateFlashes.count(true), 5);
    EXPECT_FALSE(canvasHost.rotateFlashes.last());
    EXPECT_TRUE(editor->marks.cantRotateVisible);
    // Brings the time since the release to 3999, one short of the end. The next single step hides
    // the notice, which pins the duration to exactly 4000.
    clock.Advance(4000 - 1800 - 1);
    EXPECT_TRUE(editor->marks.cantRotateVisible);
    clock.Advance(1);
    EXPECT_FALSE(editor->marks.cantRotateVisible);
    EXPECT_EQ(clock.ActiveTimerCount(), 0);

    // A panel without a Rotate row lets the handle work.
    canvasHost.rotateCategoryShown = false;
    // The shape is still rotated. With no Rotate row to point the user to, the drag works as usual
    // and adds 30 to both sides.
    Drag(4, 30, 30);
    EXPECT_EQ(BoxPixels(ItemShape, 0), QRectF(10, 10, 130, 90));
}

// --- Arranging ---------------------------------------------------------------------------------------------

class Arrange : public Objects {
protected:
    // A button of style Link-free shape style with its own text, at left x.
    int ButtonAt(int b, QRectF box)
    {
        // Built by hand rather than with the button command, so that the test chooses the index
        // and the box and no undo points are recorded on the way. The text has the same index as
        // its button.
        page.LoadControl(ItemButton, b);
        AddObject(ItemText, b, 20, 10);
        ButtonInfo& r = page.FrontPageButtons[b];
        r = ButtonInfo();
        r.text = qint16(b);
        r.picture = -1;
        r.shape = -1;
        r.style = StyleShape;
        // The middle of the button in both directions, so text and button must share one centre
        // after any layout.
        r.textCenterX = r.textCenterY = 50;
        page.FrontPageTexts[b].partOfButton = true;
        Place(ItemButton, b, box);
        // The button command would do this; a button made by hand has to be entered in the paint
        // order separately.
        page.PaintButtonsOrder.append(b);
        return b;
    }
};

TEST_F(Arrange, SpacingSpreadsTheEdgesEvenly)
{
    ButtonAt(0, QRectF(40, 10, 50, 20));
    // Button 1 lies to the right of button 2, so the result shows that positions and not indices
    // decide the order.
    ButtonAt(1, QRectF(200, 10, 50, 20));
    ButtonAt(2, QRectF(100, 10, 80, 20));
    editor->mnuSpacingEqual_Click(0);
    EXPECT_FLOAT_EQ(float(BoxPixels(ItemButton, 0).left()), 40);
    // The outer two stay and the left edges between them are spread evenly: (40 + 200) / 2 = 120.
    // Widths do not count, so the gaps between the buttons may differ.
    EXPECT_FLOAT_EQ(float(BoxPixels(ItemButton, 2).left()), 120);
    EXPECT_FLOAT_EQ(float(BoxPixels(ItemButton, 1).left()), 200);
    EXPECT_EQ(canvasHost.undoPoints, 1);
    // Moving a button has to move its parts with it.
    EXPECT_EQ(BoxPixels(ItemText, 2).center(), BoxPixels(ItemButton, 2).center());

    // A fourth button partly off the page becomes the new left end and stays there. The step is
    // (200 + 30) / 3 = 76.67, which gives -30, 46.67, 123.33 and 200.
    ButtonAt(3, QRectF(-30, 10, 50, 20));
    editor->mnuSpacingEqual_Click(0);
    EXPECT_NEAR(BoxPixels(ItemButton, 3).left(), -30, 1e-3);
    EXPECT_NEAR(BoxPixels(ItemButton, 0).left(), 46.67, 1e-2);
    EXPECT_NEAR(BoxPixels(ItemButton, 2).left(), 123.33, 1e-2);
    EXPECT_NEAR(BoxPixels(ItemButton, 1).left(), 200, 1e-3);
    EXPECT_FLOAT_EQ(float(BoxPixels(ItemButton, 1).top()), 10);
}

TEST_F(Arrange, SpacingNeedsTwoButtonsAndAligningMovesOnlyOthers)
{
    ButtonAt(0, QRectF(40, 10, 50, 20));
    editor->mnuSpacingEqual_Click(1);
    // A single button has nothing to be spread against, so no undo point is recorded either.
    EXPECT_EQ(canvasHost.undoPoints, 0);
    editor->SetSelectedItem({ItemButton, 0}, false);
    editor->mnuAlign_Click(0);
    EXPECT_EQ(BoxPixels(ItemButton, 0), QRectF(40, 10, 50, 20));

    Place(ItemButton, 0, QRectF(100, 10, 200, 20));
    ButtonAt(1, QRectF(0, 90, 50, 30));
    editor->mnuAlign_Click(2);
    // Centres are aligned on the selected button: 100 + 200 / 2 = 200, less half of 50, gives 175.
    // The vertical position stays.
    EXPECT_EQ(BoxPixels(ItemButton, 1), QRectF(175, 90, 50, 30));
    editor->mnuAlign_Click(1);
    // Now the tops are aligned, and the horizontal place from the step before is kept.
    EXPECT_EQ(BoxPixels(ItemButton, 1), QRectF(175, 10, 50, 30));
    // One for each alignment that had another button to move. The earlier attempt with a lone
    // button adds nothing.
    EXPECT_EQ(canvasHost.undoPoints, 2);
}

TEST_F(Arrange, CentringUsesTheWindowsOuterSize)
{
    AddObject(ItemShape, 0, 100, 50);
    Place(ItemShape, 0, QRectF(3, 3, 100, 50));
    editor->mnuCenter_Click(2);
    EXPECT_EQ(BoxPixels(ItemShape, 0), QRectF(3, 3, 100, 50)); // nothing selected
    editor->SetSelectedItem({ItemShape, 0}, false);
    editor->mnuCenter_Click(0);
    // (648 - 100) / 2 = 274, and for the other direction (488 - 50) / 2 = 219. New objects are
    // centred on the inner page instead, so the same shape would be placed four pixels further
    // left and up.
    EXPECT_EQ(BoxPixels(ItemShape, 0), QRectF(274, 3, 100, 50));
    editor->mnuCenter_Click(1);
    EXPECT_EQ(BoxPixels(ItemShape, 0), QRectF(274, 219, 100, 50));
    EXPECT_EQ(canvasHost.undoPoints, 2);
}

TEST_F(Arrange, MatchingCopiesLookAndSizeNotFunctionOrWords)
{
    const int s = FirstButton();
    ButtonInfo& sr = page.FrontPageButtons[s];
    Place(ItemButton, s, QRectF(10, 10, 160, 44));
    sr.textCenterX = 40;
    page.FrontPageTexts[sr.text].text.size = 26;
    page.FrontPageTexts[sr.text].text.color = 255;
    page.FrontPageShapes[sr.shape].shape = 4002;
    // The target starts without a shape, so matching cannot just copy into an existing one but has
    // to make it.
    const int o = ButtonAt(5, QRectF(300, 300, 50, 20));
    ButtonInfo& orr = page.FrontPageButtons[o];
    orr.function = FunctionExit;
    orr.tooltip = QStringLiteral("Bye");
    page.FrontPageTexts[o].text.text = QStringLiteral("Quit");

    editor->SetSelectedItem({ItemButton, s}, false);
    // Making the source button has already recorded a point, so the count is compared with this
    // and not with 0.
    const int undo = canvasHost.undoPoints;
    editor->cmdAllButtons_Click();
    // The size comes from the selected button; the position remains the target's own.
    EXPECT_EQ(BoxPixels(ItemButton, o), QRectF(300, 300, 160, 44));
    EXPECT_FLOAT_EQ(orr.textCenterX, 40);
    EXPECT_EQ(orr.function, FunctionExit);
    EXPECT_EQ(orr.tooltip, QStringLiteral("Bye"));
    EXPECT_EQ(page.FrontPageTexts[o].text.text, QStringLiteral("Quit"));
    EXPECT_EQ(page.FrontPageTexts[o].text.size, 26);
    EXPECT_EQ(page.FrontPageTexts[o].text.color, 255);
    // The button had -1 here before. The new shape carries the source's code and has been laid out
    // over the button's box.
    ASSERT_GE(orr.shape, 0);
    EXPECT_EQ(page.FrontPageShapes[orr.shape].shape, 4002);
    EXPECT_EQ(BoxPixels(ItemShape, orr.shape), BoxPixels(ItemButton, o));
    EXPECT_EQ(canvasHost.undoPoints, undo + 1);

    editor->SelectNothing();
    editor->cmdAllButtons_Click();
    EXPECT_EQ(prompt.Texts(), QStringList {QStringLiteral("No button selected")});
    canvasHost.allButtonsEnabled = false;
    // With the command disabled at the host, the menu item stops before the selection is looked
    // at, so no second message appears.
    editor->mnuAllButtons_Click();
    EXPECT_EQ(prompt.Texts().size(), 1);
}

// --- The object boxes ----------------------------------------------------------------------------------

TEST_F(Arrange, ButtonBoxesTakeClicksDroppersAndOrganizerRows)
{
    ButtonAt(2, QRectF(100, 100, 80, 40));
    // Lies at 0, 0 and covers the whole button. A point inside both must find the button, and the
    // shape is found only beside it.
    AddObject(ItemShape, 0, 300, 300);
    EXPECT_FALSE(editor->BoxAt(110 * kT, 110 * kT)); // boxes hidden
    EXPECT_FALSE(editor->BoxHover(110 * kT, 110 * kT));
    editor->mnuShowBoxes_Click();
    // The resting mouse over a box: the move pointer, no hover test.
    EXPECT_TRUE(editor->BoxHover(110 * kT, 110 * kT));
    EXPECT_EQ(canvasHost.pointer, CanvasPointer::Move);
    EXPECT_FALSE(editor->BoxHover(500 * kT, 20 * kT));
    EXPECT_EQ(editor->BoxAt(110 * kT, 110 * kT), (ObjectRef {ItemButton, 2}));
    EXPECT_EQ(editor->BoxAt(250 * kT, 250 * kT), (ObjectRef {ItemShape, 0}));
    EXPECT_EQ(editor->ObjectBoxes().size(), 3);

    // Organizer rows: the button is selected, then takes the item.
    EXPECT_TRUE(editor->imgButton_RowsOver(2, false));
    EXPECT_FALSE(editor->imgButton_RowsOver(2, true));
    // Dropping selects the button before handing it the item, so the item goes to the button under
    // the mouse and not to the one selected earlier.
    editor->imgButton_RowsDropped(2);
    EXPECT_EQ(editor->SelectedItem, (ObjectRef {ItemButton, 2}));
    EXPECT_EQ(canvasHost.CallsStartingWith(QStringLiteral("GiveButtonOrganizerItem")).size(), 1);
    EXPECT_EQ(canvasHost.CallsStartingWith(QStringLiteral("ShowDetailBar 3")).size(), 1);
    editor->imgButton_RowsDropped(2); // already selected: not selected again
    EXPECT_EQ(canvasHost.CallsStartingWith(QStringLiteral("ShowDetailBar 3")).size(), 1);
    EXPECT_EQ(canvasHost.CallsStartingWith(QStringLiteral("GiveButtonOrganizerItem")).size(), 2);

    // A double click opens the function only while its button is shown.
    editor->imgButton_DblClick(2);
    // The double click before this one came while the function button was hidden. The single call
    // counted below belongs to the second.
    canvasHost.buttonFunctionVisible = true;
    editor->imgButton_DblClick(2);
    EXPECT_EQ(canvasHost.CallsStartingWith(QStringLiteral("cmdButtonFunction_Click")).size(), 1);
    editor->imgButton_DropperDropped(2, 4);
    EXPECT_EQ(
        canvasHost.CallsStartingWith(QStringLiteral("SelectColor")), QStringList {QStringLiteral("SelectColor 4")});
}

// --- With the undo history -------------------------------------------------------------------------------

TEST_F(Objects, UndoBringsADeletedPictureBackAndTakesAnAddedOneAway)
{
    MenuPage::SetWorkingFolderOverride(dir.path() + QLatin1Char('/'));
    // The override is static and would carry over into later tests. A destructor resets it even
    // when a failing ASSERT leaves the test early.
    struct Restore {
        ~Restore() { MenuPage::SetWorkingFolderOverride(QString()); }
    } restore;
    FakePageHost pageHost(page);
    UndoHistory undo(page, pageHost);
    BindUndoHistory(undo, *editor);
    // Connects the fake host to a real history, so that the editor's own undo points and stored
    // files go through it. The hooks refer to locals of this test and must not be called after it
    // ends.
    canvasHost.onSaveUndoPoint = [&] { undo.SaveUndoPoint(); };
    canvasHost.onSaveInUndoStep = [&](const QString& f) { undo.SaveInUndoStep(f); };
    // The first point is only the state to return to, which is why the menu still shows 0 levels.
    undo.SaveUndoPoint();
    EXPECT_EQ(undo.MenuCaption, QStringLiteral("Undo (0 levels)"));

    ASSERT_EQ(editor->AddPicture(PictureFile(60, 40)), 0);
    // An edge file made by hand, with a point saved after it, so that the deletion has two files
    // to bring back.
    QFile edge(Work(QStringLiteral("picture0.edge.jpg")));
    ASSERT_TRUE(edge.open(QIODevice::WriteOnly));
    edge.close();
    undo.SaveUndoPoint();
    const QRectF box = BoxPixels(ItemPicture, 0);
    editor->pctDelete_Click();
    EXPECT_FALSE(page.IsLoaded(ItemPicture, 0));
    // Adding, the point saved by hand and the deletion make three levels. The deleted picture's
    // files lie in the folder of the third.
    EXPECT_EQ(undo.MenuCaption, QStringLiteral("Undo (3 levels)"));
    ASSERT_TRUE(QFile::exists(UndoHistory::UndoStore() + QStringLiteral("3/picture0.jpg")));

    undo.mnuUndo_Click();
    ASSERT_TRUE(page.IsLoaded(ItemPicture, 0));
    EXPECT_EQ(BoxPixels(ItemPicture, 0), box);
    EXPECT_EQ(page.PaintObjectsOrder, (QList<ObjectRef> {{ItemPicture, 0}}));
    EXPECT_TRUE(QFile::exists(Work(QStringLiteral("picture0.jpg"))));
    EXPECT_TRUE(QFile::exists(Work(QStringLiteral("picture0.edge.jpg"))));
    // Undoing moves the files back and removes the step's folder, so nothing old is left there for
    // a later third step to mix with.
    EXPECT_FALSE(QDir(UndoHistory::UndoStore() + QStringLiteral("3")).exists());

    // These two go back over the point saved by hand and then the adding itself, which also has to
    // remove the picture's file from the working folder.
    undo.mnuUndo_Click();
    undo.mnuUndo_Click();
    EXPECT_FALSE(page.IsLoaded(ItemPicture, 0));
    EXPECT_FALSE(QFile::exists(Work(QStringLiteral("picture0.jpg"))));
    EXPECT_EQ(undo.MenuCaption, QStringLiteral("Undo (0 levels)"));
    // The selected picture no longer exists, so the selection must not go on naming it.
    EXPECT_FALSE(editor->SelectedItem);
}

} // namespace
