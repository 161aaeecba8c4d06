// The composed page: background, objects in paint order, buttons, disc guide
// and grid; the paint list, the drag cache and the button map.
#include "CanvasFixture.h"

#include "GifCodec.h"
#include "FakePageHost.h"
#include "GoldenImage.h"
#include "HeadlessPage.h"
#include "ImageControl.h"
#include "PageCompositor.h"
#include "PageSaver.h"
#include "ProjectState.h"
#include "TestHelpers.h"
#include "mdlRaredoFolders.h"
#include "TestEnvironment.h"

#include <QFile>
#include <QFileInfo>
#include <QPainter>

using namespace cv::menu;
using namespace cv::menu::testing;

namespace {

// Composes a 720 x 480 page on a solid colour, grid off, from objects made by hand. Such objects
// skip the renderers, so a pixel of the page can be predicted from what was put in. They do not
// enter PaintObjectsOrder either: unless a test lists them there, they are painted only as parts
// of a button.
class Compositor : public CanvasFixture {
protected:
    void SetUp() override
    {
        CanvasFixture::SetUp();
        compositor = std::make_unique<PageCompositor>(page, *renderers);
        SetPageSize(720, 480);
        page.BackgroundFill.fillType = FillSolid;
        page.BackgroundFill.solidColor = cv::MakeRgbLong(20, 40, 60);
        compositor->ShowGrid = false;
    }

    void SetPageSize(int w, int h)
    {
        // The form is measured at 15 units to the pixel and includes a frame on both sides, so the
        // page bitmap comes out at exactly w x h.
        page.formWidth = float((w + 2 * kFormFramePixels) * 15);
        page.formHeight = float((h + 2 * kFormFramePixels) * 15);
    }

    void Place(FrontPageItemType kind, int index, int x, int y)
    {
        CanvasControl& c = page.Control(kind, index);
        c.left = float(x * 15);
        c.top = float(y * 15);
    }

    // An object whose own and composed bitmaps are the picture (colours as
    // given, alpha from the picture), at (x, y).
    void HandMade(FrontPageItemType kind, int index, const QImage& argb, int x, int y)
    {
        AddObject(kind, index, argb.width(), argb.height());
        Place(kind, index, x, y);
        cv::ImageBitmap b;
        b.color = argb.convertToFormat(QImage::Format_RGB32);
        b.bitsPerPixel = 32;
        // RGB32 carries no alpha, so it goes into a grey plane of its own, one byte per pixel.
        QImage a(argb.width(), argb.height(), QImage::Format_Grayscale8);
        for (int yy = 0; yy < argb.height(); ++yy)
            for (int xx = 0; xx < argb.width(); ++xx)
                a.scanLine(yy)[xx] = uchar(qAlpha(argb.pixel(xx, yy)));
        b.alpha = a;
        // The same bitmap serves as own layer and composed result, so no renderer has to run.
        // Resetting the effects below makes the record agree with a bitmap that has no room for
        // shadow or glow.
        page.Layers(kind, index)->SetImageHandle(b);
        page.Composed(kind, index)->SetImageHandle(b);
        if (kind == ItemPicture)
            page.FrontPagePictures[index].specialEffects = {};
        if (kind == ItemShape)
            page.FrontPageShapes[index].specialEffects = {};
    }

    static QImage Solid(int w, int h, QRgb c)
    {
        QImage img(w, h, QImage::Format_ARGB32);
        img.fill(c);
        return img;
    }

    // A button of the style with its parts, which the test has made.
    void MakeButton(int b, int style, int picture, int shape, int text)
    {
        // Parts that a style does not use are passed as -1 and never serve as an index here, since
        // picture and shape are flagged only for their own style. The text is flagged for all
        // styles, so each button needs a valid one. The order of the calls is the paint order of
        // the buttons.
        page.LoadControl(ItemButton, b);
        ButtonInfo& r = page.FrontPageButtons[b];
        r.style = style;
        r.picture = qint16(picture);
        r.shape = qint16(shape);
        r.text = qint16(text);
        if (style == StyleImage)
            page.FrontPagePictures[picture].partOfButton = true;
        if (style == StyleShape)
            page.FrontPageShapes[shape].partOfButton = true;
        page.FrontPageTexts[text].partOfButton = true;
        page.PaintButtonsOrder.append(b);
    }

