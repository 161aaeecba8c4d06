// The designer's undo history: snapshots, the undo store's level folders,
// one undo step rebuilding only what differs, and the menu item.
#include "PageFixture.h"

#include "UndoHistory.h"
#include "mdlFileFormat.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <functional>
#include <stdexcept>

using namespace cv::menu;

namespace {

// Page geometry here runs at 15 units to the pixel: the helpers take pixel rectangles and
// multiply, so the 648-pixel form is stored as 9720.
constexpr float kT = 15;

} // namespace

// Gives each test a small page with a history that already holds one snapshot. That snapshot is
// the state undo returns to and not a level of its own, which is why PaintUndo.size() is 1 while
// the menu says 0 levels.
class Undo : public PageFixture {
protected:
    void SetUp() override
    {
        PageFixture::SetUp();
        undo = std::make_unique<UndoHistory>(*page, *host);
        page->formWidth = 648 * kT;
        page->formHeight = 488 * kT;
        page->BackgroundFill.fillType = FillSolid;
        // Picture 0 under text 1 under picture 3, and button 0 with shape 2 and text 2.
        Picture(0, QRect(10, 10, 40, 30));
        // The calls append to PaintObjectsOrder as they run, so their sequence here is the
        // stacking order, bottom first.
        Text(1, QRect(100, 100, 60, 20), false);
        Picture(3, QRect(200, 50, 80, 60));
        page->LoadControl(ItemButton, 0);
        Box(ItemButton, 0, QRect(300, 300, 150, 70));
        ButtonInfo& b = page->FrontPageButtons[0];
        b = ButtonInfo();
        b.style = StyleShape;
        // Minus one rather than 0, because 0 is the number of a real free-standing picture on this
        // page.
        b.picture = -1;
        b.shape = 2;
        b.text = 2;
        b.textCenterX = b.textCenterY = 50;
        page->LoadControl(ItemShape, 2);
        page->LoadBitmaps(ItemShape, 2);
        Box(ItemShape, 2, QRect(300, 300, 150, 70));
        // The shape is reached through its button, so it is flagged and left out of
        // PaintObjectsOrder; only the button is put in a paint order.
        page->FrontPageShapes[2].partOfButton = true;
        page->FrontPageShapes[2].shape = 2001;
        Text(2, QRect(340, 320, 60, 20), true);
        page->PaintButtonsOrder.append(0);
        // The snapshot must come after the whole page is built, or a test's first undo would go
        // back to a half-built page. Clearing the log afterwards keeps setup calls out of what the
        // tests count.
        undo->SaveUndoPoint();
        host->calls.clear();
    }
    // ASSERT_TRUE needs a void function and leaves only this one when it fails; the caller carries
    // on. The default 8 by 6 size is what the image replacement case looks for after undo.
    static void WriteFile(const QString& name, int w = 8, int h = 6)
    {
        QImage img(w, h, QImage::Format_RGB32);
        img.fill(Qt::red);
        ASSERT_TRUE(img.save(Working() + name, "JPG"));
    }
    void Box(FrontPageItemType kind, int n, QRect px)
    {
        CanvasControl& c = page->Control(kind, n);
        c.left = px.left() * kT;
        c.top = px.top() * kT;
        c.width = px.width() * kT;
        c.height = px.height() * kT;
    }
    // Each picture brings three working files: the image, its alpha and its edge. A test that
    // deletes a picture has to hand over all three, or the file list after undo will not match.
    void Picture(int n, QRect px)
    {
        page->LoadControl(ItemPicture, n);
        page->LoadBitmaps(ItemPicture, n);
        Box(ItemPicture, n, px);
        page->FrontPagePictures[n] = PictureInfo();
        page->FrontPagePictures[n].keepProportional = true;
        page->PaintObjectsOrder.append({ItemPicture, n});
        WriteFile(QStringLiteral("picture%1.jpg").arg(n));
        WriteFile(QStringLiteral("picture%1.alpha.jpg").arg(n));
        WriteFile(QStringLiteral("picture%1.edge.jpg").arg(n));
    }
    // A button's text stays out of PaintObjectsOrder, since it is stacked with its button and not
    // by itself.
    void Text(int n, QRect px, bool partOfButton)
    {
        page->LoadControl(ItemText, n);
        page->LoadBitmaps(ItemText, n);
        Box(ItemText, n, px);
        page->FrontPageTexts[n] = TextObjectInfo();
        page->FrontPageTexts[n].text.text = QStringLiteral("Words %1").arg(n);
        page->FrontPageTexts[n].partOfButton = partOfButton;
        if (!partOfButton)
            page->PaintObjectsOrder.append({ItemText, n});
    }
    // Keeps only the four host calls that draw an object's content, in the order made. Calls such
    // as DeleteObject and SetSize are dropped, so an empty result means nothing was redrawn, not
    // that the host was left alone.
    QStringList Renders() const
    {
        QStringList out;
        for (const QString& c : host->calls)
            if (c.startsWith(QLatin1String("LoadPictureAtCorrectSize"))
                || c.startsWith(QLatin1String("ApplyPictureEffects")) || c.startsWith(QLatin1String("DrawShape"))
                || c.startsWith(QLatin1String("LoadTextNew")))
                out << c;
        return out;
    }
    // The written form of the whole page; comparing two of these strings is how the tests decide
    // that a state has come back.
    QString PageText() { return WriteText(); }

