// Sheets of rendered objects, compared with reviewed pictures. Rewrite them
// with CV_UPDATE_GOLDEN=1 and look at every changed one before committing.
#include "CanvasFixture.h"

#include "GoldenImage.h"
#include "ImageControl.h"
#include "ShapePaths.h"

#include <QPainter>
#include <QRadialGradient>

using namespace cv::menu;
using namespace cv::menu::testing;

namespace {

// Makes objects with fixed starting values, shadow and glow off, so that a test sets only what its
// cell is about. The cells of a sheet are gathered in drawing order and compared as one picture,
// so inserting or moving a cell calls for a new golden.
class GoldenSheet : public CanvasFixture {
protected:
    QImage Composed(FrontPageItemType kind, int index) { return AsArgb(*page.Composed(kind, index)); }

    // The returned record is not drawn yet: finish it before DrawShape, or the change does not
    // reach the bitmap.
    ShapeInfo& NewShape(int index, int code, int w, int h)
    {
        AddObject(ItemShape, index, w, h);
        ShapeInfo& R = page.FrontPageShapes[index];
        R.shape = code;
        R.fill.fillType = FillSolid;
        R.fill.solidColor = cv::MakeRgbLong(230, 140, 30);
        R.border = {cv::MakeRgbLong(40, 40, 120), true, 2};
        R.specialEffects.shadow = false;
        R.specialEffects.glow = false;
        return R;
    }

    // The picture file is written here at the object's own size. Mask files, for hasAlpha or edge,
    // are up to the caller and must exist before loading. Shadow depth and glow colour are preset,
    // so a test needs only the switches.
    PictureInfo& NewPicture(int index, int w, int h)
    {
        AddObject(ItemPicture, index, w, h);
        WritePicture(QStringLiteral("picture%1.jpg").arg(index), Picture(w, h));
        PictureInfo& R = page.FrontPagePictures[index];
        R.specialEffects.shadow = false;
        R.specialEffects.glow = false;
        R.specialEffects.shadowDepth = 5;
        R.specialEffects.glowColor = cv::MakeRgbLong(255, 240, 120);
        return R;
    }

