// The shortcuts that keep work on large pictures to the pixels it touches
// give exactly what the plain way gives.
#include "ImageControl.h"
#include "ImageFilters.h"
#include "TestEnvironment.h"
#include "TestPictures.h"

#include <QFile>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>

using namespace cv;

namespace {

// The three box passes over every pixel, rows then columns, edges repeated:
// the blur as it was before it skipped plain ground.
QImage WholeBoxBlur(QImage image, int radius)
{
    // Each format other than Grayscale8 is read as four bytes a pixel, of which the first three
    // are blurred. The fourth byte keeps what the input held.
    const bool grey = image.format() == QImage::Format_Grayscale8;
    const int step = grey ? 1 : 4, channels = grey ? 1 : 3, w = image.width(), h = image.height();
    int sizes[3];
    filters::BoxSizesForRadius(radius, sizes);
    for (int size : sizes) {
        // The reach is the same on both sides, so an even size acts as the odd one below it: size
        // 8 gives r = 3 and n = 7. Size 1 gives r = 0 and the pass is skipped.
        const int r = (size - 1) / 2, n = 2 * r + 1;
        if (r <= 0)
            continue;
        for (int vertical = 0; vertical < 2; ++vertical) {
            // Each pass reads a frozen copy. Reading the picture being written would mix
            // neighbours that are already blurred into the sums.
            const QImage in = image.copy();
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    for (int c = 0; c < channels; ++c) {
                        int sum = 0;
                        for (int k = -r; k <= r; ++k) {
                            // Clamping repeats the edge pixel: with r = 2 at x = 0 the columns
                            // read are 0, 0, 0, 1, 2, so the divisor stays n everywhere.
                            const int sx = vertical ? x : std::clamp(x + k, 0, w - 1);
                            const int sy = vertical ? std::clamp(y + k, 0, h - 1) : y;
                            sum += in.constScanLine(sy)[sx * step + c];
                        }
                        // Adding n / 2 rounds to the nearest value: a sum of 500 over n = 3 gives
                        // 501 / 3 = 167, where plain division gives 166. The rounding happens
                        // after each pass, so the passes cannot be merged without changing
                        // results.
                        image.scanLine(y)[x * step + c] = uchar((sum + n / 2) / n);
                    }
                }
            }
        }
    }
    return image;
}