    // Tests keep the result across later paints, so it has to be a snapshot and not follow the
    // page.
    QImage Page() const { return compositor->leadPaint.ImageHandle().color; }

    // Reads the button map back as grey values.
    QImage ButtonMap() const
    {
        cv::gif::Decoded d;
        if (!cv::gif::Decode(cv::testing::ReadBytes(dir.filePath(QStringLiteral("ButtonAlpha.gif"))), d))
            return {};
        return d.image.convertToFormat(QImage::Format_RGB32);
    }

    std::unique_ptr<PageCompositor> compositor;
};

// The fixture page: a fade, a masked picture with a shadow, a turned shape
// with a glow, a see-through text and one button of each style.
class FixturePage : public Compositor {
protected:
    // The order for an object is: add, place, write its files, fill in the record, render. A
    // record changed after rendering would not reach the bitmap.
    void SetUp() override
    {
        Compositor::SetUp();
        page.BackgroundFill = {FillFade, 0, 4001, cv::MakeRgbLong(93, 126, 178), cv::MakeRgbLong(16, 59, 105), false, {}};
        // The base setup chose a solid fill; the flag has the next paint build the fade.
        page.NeedToCreateBackground = true;

        AddObject(ItemPicture, 0, 200, 150);
        Place(ItemPicture, 0, 40, 40);
        WritePicture(QStringLiteral("picture0.jpg"), Picture(200, 150));
        WritePicture(QStringLiteral("picture0.alpha.jpg"), DiscMask(200, 150, false));
        PictureInfo& pic = page.FrontPagePictures[0];
        pic.hasAlpha = true;
        pic.specialEffects = {true, 6, 2, false, 2, 0xFFFFFF, false, 50};
        renderers->LoadPictureAtCorrectSize(0);
        renderers->ApplyPictureEffects(0);

        AddObject(ItemShape, 0, 160, 100);
        Place(ItemShape, 0, 300, 60);
        ShapeInfo& sh = page.FrontPageShapes[0];
        sh.shape = 2001;
        sh.fill.fillType = FillSolid;
        sh.fill.solidColor = cv::MakeRgbLong(230, 140, 30);
        sh.border = {cv::MakeRgbLong(40, 40, 120), true, 2};
        sh.specialEffects = {false, 4, 1, true, 2, cv::MakeRgbLong(255, 255, 140), false, 50};
        sh.rotate = {true, 3, 20, 0};
        renderers->DrawShape(0);

        // Text() replaces the effects as a whole, so transparency is switched on after it, yet
        // before the text is rendered.
        Text(0, QStringLiteral("Our Family Album"), 60, 240).specialEffects.transparency = true;
        page.FrontPageTexts[0].specialEffects.transparencyAmount = 40;
        renderers->LoadTextNew(0);
        // Bottom to top. Parts of buttons are left out, as they are painted through
        // PaintButtonsOrder, above these.
        page.PaintObjectsOrder = {{ItemPicture, 0}, {ItemShape, 0}, {ItemText, 0}};

        // Buttons: image style, shape style, link style.
        AddObject(ItemPicture, 1, 120, 50);
        Place(ItemPicture, 1, 480, 320);
        WritePicture(QStringLiteral("picture1.jpg"), Picture(120, 50));
        page.FrontPagePictures[1].specialEffects = {true, 4, 1, false, 2, 0xFFFFFF, false, 50};
        renderers->LoadPictureAtCorrectSize(1);
        renderers->ApplyPictureEffects(1);
        Text(1, QStringLiteral("Photos"), 500, 330);
        renderers->LoadTextNew(1);
        MakeButton(0, StyleImage, 1, -1, 1);

        AddObject(ItemShape, 1, 120, 50);
        Place(ItemShape, 1, 480, 390);
        ShapeInfo& bs = page.FrontPageShapes[1];
        bs.shape = 3001;
        bs.fill = {FillFade, 0, 1002, cv::MakeRgbLong(120, 200, 120), cv::MakeRgbLong(20, 90, 30), false, {}};
        bs.specialEffects = {true, 4, 1, false, 2, 0xFFFFFF, false, 50};
        renderers->DrawShape(1);
        Text(2, QStringLiteral("Stories"), 500, 400);
        renderers->LoadTextNew(2);
        MakeButton(1, StyleShape, -1, 1, 2);

        Text(3, QStringLiteral("Home"), 300, 420);
        page.FrontPageTexts[3].text.underline = true;
        renderers->LoadTextNew(3);
        MakeButton(2, StyleLink, -1, -1, 3);
        // A fatal failure in SetUp keeps the test body from running, so a report found there comes
        // from the test's own steps.
        ASSERT_TRUE(reports.isEmpty());
    }