    TextObjectInfo& NewText(int index, const QString& text)
    {
        AddObject(ItemText, index, 10, 10);
        TextObjectInfo& T = page.FrontPageTexts[index];
        T.text.text = text;
        // The text sheet depends on the font this name resolves to; another face changes glyph
        // shapes and widths.
        T.text.font = QStringLiteral("Arial");
        T.text.size = 16;
        T.text.color = cv::MakeRgbLong(30, 70, 200);
        T.specialEffects.shadow = false;
        T.specialEffects.glow = false;
        T.specialEffects.shadowDepth = 3;
        T.specialEffects.glowColor = cv::MakeRgbLong(255, 200, 0);
        return T;
    }
};

TEST_F(GoldenSheet, EveryShapeCodeSolid)
{
    QList<QImage> cells;
    int index = 0;
    // The cells follow the order of AllShapeCodes, so adding or moving a code there changes the
    // reviewed sheet.
    for (int code : cv::shapes::AllShapeCodes()) {
        NewShape(index, code, 60, 45);
        renderers->DrawShape(index);
        cells << Composed(ItemShape, index);
        ++index;
    }
    EXPECT_TRUE(cv::testing::MatchesGolden(Sheet(cells, 10, 72), GoldenPath(QStringLiteral("shapes-solid.png"))));
}

TEST_F(GoldenSheet, ShapeFills)
{
    QList<QImage> cells;
    int index = 0;
    // The same shape and the same two colours throughout, so these seven cells differ by style
    // alone.
    for (int style : {1000, 1002, 4001, 2004, 2005, 2006, 2007}) {
        ShapeInfo& R = NewShape(index, 2001, 90, 60);
        R.fill.fillType = FillFade;
        R.fill.fadeStyle = style;
        R.fill.fadeFrom = cv::MakeRgbLong(250, 240, 90);
        R.fill.fadeTo = cv::MakeRgbLong(20, 60, 160);
        renderers->DrawShape(index);
        cells << Composed(ItemShape, index);
        ++index;
    }
    QImage tile(24, 24, QImage::Format_RGB32);
    tile.fill(QColor(240, 240, 240));
    {
        // The block ends the painter before the tile is used: QPainter has to be finished before
        // its image is copied or saved.
        QPainter p(&tile);
        // Red at top left and green at bottom right, so a shifted or mirrored tile shows in the
        // cell.
        p.fillRect(0, 0, 12, 12, QColor(200, 30, 30));
        p.fillRect(12, 12, 12, 12, QColor(30, 120, 30));
    }
    for (bool tiled : {true, false}) {
        ShapeInfo& R = NewShape(index, 8000, 90, 60);
        R.fill.fillType = FillImage;
        R.fill.imageTile = tiled;
        // The fill picture has to be on disk before DrawShape. The index runs on from the fades,
        // so these are shape7.jpg, tiled, and shape8.jpg.
        WritePicture(QStringLiteral("shape%1.jpg").arg(index), tiled ? tile : Picture(90, 60));
        renderers->DrawShape(index);
        cells << Composed(ItemShape, index);
        ++index;
    }
    // With every effect: transparent, shadow, glow, turned.
    ShapeInfo& R = NewShape(index, 9001, 90, 60);
    // Filled by position: a member added in the middle of the effects struct would shift these
    // values.
    R.specialEffects = {true, 4, 2, true, 2, cv::MakeRgbLong(120, 255, 120), true, 30};
    R.rotate = {true, 3, 20, 0};
    renderers->DrawShape(index);
    cells << Composed(ItemShape, index);
    EXPECT_TRUE(cv::testing::MatchesGolden(Sheet(cells, 5, 150), GoldenPath(QStringLiteral("shapes-fills.png"))));
}

TEST_F(GoldenSheet, PictureLooks)
{
    QImage edge(80, 60, QImage::Format_RGB32);
    {
        edge.fill(Qt::black);
        QPainter p(&edge);
        // White up to 0.6 x 40 = 24 pixels from the centre, black from 40 on. The middle of the
        // top edge is 30 away, 30 / 40 = 0.75, and so keeps (1 - 0.75) / 0.4, about 62 per cent of
        // white; the corners, 50 away, are black.
        QRadialGradient g(40, 30, 40);
        g.setColorAt(0.6, Qt::white);
        g.setColorAt(1.0, Qt::black);
        p.fillRect(edge.rect(), g);
    }
    QList<QImage> cells;
    // Loading comes first, since the effects work on the loaded picture. The parameter hides the
    // outer index, and index++ at the calls passes the old value, so a cell is drawn and read at
    // the same index.
    auto render = [&](int index) {
        renderers->LoadPictureAtCorrectSize(index);
        renderers->ApplyPictureEffects(index);
        cells << Composed(ItemPicture, index);
    };
    int index = 0;
    NewPicture(index, 80, 60).border = {cv::MakeRgbLong(250, 250, 250), true, 4};
    render(index++);
    {
        PictureInfo& R = NewPicture(index, 80, 60);
        R.hasAlpha = true;
        WritePicture(QStringLiteral("picture%1.alpha.jpg").arg(index), DiscMask(80, 60, false));
        render(index++);
    }
    {
        PictureInfo& R = NewPicture(index, 80, 60);
        R.edge = true;
        WritePicture(QStringLiteral("picture%1.edge.jpg").arg(index), edge);
        render(index++);
    }
    {
        PictureInfo& R = NewPicture(index, 80, 60);
        R.specialEffects.transparency = true;
        R.specialEffects.transparencyAmount = 50;
        render(index++);
    }
    {
        PictureInfo& R = NewPicture(index, 80, 60);
        R.rotate = {true, 3, 30, 1};
        render(index++);
    }
    // The depth stays at the preset 5, so these three cells differ by blur alone.
    for (int level = 1; level <= 3; ++level) {
        PictureInfo& R = NewPicture(index, 80, 60);
        R.specialEffects.shadow = true;
        R.specialEffects.shadowBlur = static_cast<qint16>(level);
        render(index++);
    }
    for (int level = 1; level <= 3; ++level) {
        PictureInfo& R = NewPicture(index, 80, 60);
        R.specialEffects.glow = true;
        R.specialEffects.glowIntensity = static_cast<qint16>(level);
        render(index++);
    }
    {
        // Blur and intensity are not set here, so this cell also pins the values a new record
        // starts with.
        PictureInfo& R = NewPicture(index, 80, 60);
        R.specialEffects.shadow = true;
        R.specialEffects.glow = true;
        R.rotate = {true, 3, 15, 0};
        render(index++);
    }
    EXPECT_TRUE(cv::testing::MatchesGolden(Sheet(cells, 4, 170), GoldenPath(QStringLiteral("pictures.png"))));
}

TEST_F(GoldenSheet, TextLooks)
{
    QList<QImage> cells;
    int index = 0;
    for (int align : {AlignLeft, AlignCentre, AlignRight}) {
        // Two lines of unequal length, or the alignment would not show.
        NewText(index, QStringLiteral("Our Family\r\nAlbum")).text.align = align;
        renderers->LoadTextNew(index);
        cells << Composed(ItemText, index++);
    }
    NewText(index, QStringLiteral("Turned")).rotate = {true, 3, 30, 1};
    renderers->LoadTextNew(index);
    cells << Composed(ItemText, index++);
    {
        TextObjectInfo& T = NewText(index, QStringLiteral("See-through"));
        T.specialEffects.transparency = true;
        T.specialEffects.transparencyAmount = 50;
        renderers->LoadTextNew(index);
        cells << Composed(ItemText, index++);
    }
    {
        TextObjectInfo& T = NewText(index, QStringLiteral("Shadow"));
        T.specialEffects.shadow = true;
        T.specialEffects.shadowBlur = 2;
        renderers->LoadTextNew(index);
        cells << Composed(ItemText, index++);
    }
    {
        TextObjectInfo& T = NewText(index, QStringLiteral("Glow"));
        T.text.italic = true;
        T.specialEffects.glow = true;
        T.specialEffects.glowIntensity = 3;
        renderers->LoadTextNew(index);
        cells << Composed(ItemText, index++);
    }
    {
        TextObjectInfo& T = NewText(index, QStringLiteral("Both"));
        T.text.underline = true;
        T.specialEffects.shadow = true;
        T.specialEffects.glow = true;
        renderers->LoadTextNew(index);
        cells << Composed(ItemText, index++);
    }
    EXPECT_TRUE(cv::testing::MatchesGolden(Sheet(cells, 4, 170), GoldenPath(QStringLiteral("texts.png"))));
}

} // namespace