QImage White(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// The point is the left end of the text's baseline, not its top corner. A baseline at y = 58 in a
// picture 50 high therefore leaves just the upper parts of the letters inside.
QImage WithText(QImage image, const QPoint& at, QColor color)
{
    QPainter p(&image);
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(24);
    p.setFont(f);
    p.setPen(color);
    p.drawText(at, QStringLiteral("Ty"));
    return image;
}

TEST(LargePictureWork, BlurEqualsWholeBoxPassesOnEveryKindOfPicture)
{
    QImage greyPlane(90, 40, QImage::Format_Grayscale8);
    greyPlane.fill(200);
    greyPlane.scanLine(20)[45] = 0;
    QImage dotAtCorner = White(60, 50);
    dotAtCorner.setPixel(0, 0, qRgb(255, 255, 254)); // the corner itself is the unlike pixel
    const struct {
        const char* name;
        QImage image;
        int radius;
    } cases[] = {
        {"grey text on a white strip", WithText(White(200, 60), QPoint(80, 40), QColor(170, 170, 170)), 9},
        {"coloured text in the middle", WithText(White(200, 60), QPoint(80, 40), QColor(200, 30, 90)), 7},
        {"text cut by the right and bottom edges", WithText(White(120, 50), QPoint(105, 58), Qt::black), 12},
        {"a radius wider than the strip", WithText(White(40, 30), QPoint(5, 20), Qt::gray), 40},
        {"a picture with no plain ground", cv::testing::TestPicture(70, 50), 6},
        {"one grey plane", greyPlane, 8},
        {"only the corner differs", dotAtCorner, 10},
        {"all plain", White(30, 20), 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // copy() duplicates the pixels. Plain assignment would share them, and a blur writing into
        // shared memory would change both sides of the comparison.
        const QImage before = c.image.copy();
        const QImage got = filters::GaussianBlur(c.image, c.radius);
        EXPECT_EQ(c.image, before); // the input is left alone
        EXPECT_EQ(got, WholeBoxBlur(c.image, c.radius));
    }
}

ImageBitmap Picture(int w, int h)
{
    ImageControl c;
    c.SetImageAsPicture(cv::testing::TestPicture(w, h));
    return c.ImageHandle();
}

TEST(LargePictureWork, CombiningChangesOnlyTheTargetAndTellsTheRectangleFirst)
{
    ImageControl dark;
    dark.CreateImage(20, 10, 24);
    dark.FillImage(MakeRgbLong(20, 40, 60));
    const ImageBitmap source = dark.ImageHandle();
    // The mask has the same middle index everywhere, so the outcome at a target pixel does not
    // depend on which mask pixel falls on it.
    QImage mask(20, 10, QImage::Format_Indexed8);
    mask.setColorTable(GreyRamp());
    mask.fill(128u);
    ImageBitmap grey;
    grey.color = mask;
    grey.bitsPerPixel = 8;
    ImageControl premultiplied;
    premultiplied.SetImageHandle(source);
    premultiplied.SetAlphaChannel(grey);

    const struct {
        const char* name;
        std::function<int(ImageControl&)> combine;
    } cases[] = {
        {"copy", [&](ImageControl& c) { return c.CombineImages(55, 35, 20, 10, source, 0, 0); }},
        {"blend through a mask",
            [&](ImageControl& c) { return c.BlendThroughMask(55, 35, 20, 10, source, 0, 0, grey); }},
        {"alpha blend", [&](ImageControl& c) { return c.AlphaBlend(55, 35, premultiplied.ImageHandle()); }},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        ImageControl c;
        c.SetImageAsPicture(White(64, 40));
        const ImageBitmap held = c.ImageHandle(); // a handle given out before keeps its pixels
        QList<QRect> told;
        c.SetCombineWatcher([&](const QRect& r) {
            told << r;
            EXPECT_EQ(c.PixelColor(r.left(), r.top()), 0xFFFFFF); // not changed yet
        });
        ASSERT_EQ(k.combine(c), 0);
        // From (55, 35) in a 64 by 40 picture, 64 - 55 = 9 columns and 40 - 35 = 5 rows are left
        // of the 20 by 10 asked for. A list of one entry also means the watcher is called once per
        // combine.
        EXPECT_EQ(told, QList<QRect>({QRect(55, 35, 9, 5)})); // clipped to the picture
        EXPECT_NE(c.PixelColor(55, 35), 0xFFFFFF);
        EXPECT_EQ(c.PixelColor(54, 35), 0xFFFFFF);
        // This fails if a combine writes into pixels the earlier handle still refers to.
        EXPECT_EQ(held.color, White(64, 40));
    }

    // A copy from the picture's own handle reads the picture as it was.
    ImageControl self;
    self.SetImageHandle(Picture(40, 10));
    const QImage original = self.ImageAsPicture().copy();
    // Source and target overlap, shifted by one pixel. Copying left to right in place would smear
    // column 0 along the row, as pixel 2 would read a pixel 1 that was already replaced.
    ASSERT_EQ(self.CombineImages(1, 0, 39, 10, self.ImageHandle(), 0, 0), 0);
    for (int x = 1; x < 40; ++x)
        ASSERT_EQ(self.ImageAsPicture().pixel(x, 5), original.pixel(x - 1, 5)) << x;
}

TEST(LargePictureWork, ColoursDecodeIntoRowsOfALargerPictureAsTheyLoad)
{
    const QString dir = cv::testing::MakeTempDir();
    ImageControl writer;
    writer.SetImageAsPicture(cv::testing::TestPicture(48, 32));
    ASSERT_EQ(writer.SaveImageFile(dir + "/colour.jpg", ImgFormatJpeg, 24, 10), 0);
    ASSERT_EQ(writer.SaveImageFile(dir + "/grey.jpg", ImgFormatJpeg, 8, 10), 0);
    ASSERT_EQ(writer.SaveImageFile(dir + "/colour.png", ImgFormatPng, 24, 0), 0);
    cv::testing::WriteBytes(dir + "/cmyk.jpg", cv::testing::CmykJpeg(48, 32, 0, 200, 100, 30));
    for (const char* name : {"colour.jpg", "grey.jpg", "cmyk.jpg", "colour.png"}) {
        SCOPED_TRACE(name);
        const QString file = dir + "/" + name;
        ImageControl loaded;
        // The ordinary load of the same file is the yardstick, so what JPEG loses in saving does
        // not matter here.
        ASSERT_EQ(loaded.LoadImageFile(file, 32), 0);
        QImage column(48, 40, QImage::Format_RGB32);
        column.fill(Qt::magenta);
        // This image is a window on rows 5 to 36 of the column and owns no pixels. It takes the
        // column's bytesPerLine, and the column must outlive it.
        QImage rows(column.bits() + 5 * column.bytesPerLine(), 48, 32, column.bytesPerLine(), QImage::Format_RGB32);
        ImageControl c;
        ASSERT_EQ(c.LoadImageFileInto(file, rows), 0);
        // The pixels go to the given rows alone; the control itself ends up holding no picture.
        EXPECT_FALSE(c.HasImage());
        EXPECT_EQ(column.copy(0, 5, 48, 32), loaded.ImageAsPicture());
        // Row 4 is the last above the window and row 37 the first below it. Their magenta shows
        // that decoding did not run over either end.
        EXPECT_EQ(column.pixel(47, 4), QColor(Qt::magenta).rgb());
        EXPECT_EQ(column.pixel(0, 37), QColor(Qt::magenta).rgb());
    }
    // One column short of the file's 48, so the call must refuse it and leave the magenta in
    // place.
    QImage wrong(47, 32, QImage::Format_RGB32);
    wrong.fill(Qt::magenta);
    ImageControl c;
    EXPECT_EQ(c.LoadImageFileInto(dir + "/colour.jpg", wrong), ImgErrInvalidParameter);
    EXPECT_EQ(wrong.pixel(10, 10), QColor(Qt::magenta).rgb());
    EXPECT_EQ(c.LoadImageFileInto(dir + "/none.jpg", wrong), ImgErrFileNotFound);
}

} // namespace