    TextObjectInfo& Text(int index, const QString& text, int x, int y)
    {
        AddObject(ItemText, index, 10, 10);
        Place(ItemText, index, x, y);
        TextObjectInfo& T = page.FrontPageTexts[index];
        T.text.text = text;
        T.text.font = QStringLiteral("Arial");
        T.text.size = 20;
        T.text.color = cv::MakeRgbLong(250, 250, 240);
        T.specialEffects = {true, 3, 1, false, 2, 0xFFFFFF, false, 50};
        return T;
    }
};

TEST_F(FixturePage, ComposesWithAndWithoutGridAndGuide)
{
    compositor->CreateGridImage();
    compositor->CreateCDGuide();
    compositor->StartPainting();
    EXPECT_TRUE(cv::testing::MatchesGolden(Page(), GoldenPath(QStringLiteral("page.png"))));
    // Three objects, picture and text of the image button, shape and text of the shape button, and
    // the link's text.
    EXPECT_EQ(compositor->PaintListCount, 3 + 2 + 2 + 1);

    compositor->ShowGrid = true;
    compositor->ShowCDGuide = true;
    compositor->StartPainting();
    EXPECT_TRUE(cv::testing::MatchesGolden(Page(), GoldenPath(QStringLiteral("page-grid-guide.png"))));

    // A paint for saving leaves both out again; NoGrid alone keeps the guide.
    const QImage plain = Page();
    compositor->PaintingForSave = true;
    compositor->StartPainting();
    // The flag stays set until it is cleared, and the next paint must count as an ordinary one.
    compositor->PaintingForSave = false;
    compositor->PaintFrontPage(true, QString());
    const QImage guideOnly = Page();
    compositor->ShowGrid = compositor->ShowCDGuide = false;
    compositor->StartPainting();
    EXPECT_EQ(compositor->PaintListCount, 8);
    const QImage bare = Page();
    EXPECT_NE(guideOnly, bare);
    EXPECT_NE(plain, bare);
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(FixturePage, DragPaintsBlendFromTheCacheYetEqualAFullPaint)
{
    compositor->StartPainting();
    // Drag the shape: the first paint captures the page under it.
    compositor->ItemToDrag = ObjectRef {ItemShape, 0};
    // Marks the next paint as the one that fills the cache. The test never clears the flag, so the
    // paint itself has to, or each later one would capture again.
    compositor->FirstTimePaintingWithDrag = true;
    Place(ItemShape, 0, 320, 80);
    compositor->StartPainting();
    const QImage full = Page();
    const int count = compositor->PaintListCount;
    // Later paints start from the cache: the picture below is not blended
    // again (spoiling its bitmap changes nothing), yet it is still recorded.
    Place(ItemShape, 0, 330, 90);
    compositor->StartPainting();
    const QImage dragged = Page();
    page.Composed(ItemPicture, 0)->FillImage(0x0000FF);
    compositor->StartPainting();
    EXPECT_EQ(Page(), dragged);
    EXPECT_EQ(compositor->PaintListCount, count);
    // Kind 1 is a picture, the first entry of PaintObjectsOrder. What lies under the dragged
    // object stays in the list although its pixels come from the cache.
    EXPECT_EQ(compositor->PaintList[0].itemKind, 1);
    // Byte for byte what a full paint makes, once the picture is put back.
    renderers->ApplyPictureEffects(0);
    // Without a dragged item the paint goes the full way. The shape is still at (330, 90), so the
    // result must equal the cached one.
    compositor->ItemToDrag.reset();
    compositor->StartPainting();
    EXPECT_EQ(Page(), dragged);
    EXPECT_NE(full, dragged);
}

TEST_F(FixturePage, ASaveWritesThePageWithoutButtonsFirst)
{
    compositor->PaintingForSave = true;
    compositor->PaintFrontPage(true, dir.path() + QLatin1Char('/'));
    cv::ImageControl saved;
    ASSERT_EQ(saved.LoadImageFile(dir.filePath(QStringLiteral("FrontPageNoButtons.jpg")), 24), 0);
    EXPECT_EQ(saved.ImageWidth(), 720);
    // Hidden buttons: neither the file nor the button parts.
    QFile::remove(dir.filePath(QStringLiteral("FrontPageNoButtons.jpg")));
    compositor->HideButtons = true;
    compositor->PaintFrontPage(true, dir.path() + QLatin1Char('/'));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("FrontPageNoButtons.jpg"))));
    // Only the entries of PaintObjectsOrder are left; the five button parts are gone from the list
    // too.
    EXPECT_EQ(compositor->PaintListCount, 3);
}