namespace {

TEST(GoldenHelper, MismatchWritesTheRenderingAndADifference)
{
    // With the variable set, goldens are written rather than compared, and the mismatch below
    // would not be reported.
    if (qEnvironmentVariableIntValue("CV_UPDATE_GOLDEN") == 1)
        GTEST_SKIP() << "goldens are being rewritten";
    QTemporaryDir dir;
    QImage reviewed(40, 20, QImage::Format_ARGB32);
    reviewed.fill(qRgba(10, 20, 30, 255));
    const QString golden = dir.filePath(QStringLiteral("sheet.png"));
    ASSERT_TRUE(reviewed.save(golden));
    QImage close = reviewed;
    close.setPixel(1, 1, qRgba(13, 20, 30, 252)); // within 3 on every channel, alpha too
    EXPECT_TRUE(cv::testing::MatchesGolden(close, golden));
    // 1 / 800 is 0.125 per cent and 2 / 800 is 0.25, so the allowed share lies between them.
    QImage off = reviewed;
    // Only the alpha differs; 1 of 800 pixels may, 2 may not.
    off.setPixel(5, 5, qRgba(10, 20, 30, 200));
    EXPECT_TRUE(cv::testing::MatchesGolden(off, golden));
    off.setPixel(6, 6, qRgba(10, 20, 30, 200));
    EXPECT_FALSE(cv::testing::MatchesGolden(off, golden));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("sheet.actual.png"))));
    const QImage diff(dir.filePath(QStringLiteral("sheet.diff.png")));
    ASSERT_FALSE(diff.isNull());
    EXPECT_EQ(diff.pixel(5, 5), qRgb(255, 0, 0));
    // (6, 5) touches both changed pixels, so the red must not spread beyond the pixels that
    // differ.
    EXPECT_NE(diff.pixel(6, 5), qRgb(255, 0, 0));
    // A match has to clear the old difference picture, or it would be taken for a current failure.
    EXPECT_TRUE(cv::testing::MatchesGolden(reviewed, golden));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("sheet.diff.png"))));
}

} // namespace