    std::unique_ptr<UndoHistory> undo;
};

TEST_F(Undo, MenuCaptionAndKeys)
{
    EXPECT_EQ(undo->MenuCaption, QStringLiteral("Undo (0 levels)"));
    EXPECT_FALSE(undo->MenuEnabled);
    // With only the first snapshot left, a click must do nothing; the size stays 1.
    undo->mnuUndo_Click();
    EXPECT_EQ(undo->PaintUndo.size(), 1);
    undo->SaveUndoPoint();
    EXPECT_EQ(undo->MenuCaption, QStringLiteral("Undo (1 levels)"));
    EXPECT_TRUE(undo->MenuEnabled);
    undo->mnuUndo_Click();
    EXPECT_EQ(undo->MenuCaption, QStringLiteral("Undo (0 levels)"));
    EXPECT_FALSE(undo->MenuEnabled);
    undo->SaveUndoPoint();
    // Keys are not reused: ID2 went to the snapshot that was just undone, so the next one is ID3.
    EXPECT_EQ(undo->PaintUndoKeys, (QStringList {QStringLiteral("ID1"), QStringLiteral("ID3")}));

    // Nothing is taken while a page loads; the snapshot holds its three parts.
    page->LoadingFrontPage = true;
    undo->SaveUndoPoint();
    EXPECT_EQ(undo->PaintUndo.size(), 2);
    const ParsedRecord rec = mdlFileFormat::ParseRecord(undo->PaintUndo.first());
    EXPECT_EQ(rec.FieldNames, (QStringList {QStringLiteral("fileData"), QStringLiteral("selectedRowInObjectList")}));
    EXPECT_TRUE(rec.FieldValues[0].contains(QLatin1String("picture3.edge.jpg|")));
    EXPECT_EQ(rec.ObjectNames.first(), QStringLiteral("Form"));
}