TEST_F(FixturePage, ASavedPageFolderComposesHeadlessAsTheCanvasShowedIt)
{
    // The project state is global: keep it, work on a blank one in a folder of its own, and put it
    // back at the end so that other tests do not see this project.
    const ProjectStateRecord saved = ProjectState;
    ProjectState = ProjectStateRecord();
    ProjectState.ProjectsFolder = cv::testing::MakeTempDir(QStringLiteral("projects")) + QLatin1Char('/');
    ProjectState.ProjectNumber = 1;
    // The save takes the page's files from the working folder, so point it to where the fixture
    // wrote its pictures.
    MenuPage::SetWorkingFolderOverride(dir.path() + QLatin1Char('/'));
    const QString frontPg = mdlRaredo::GetFolder(mdlRaredo::FrontPageFolderKind, CurrentProject);
    QDir().mkpath(frontPg);

    // Painted with the buttons visible, while the save below runs with them hidden. The comparison
    // with the headless page therefore proves that the saved page has its buttons.
    compositor->StartPainting();
    const QImage shown = Page();
    // Hidden buttons are saved all the same.
    compositor->HideButtons = true;
    FakePageHost pageHost(page);
    EXPECT_TRUE(PageSaver(page, pageHost, *compositor).SaveFrontPage());
    EXPECT_TRUE(compositor->HideButtons);
    for (const char* name : {"FrontPage.jpg", "FrontPageNoButtons.jpg", "FrontPageThumb.jpg", "ButtonAlpha.gif", "Image.knvl",
             "picture0.jpg", "picture0.alpha.jpg", "picture1.jpg"})
        EXPECT_TRUE(QFile::exists(frontPg + name)) << name;
    MenuPage::SetWorkingFolderOverride(QString());

    const QString working = cv::testing::MakeTempDir(QStringLiteral("headless")) + QLatin1Char('/');
    const QImage headless = ComposePageFolder(frontPg, working);
    ASSERT_EQ(headless.size(), QSize(720, 480));
    // Both go to RGB32, so the formats do not matter but the colours must match exactly.
    EXPECT_EQ(headless.convertToFormat(QImage::Format_RGB32), shown.convertToFormat(QImage::Format_RGB32));
    EXPECT_TRUE(ComposePageFolder(working + QStringLiteral("nothing"), working).isNull());
    // Read as a disc label, to be shown only: the project gains no folder.
    const QString discLabel = mdlRaredo::GetFolder(mdlRaredo::DiscLabelFolderKind, CurrentProject);
    // If the folder were there already, the check after composing would prove nothing.
    ASSERT_FALSE(QFileInfo::exists(discLabel));
    EXPECT_FALSE(ComposePageFolder(frontPg, working, ModeDiscLabel).isNull());
    EXPECT_FALSE(QFileInfo::exists(discLabel));
    EXPECT_TRUE(reports.isEmpty());
    ProjectState = saved;
}

