/*
 * Checks the bitmap helpers and the scaled painter through single pixels and sizes read back after
 * each group of calls. The first test is one running sequence: what it expects of a bitmap depends
 * on the creates, fills, combines and copies before it. The second depends on a display mode that
 * belongs to no bitmap, so it sets the flag explicitly before each paint.
 */
#include "LeadImaging.h"
#include "TestEnvironment.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

using namespace LeadImaging;

QColor At(const LeadBitmap& bitmap, int x, int y)
{
    return bitmap.image.ImageAsPicture().pixelColor(x, y);
}

TEST(LeadImaging, CreatesFillsCombinesAndSizesBitmaps)
{
    LeadBitmap canvas;
    InitBitmap(canvas);
    EXPECT_EQ(canvas.Width(), 0);
    CreateBitmap(canvas, 40, 30);
    FillBitmap(canvas, cv::MakeRgbLong(0, 0, 255)); // blue
    EXPECT_EQ(At(canvas, 5, 5), QColor(0, 0, 255));

    LeadBitmap picture;
    CreateBitmap(picture, 10, 10);
    FillBitmap(picture, cv::MakeRgbLong(255, 0, 0));
    CombineBitmap(canvas, 2, 2, 10, 10, picture, 0, 0, kCombineCopy);
    // Copies nothing of the red source: this mode turns the target area white, so (21, 3) is
    // white, while (30, 20) lies outside both areas and stays blue.
    CombineBitmap(canvas, 20, 2, 5, 5, picture, 0, 0, kCombineWhite);
    EXPECT_EQ(At(canvas, 3, 3), QColor(255, 0, 0));
    EXPECT_EQ(At(canvas, 21, 3), QColor(255, 255, 255));
    EXPECT_EQ(At(canvas, 30, 20), QColor(0, 0, 255));

    LeadBitmap copy;
    CopyBitmap(copy, canvas);
    SizeBitmap(copy, 80, 60, kSizeResample);
    EXPECT_EQ(copy.Width(), 80);
    EXPECT_EQ(canvas.Width(), 40); // the copy is independent

    FreeBitmap(copy);
    EXPECT_EQ(copy.Height(), 0);
    // A load that fails returns a non-zero value and leaves the freed bitmap empty.
    EXPECT_NE(LoadBitmap(cv::testing::TestHome() + QStringLiteral("/missing.jpg"), copy), 0);
    EXPECT_EQ(copy.Width(), 0);
}

TEST(LeadImaging, PaintsScaledSmoothOnlyWhileTheDisplayFlagIsSet)
{
    LeadBitmap checker;
    CreateBitmap(checker, 2, 1);
    LeadBitmap white;
    CreateBitmap(white, 1, 1);
    FillBitmap(white, cv::MakeRgbLong(255, 255, 255));
    // Only the right pixel is written. The black expected of the left one is what CreateBitmap
    // leaves there.
    CombineBitmap(checker, 1, 0, 1, 1, white, 0, 0, kCombineCopy);

    auto paint = [&] {
        QImage target(20, 10, QImage::Format_RGB32);
        target.fill(Qt::red);
        QPainter painter(&target);
        PaintDC(painter, checker, QRect(0, 0, 2, 1), QRect(0, 0, 20, 10));
        painter.end();
        return target;
    };
    // The first argument selects the flag and the second gives its new state, so 0 clears it and
    // the flag itself sets it.
    SetDisplayMode(kDisplayResample, 0);
    EXPECT_EQ(DisplayMode() & kDisplayResample, 0);
    const QImage sharp = paint();
    // Two source pixels over 20 columns get 10 each, so the hard edge falls between x = 9 and x =
    // 10; smoothing must blend there.
    EXPECT_EQ(sharp.pixelColor(9, 5), QColor(Qt::black));
    EXPECT_EQ(sharp.pixelColor(10, 5), QColor(Qt::white));
    SetDisplayMode(kDisplayResample, kDisplayResample);
    const QImage smooth = paint();
    const QColor middle = smooth.pixelColor(9, 5);
    EXPECT_GT(middle.red(), 0);
    EXPECT_LT(middle.red(), 255);
}

} // namespace