// One table: a change, then Undo; the page text, the working files and the
// renders that the undo made.
TEST_F(Undo, EachChangeIsUndoneRenderingOnlyWhatDiffers)
{
    // Taken once for the whole table. The cases share one page and one history, so each must end
    // exactly where it began, and a case that fails can upset those after it.
    const QString before = PageText();
    const QStringList filesBefore = QDir(Working()).entryList(QDir::Files, QDir::Name);
    // The renders are the exact calls expected from the undo, in order. An empty check is an empty
    // std::function, which the loop tests for before calling.
    struct Case {
        const char* name;
        std::function<void()> change;
        QStringList renders;
        std::function<void()> check;
    };
    // The pattern to keep: a changed position or stacking order needs no drawing, while a changed
    // size, text, style or image file redraws that one object. Dragging picture 3 by 30 pixels
    // moves it 450 units and expects no render; widening it by the same amount expects two calls.
    const QList<Case> cases = {
        {"drag a picture", [&] { page->Control(ItemPicture, 3).left += 30 * kT; }, {}, {}},
        {"resize a picture", [&] { page->Control(ItemPicture, 3).width += 30 * kT; },
            {QStringLiteral("LoadPictureAtCorrectSize 3"), QStringLiteral("ApplyPictureEffects 3")}, {}},
        {"edit a text", [&] { page->FrontPageTexts[1].text.text = QStringLiteral("Other"); },
            {QStringLiteral("LoadTextNew 1")}, {}},
        {"restyle the button's shape", [&] { page->FrontPageShapes[2].shape = 3000; }, {QStringLiteral("DrawShape 2")},
            {}},
        {"replace a picture's image",
            [&] {
                // The old file must be handed to the undo step before it is overwritten, otherwise
                // the 8 by 6 image would be lost and only the 30 by 30 one would remain.
                undo->SaveInUndoStep(QStringLiteral("picture0.jpg"));
                WriteFile(QStringLiteral("picture0.jpg"), 30, 30);
            },
            {QStringLiteral("LoadPictureAtCorrectSize 0"), QStringLiteral("ApplyPictureEffects 0")},
            [&] { EXPECT_EQ(QImage(Working() + QStringLiteral("picture0.jpg")).size(), QSize(8, 6)); }},
        {"delete a picture",
            [&] {
                // The files are handed over before the picture is unloaded, so that the undo can
                // bring them back with the object.
                for (const char* s : {".jpg", ".alpha.jpg", ".edge.jpg"})
                    undo->SaveInUndoStep(QStringLiteral("picture3") + QLatin1String(s));
                page->UnloadObject(ItemPicture, 3);
            },
            {QStringLiteral("LoadPictureAtCorrectSize 3"), QStringLiteral("ApplyPictureEffects 3")},
            [&] {
                // Picture 3 was on top, so it must return as the last entry and not merely
                // somewhere in the order.
                EXPECT_EQ(page->PaintObjectsOrder.last(), (ObjectRef {ItemPicture, 3}));
                EXPECT_TRUE(page->FrontPagePictures[3].hasAlpha);
            }},
        {"add a shape",
            [&] {
                // Nothing is handed to SaveInUndoStep because the file is new. The undo has to
                // remove both the control and shape5.jpg, which the file list comparison in the
                // loop confirms.
                page->LoadControl(ItemShape, 5);
                page->LoadBitmaps(ItemShape, 5);
                Box(ItemShape, 5, QRect(0, 0, 100, 100));
                page->PaintObjectsOrder.append({ItemShape, 5});
                WriteFile(QStringLiteral("shape5.jpg"));
            },
            {},
            [&] {
                EXPECT_EQ(host->CallsStartingWith(QStringLiteral("DeleteObject")),
                    QStringList {QStringLiteral("DeleteObject 7 5")});
                EXPECT_FALSE(page->IsLoaded(ItemShape, 5));
            }},
        {"move the button",
            [&] {
                // The button and its two parts move by the same 45 pixels; as no size changes,
                // neither part is drawn again.
                for (auto [kind, n] : {std::pair {ItemButton, 0}, std::pair {ItemShape, 2}, std::pair {ItemText, 2}})
                    page->Control(kind, n).top += 45 * kT;
            },
            {}, {}},
        {"restack", [&] { page->PaintObjectsOrder.move(0, 2); }, {}, {}},
        {"resize the page", [&] { host->SetSize(720, 480); }, {},
            [&] {
                // The fixture's form is 648 by 488, 8 more each way than the size the host is
                // asked for.
                EXPECT_EQ(host->CallsStartingWith(QStringLiteral("SetSize")).last(), QStringLiteral("SetSize 640 480"));
            }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        undo->SaveUndoPoint();
        // Guards against a change that does nothing, which would make the comparison after undo
        // pass without proving anything.
        if (QLatin1String(c.name) != QLatin1String("replace a picture's image")) // only its files change
            EXPECT_NE(PageText(), before);
        // Cleared after the snapshot, so that Renders sees only what the undo itself called.
        host->calls.clear();
        undo->mnuUndo_Click();
        EXPECT_EQ(PageText(), before);
        EXPECT_EQ(Renders(), c.renders);
        EXPECT_EQ(QDir(Working()).entryList(QDir::Files, QDir::Name), filesBefore);
        // The level's folder must go with its snapshot; PaintUndo is back to the single first
        // entry, ready for the next case.
        EXPECT_FALSE(QDir(UndoHistory::UndoStore() + QStringLiteral("1")).exists());
        EXPECT_EQ(undo->PaintUndo.size(), 1);
        EXPECT_FALSE(page->undoing);
        if (c.check)
            c.check();
    }
    EXPECT_TRUE(reports.reports.empty()) << ReportedProcedures().join(QLatin1Char(' ')).toStdString();
}

TEST_F(Undo, UnknownSectionsAndTheObjectList)
{
    // Starts the writer's nesting afresh before sections are appended by hand to a finished
    // snapshot.
    mdlFileFormat::ResetDepth();
    QString s = undo->PaintUndo.first();
    s += mdlFileFormat::BeginObject(QStringLiteral("objectlist"))
        + mdlFileFormat::EndObject(QStringLiteral("objectlist"));
    s += mdlFileFormat::BeginObject(QStringLiteral("Sticker")) + mdlFileFormat::EndObject(QStringLiteral("Sticker"));
    // Called directly, so no history entry is used up. The object list section must pass without a
    // prompt, and only the unknown one is named.
    undo->UndoToThisState(s);
    EXPECT_EQ(prompt.Texts(), QStringList {QStringLiteral("unexpected: Sticker")});
}

TEST_F(Undo, FillBackAreaOffRestoresGrey)
{
    // Three states result: off in the setup snapshot, on with colour 255, then off again. The
    // first undo must return to the middle one and the second to the setup one.
    page->chkBackgroundAreaColor = 1;
    page->backAreaColor = 255;
    undo->SaveUndoPoint();
    page->chkBackgroundAreaColor = 0;
    undo->SaveUndoPoint();
    undo->mnuUndo_Click();
    EXPECT_EQ(page->chkBackgroundAreaColor, 1);
    EXPECT_EQ(page->DesignerBackColor(), 255);
    undo->mnuUndo_Click();
    EXPECT_EQ(page->chkBackgroundAreaColor, 0);
    // This is 0x808080, the grey shown while the option is off.
    EXPECT_EQ(page->DesignerBackColor(), 8421504);
    EXPECT_FALSE(host->CallsStartingWith(QStringLiteral("BackAreaChanged")).isEmpty());
}

TEST_F(Undo, ARebuildThatFailsPartWayRebuildsTheWholePage)
{
    const QString before = PageText();
    page->FrontPageTexts[1].text.text = QStringLiteral("Other");
    page->Control(ItemPicture, 0).left += 5 * kT;
    undo->SaveUndoPoint();
    bool thrown = false;
    // Throws on the first text render only, so the partial rebuild fails and the full rebuild that
    // follows can finish.
    host->onLoadTextNew = [&](int) {
        if (!thrown) {
            thrown = true;
            throw std::runtime_error("renderer fault");
        }
    };
    undo->mnuUndo_Click();
    EXPECT_TRUE(thrown);
    // The failure is reported once, yet the step still counts as done: the page matches and the
    // level is used up.
    EXPECT_EQ(ReportedProcedures(), QStringList {QStringLiteral("UndoToThisState")});
    EXPECT_EQ(PageText(), before);
    EXPECT_EQ(undo->PaintUndo.size(), 1);
    EXPECT_FALSE(page->undoing);
}

TEST_F(Undo, TheSelectedRowComesBack)
{
    // The lambda reads this variable by reference, so each snapshot records the value it has at
    // that moment: 3, then 0.
    int row = 3;
    undo->objectListRow = [&] { return row; };
    QList<int> chosen;
    undo->setObjectListRow = [&](int r) { chosen << r; };
    undo->SaveUndoPoint();
    row = 0;
    undo->SaveUndoPoint();
    undo->mnuUndo_Click();
    EXPECT_EQ(chosen, QList<int> {3});
    undo->mnuUndo_Click(); // the first snapshot's row 0 leaves the list as rebuilt
    EXPECT_EQ(chosen, QList<int> {3});
}

TEST_F(Undo, AFileThatCannotBeMovedBackLeavesTheHistoryAsItWas)
{
    // Puts the three files in level 1, which becomes an undoable step with the snapshot below.
    for (const char* s : {".jpg", ".alpha.jpg", ".edge.jpg"})
        undo->SaveInUndoStep(QStringLiteral("picture3") + QLatin1String(s));
    page->UnloadObject(ItemPicture, 3);
    undo->SaveUndoPoint();
    const QString level = UndoHistory::UndoStore() + QStringLiteral("1/");
    // Something in the way of picture3.jpg that cannot be set aside.
    ASSERT_TRUE(QDir().mkpath(Working() + QStringLiteral("picture3.jpg/in")));
    // The name used for setting aside is also taken by a folder with something in it, so the
    // obstacle cannot be moved there.
    ASSERT_TRUE(QDir().mkpath(level + QStringLiteral("picture3.jpg.undo-current/in")));
    undo->mnuUndo_Click();
    EXPECT_EQ(ReportedProcedures(), QStringList {QStringLiteral("RestoreAnyDeletedFiles")});
    EXPECT_EQ(undo->PaintUndo.size(), 2);
    EXPECT_EQ(undo->MenuCaption, QStringLiteral("Undo (1 levels)"));
    EXPECT_FALSE(page->IsLoaded(ItemPicture, 3));
    // All or nothing: one blocked file must leave all three in the level folder, with none left
    // behind in the working folder, so that the step can be tried again.
    for (const char* s : {".jpg", ".alpha.jpg", ".edge.jpg"})
        EXPECT_TRUE(QFileInfo(level + QStringLiteral("picture3") + QLatin1String(s)).isFile()) << s;
    EXPECT_FALSE(QFile::exists(Working() + QStringLiteral("picture3.alpha.jpg")));

    // Once the way is clear the step goes through.
    QDir(Working() + QStringLiteral("picture3.jpg")).removeRecursively();
    QDir(level + QStringLiteral("picture3.jpg.undo-current")).removeRecursively();
    undo->mnuUndo_Click();
    EXPECT_TRUE(page->IsLoaded(ItemPicture, 3));
    EXPECT_TRUE(QFileInfo(Working() + QStringLiteral("picture3.jpg")).isFile());
    EXPECT_FALSE(QDir(level).exists());
}