TEST_F(Compositor, PaintListEntriesByStyleAndTextPlace)
{
    // The part numbers differ from the button numbers 0 to 2, so an entry that recorded the button
    // instead would be caught.
    HandMade(ItemPicture, 5, Solid(40, 20, qRgba(200, 0, 0, 255)), 10, 10);
    HandMade(ItemShape, 6, Solid(40, 20, qRgba(0, 200, 0, 255)), 60, 10);
    HandMade(ItemText, 1, Solid(30, 10, qRgba(0, 0, 200, 255)), 100, 50);
    HandMade(ItemText, 2, Solid(30, 10, qRgba(0, 0, 200, 255)), 100, 80);
    HandMade(ItemText, 3, Solid(30, 10, qRgba(0, 0, 200, 255)), 100, 110);
    page.FrontPageTexts[3].rotate.rotate = true;
    MakeButton(0, StyleImage, 5, -1, 1);
    MakeButton(1, StyleShape, -1, 6, 2);
    MakeButton(2, StyleLink, -1, -1, 3);
    compositor->StartPainting();
    // Picture and text, shape and text, text alone: 2 + 2 + 1. It has to stop here on failure,
    // since the loop reads five entries.
    ASSERT_EQ(compositor->PaintListCount, 5);
    const auto& L = compositor->PaintList;
    struct Want {
        // Kind 1 is a picture, 2 a shape, 3 a text. The text placed at (100, 50) is expected at
        // (100 - 10, 50 - 10) = (90, 40); the turned one is not moved and stays at (100, 110).
        int kind, index, left, top;
    } want[] = {{1, 5, 10, 10}, {3, 1, 90, 40}, {2, 6, 60, 10}, {3, 2, 90, 70}, {3, 3, 100, 110}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(L[i].itemKind, want[i].kind) << i;
        EXPECT_EQ(L[i].itemIndex, want[i].index) << i;
        EXPECT_EQ(L[i].left, want[i].left) << i;
        EXPECT_EQ(L[i].top, want[i].top) << i;
        EXPECT_EQ(L[i].blendX, want[i].left) << i;
    }
    // The unrotated text is blended at its box less 10.
    EXPECT_EQ(QColor(Page().pixel(90, 40)), QColor(0, 0, 200));
    EXPECT_EQ(QColor(Page().pixel(89, 40)), QColor(20, 40, 60));

    // While painting is held back nothing changes, not even the count.
    page.DontPaintMe = true;
    // Emptied while painting is held back: the count of 5 must last until the next real paint,
    // which finds no buttons and gives 0.
    page.PaintButtonsOrder.clear();
    compositor->StartPainting();
    EXPECT_EQ(compositor->PaintListCount, 5);
    page.DontPaintMe = false;
    compositor->StartPainting();
    EXPECT_EQ(compositor->PaintListCount, 0);
}

TEST_F(Compositor, APendingRepaintIsSatisfiedByAnyPaint)
{
    int shown = 0;
    compositor->onShowPage = [&](const QImage&) { ++shown; };
    compositor->RequestRepaint();
    // The direct paint uses up the request, so RunPendingRepaint has nothing left to do and the
    // count stays at 1.
    compositor->StartPainting();
    EXPECT_FALSE(compositor->RepaintPending());
    compositor->RunPendingRepaint();
    EXPECT_EQ(shown, 1);
    compositor->RequestRepaint();
    compositor->RunPendingRepaint();
    EXPECT_EQ(shown, 2);
}

TEST_F(Compositor, APageBitmapThatCannotBeMadeKeepsTheShownPicture)
{
    int shown = 0;
    compositor->onShowPage = [&](const QImage&) { ++shown; };
    compositor->StartPainting();
    ASSERT_EQ(shown, 1);
    // The page bitmap cannot be made at this width. The paint then has to stop before onShowPage,
    // leave a report and keep the last good bitmap, 720 wide.
    SetPageSize(40000, 100);
    compositor->StartPainting();
    EXPECT_EQ(shown, 1);
    ASSERT_FALSE(reports.isEmpty());
    EXPECT_EQ(reports.last().procedure, "PaintFrontPage");
    EXPECT_EQ(compositor->leadPaint.ImageWidth(), 720);
}

TEST_F(Compositor, DiscGuideBoxes)
{
    struct Case {
        int w, h;
        // The side is 0.95 of the shorter page side: 400 x 0.95 = 380. Along the longer side the
        // box starts at half the difference, (500 - 400) / 2 = 50, and along the shorter one at
        // 0.025 x 400 = 10. A square page counts as wide: x is 0 and y is 0.025 x 600 = 15.
        QRectF outer;
    } cases[] = {
        {500, 400, {50, 10, 380, 380}},
        {400, 500, {10, 50, 380, 380}},
        {600, 600, {0, 15, 570, 570}},
        {1, 1, {0, 0.025, 0.95, 0.95}},
    };
    for (const Case& c : cases) {
        const DiscGuideBoxes b = PageCompositor::GuideBoxes(c.w, c.h);
        EXPECT_NEAR(b.outer.x(), c.outer.x(), 1e-9) << c.w << "x" << c.h;
        EXPECT_NEAR(b.outer.y(), c.outer.y(), 1e-9) << c.w << "x" << c.h;
        EXPECT_NEAR(b.outer.width(), c.outer.width(), 1e-9) << c.w << "x" << c.h;
    }
    const DiscGuideBoxes b = PageCompositor::GuideBoxes(500, 400);
    // 0.37 x 380 = 140.6, centred in the outer box: 50 + (380 - 140.6) / 2 = 169.7 and 10 + 119.7
    // = 129.7.
    EXPECT_NEAR(b.hub.width(), 140.6, 1e-9);
    EXPECT_NEAR(b.hub.x(), 169.7, 1e-9);
    EXPECT_NEAR(b.hub.y(), 129.7, 1e-9);

    // The overlay: grey 140 at alpha 140 outside, clear on the ring, black edges.
    SetPageSize(500, 400);
    compositor->CreateCDGuide();
    const cv::ImageControl& g = compositor->leadCDGuide;
    // The disc's centre is (50 + 190, 10 + 190) = (240, 200). (100, 200) is 140 away, between the
    // hub's radius of 70.3 and the outer 190, so it lies on the ring; (50, 200) is exactly on the
    // outer edge.
    EXPECT_EQ(g.PixelAlpha(5, 5), 140);
    EXPECT_EQ(g.PixelColor(5, 5), cv::MakeRgbLong(140, 140, 140));
    EXPECT_EQ(g.PixelAlpha(100, 200), 0);
    EXPECT_EQ(g.PixelAlpha(240, 200), 140); // the hub
    EXPECT_EQ(g.PixelAlpha(50, 200), 255); // the outer edge
    EXPECT_EQ(g.PixelColor(50, 200), 0);
    // The smallest page: a disc side of 0.95 must still give bitmaps one pixel wide and no report.
    SetPageSize(1, 1);
    compositor->CreateCDGuide();
    page.NeedToCreateBackground = true;
    compositor->StartPainting();
    EXPECT_EQ(compositor->leadCDGuide.ImageWidth(), 1);
    EXPECT_EQ(page.leadJustBackground.ImageWidth(), 1);
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(Compositor, GridTileHasFourHundredDots)
{
    compositor->CreateGridImage();
    const cv::ImageBitmap t = compositor->leadGrid.ImageHandle();
    ASSERT_EQ(t.width(), 300);
    // 20 x 20 dots of 2 x 2 pixels make 1600 set pixels. At a step of 300 / 20 = 15 the last dot
    // starts at 19 x 15 = 285 and ends at 286, so the next tile carries on at 300 in the same
    // step.
    int opaque = 0, lastX = -1;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 300; ++x)
            if (const int a = t.alpha.constScanLine(y)[x]; a != 0) {
                EXPECT_EQ(a, 130);
                ++opaque;
                lastX = std::max(lastX, x);
            }
    EXPECT_EQ(opaque, 400 * 4);
    EXPECT_EQ(lastX, 286);
    EXPECT_NE(t.alpha.constScanLine(285)[285], 0);
    // Premultiplied: the white top-left pixel holds 255 x 130 / 255.
    EXPECT_EQ(qRed(t.color.pixel(285, 285)), 130);
    EXPECT_EQ(qRed(t.color.pixel(286, 286)), 0);
}

TEST_F(Compositor, TiledPictureRepeatsAndSwitchingFillsReadsNoFile)
{
    SetPageSize(500, 400);
    // Blue with a white block at the top left. Red tells the two apart, as blue is high in both;
    // the limits of 200 and 40 leave room for JPEG loss.
    QImage tile(100, 100, QImage::Format_RGB32);
    tile.fill(QColor(0, 0, 255));
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            tile.setPixel(x, y, qRgb(255, 255, 255));
    WritePicture(QStringLiteral("background.jpg"), tile);
    page.BackgroundFill.fillType = FillImage;
    page.BackgroundFill.imageTile = true;
    page.NeedToLoadBackground = true;
    compositor->CreateBackground(false);
    const QImage bg = page.leadJustBackground.ImageHandle().color;
    int corners = 0;
    // The page holds 5 x 4 whole tiles, and (5, 5) in each is the middle of the white block.
    for (int y = 0; y < 400; y += 100)
        for (int x = 0; x < 500; x += 100)
            corners += qBlue(bg.pixel(x + 5, y + 5)) > 200 && qRed(bg.pixel(x + 5, y + 5)) > 200;
    EXPECT_EQ(corners, 5 * 4);
    EXPECT_LT(qRed(bg.pixel(50, 50)), 40);
    // To solid and back without a new picture: the same picture, from memory.
    QFile::remove(dir.filePath(QStringLiteral("background.jpg")));
    // NeedToLoadBackground is not set again and the file is gone, so the last CreateBackground can
    // succeed only with the picture it kept.
    page.BackgroundFill.fillType = FillSolid;
    compositor->CreateBackground(false);
    page.BackgroundFill.fillType = FillImage;
    compositor->CreateBackground(false);
    EXPECT_EQ(page.leadJustBackground.ImageHandle().color, bg);
}

TEST_F(Compositor, ButtonMapGreysByButton)
{
    // A round picture whose corners are clear, with one pixel at alpha 1.
    QImage round = Solid(40, 40, qRgba(0, 0, 0, 0));
    {
        QPainter p(&round);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(200, 100, 50));
        p.drawEllipse(QRectF(0, 0, 40, 40));
    }
    round.setPixel(0, 0, qRgba(1, 1, 1, 1));
    HandMade(ItemPicture, 0, round, 10, 10);
    // The + 10 makes up for the 10 by which an unrotated text is moved, so this one ends up at
    // (10, 60).
    HandMade(ItemText, 0, Solid(1, 1, qRgba(0, 0, 0, 0)), 10 + 10, 60 + 10);
    // Button 9 uses picture 0, so the map must hold the button's number and not its part's.
    MakeButton(9, StyleImage, 0, -1, 0);
    // A link whose text has gaps: the whole rectangle counts.
    QImage home = Solid(30, 12, qRgba(0, 0, 0, 0));
    home.setPixel(3, 3, qRgba(255, 255, 255, 255));
    HandMade(ItemText, 1, home, 100 + 10, 10 + 10);
    MakeButton(0, StyleLink, -1, -1, 1);
    // 3 under 7.
    HandMade(ItemShape, 3, Solid(20, 20, qRgba(9, 9, 9, 255)), 200, 10);
    HandMade(ItemText, 3, Solid(1, 1, qRgba(0, 0, 0, 0)), 210, 80);
    MakeButton(3, StyleShape, -1, 3, 3);
    // Shape 3 covers x 200 to 219 and shape 7 covers 210 to 229, so 215 lies in both, and the
    // button painted later wins.
    HandMade(ItemShape, 7, Solid(20, 20, qRgba(9, 9, 9, 255)), 210, 10);
    HandMade(ItemText, 7, Solid(1, 1, qRgba(0, 0, 0, 0)), 230, 80);
    MakeButton(7, StyleShape, -1, 7, 7);
    // 254 and 255.
    HandMade(ItemShape, 254, Solid(10, 10, qRgba(9, 9, 9, 255)), 300, 10);
    HandMade(ItemText, 254, Solid(1, 1, qRgba(0, 0, 0, 0)), 310, 80);
    MakeButton(254, StyleShape, -1, 254, 254);
    // The bare page gives 255 as well, so 254 is the highest button number that stands out in the
    // map.
    HandMade(ItemShape, 255, Solid(10, 10, qRgba(9, 9, 9, 255)), 320, 10);
    HandMade(ItemText, 255, Solid(1, 1, qRgba(0, 0, 0, 0)), 330, 80);
    MakeButton(255, StyleShape, -1, 255, 255);

    compositor->StartPainting();
    compositor->CreateButtonAlpha();
    const QImage map = ButtonMap();
    ASSERT_EQ(map.size(), QSize(720, 480));
    auto grey = [&](int x, int y) { return qRed(map.pixel(x, y)); };
    EXPECT_EQ(grey(30, 30), 9);
    EXPECT_EQ(grey(10, 10), 9); // alpha 1 counts
    // (48, 11) is (38, 1) within the picture, about 26 from the centre of a disc whose radius is
    // 20.
    EXPECT_EQ(grey(48, 11), 255); // a clear corner
    // The text is blended at (110 - 10, 20 - 10) = (100, 10) and measures 30 x 12, so (100, 10)
    // and (129, 21) are its opposite corners, both clear in the text itself.
    EXPECT_EQ(grey(100, 10), 0); // the link's rectangle, gaps included
    EXPECT_EQ(grey(129, 21), 0);
    EXPECT_EQ(grey(205, 15), 3);
    EXPECT_EQ(grey(215, 15), 7); // the overlap
    EXPECT_EQ(grey(305, 15), 254);
    EXPECT_EQ(grey(325, 15), 255);
    EXPECT_EQ(grey(600, 400), 255);
    EXPECT_TRUE(reports.isEmpty());

    // Without buttons no map is written, and the old one is gone.
    page.PaintButtonsOrder.clear();
    // Paint again before making the map, so that the list no longer holds the buttons just
    // removed.
    compositor->StartPainting();
    compositor->CreateButtonAlpha();
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("ButtonAlpha.gif"))));
}

} // namespace
