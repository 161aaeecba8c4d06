/*
 * Checks text slides drawn with the player's styles, from the size search through the layout to
 * the finished picture. Expected sizes are worked out with TextMeasure at the point size under
 * test, so they follow the installed font instead of being written in as pixel counts. The
 * shadow's reach is judged from pictures, by comparing the boxes Inked finds round the drawn
 * pixels. The last test holds two whole slides against stored pictures.
 */
#include "TextSlideDrawing.h"

#include "GoldenImage.h"
#include "TestEnvironment.h"
#include "TextMeasure.h"

#include <QFontInfo>

#include <gtest/gtest.h>

using cv::testing::DataPath;
using TextSlideDrawing::Style;

namespace {

const Style kPlayer = Style::Player(false);
const Style kFast = Style::Player(true);
const QString kSans = QStringLiteral("Liberation Sans");

// The box round every pixel that is not the background colour.
QRect Inked(const QImage& image, QRgb background)
{
    // A default QRect is null, and uniting it with the first pixel gives just that pixel, so a
    // picture of pure background returns a null box.
    QRect r;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) != (background & 0xFFFFFF))
                r |= QRect(x, y, 1, 1);
    return r;
}

TEST(PlayerTextSlide, ZeroIsAutomaticAndThePictureAlwaysHasTheAskedSize)
{
    const QString text = QStringLiteral("Grandpa's farm\r\n1952");
    EXPECT_EQ(TextSlideDrawing::Draw(400, 300, 0x202020, 0xFFFFFF, kSans, text, true, true, 0, kPlayer),
        TextSlideDrawing::Draw(400, 300, 0x202020, 0xFFFFFF, kSans, text, true, true, -1, kPlayer));
    for (QSize size : {QSize(1, 1), QSize(333, 211), QSize(1280, 720), QSize(7, 900)})
        EXPECT_EQ(TextSlideDrawing::Draw(size.width(), size.height(), 0, 0xFFFFFF, kSans, text, true, true, 15, kPlayer)
                      .size(),
            size);
    // Sizes just outside the range: 0 is one below the smallest side, 16384 one above the largest.
    EXPECT_TRUE(TextSlideDrawing::Draw(0, 10, 0, 0, kSans, text, false, false, -1, kPlayer).isNull());
    EXPECT_TRUE(TextSlideDrawing::Draw(16384, 10, 0, 0, kSans, text, false, false, -1, kPlayer).isNull());
}

// The size found must be the largest that fits: s stays under both limits and s + 1 reaches at
// least one. For 480 x 360 the limits are 432 and 324 pixels.
TEST(PlayerTextSlide, AutomaticFitsUnderNinetyPercentBothWaysAndHugeTextEndsAtTwoPoints)
{
    struct Case {
        int w, h;
        const char* text;
    } cases[] = {{480, 360, "Summer 1968"}, {640, 480, "A\r\nB\r\nC\r\nD"}, {1280, 720, "The Harvest"},
        {200, 600, "Wide words here"}};
    for (const Case& c : cases) {
        const int s = TextSlideDrawing::PointSize(c.w, c.h, kSans, c.text, -1, kPlayer);
        TextMeasure m(kSans);
        m.SetPointSize(s);
        EXPECT_LT(m.Width(c.text), 0.9 * c.w) << c.text;
        EXPECT_LT(m.Height(c.text), 0.9 * c.h) << c.text;
        m.SetPointSize(s + 1);
        EXPECT_TRUE(m.Width(c.text) >= float(0.9 * c.w) || m.Height(c.text) >= float(0.9 * c.h)) << c.text;
    }
    // 3000 wide letters cannot fit 100 pixels at any size, so the search runs down to its lower
    // end.
    EXPECT_EQ(TextSlideDrawing::PointSize(100, 80, kSans, QString(3000, QLatin1Char('W')), -1, kPlayer), 2);
}

TEST(PlayerTextSlide, AFixedShareOf15PercentOn480PixelsKeepsW72PixelsHighAtMost)
{
    // 15 percent of 480 is 72 pixels. The fixed search measures a line, not the text, so
    // "anything" has no bearing on the size.
    const int s = TextSlideDrawing::PointSize(640, 480, kSans, QStringLiteral("anything"), 15, kPlayer);
    TextMeasure m(kSans);
    m.SetPointSize(s);
    EXPECT_LE(m.Height(QStringLiteral("W")), 72.0);
    m.SetPointSize(s + 1);
    EXPECT_GT(m.Height(QStringLiteral("W")), 72.0);
    // No size is small enough: the search stops at one point.
    EXPECT_EQ(TextSlideDrawing::PointSize(640, 480, kSans, QStringLiteral("x"), 0.01f, kPlayer), 1);
    // Of the negative sizes tried here only -1 means automatic; -50 is taken as a fixed share that
    // nothing fits.
    EXPECT_EQ(TextSlideDrawing::PointSize(640, 480, kSans, QStringLiteral("x"), -50, kPlayer), 1);
}

TEST(PlayerTextSlide, At48PointsTheShadowLiesTwoPixelsOffAndBlursSixteen)
{
    // The share at which one line of 48 points just fits a 600-pixel slide.
    TextMeasure m(kSans);
    m.SetPointSize(48);
    // The added 0.001 percent is 0.006 pixels of 600. It keeps the rounding to float from putting
    // the limit just under the line's height, which would give 47 points.
    const float share = float(m.Height(QStringLiteral("W")) / 600.0 * 100.0) + 0.001f;
    const TextSlideDrawing::Layout l
        = TextSlideDrawing::LayOut(800, 600, kSans, QStringLiteral("Hello"), share, kPlayer);
    // The numbers below hold for 48 points only (48 / 24 = 2), so the test stops here at any other
    // size.
    ASSERT_EQ(l.points, 48);
    EXPECT_DOUBLE_EQ(l.shadowOffset, 2.0);
    EXPECT_EQ(l.blurRadius, 16);
    EXPECT_EQ(l.shadowBox.topLeft() - l.textBox.topLeft(), QPointF(2, 2));
    // The box is 50 drawing pixels wider than the text, then rounded to a whole pixel.
    EXPECT_EQ(l.textBox.width(), std::nearbyint(m.Width("Hello") + 50));
    // The lines span the text's width, half a line above and below it.
    EXPECT_DOUBLE_EQ(l.upperLine.y1(), std::nearbyint(l.textBox.top() - m.Height("W") / 2));
    // The line's right end is rounded, not its length. From x1 = 101 a width of 120.5 ends at
    // 221.5, rounded to 222, so the length is 121, where rounding the width alone would give 120.
    EXPECT_DOUBLE_EQ(l.upperLine.length(), std::nearbyint(l.upperLine.x1() + m.Width("Hello")) - l.upperLine.x1());
}

TEST(PlayerTextSlide, ABlackBackgroundGivesABlackShadowAndTheFastFlagASharpOne)
{
    const QString text = QStringLiteral("Reunion");
    // Black cannot be darkened, so the shadow vanishes into the background and both pictures are
    // equal.
    EXPECT_EQ(TextSlideDrawing::Draw(480, 360, 0, 0xFFFFFF, kSans, text, false, true, 20, kPlayer),
        TextSlideDrawing::Draw(480, 360, 0, 0xFFFFFF, kSans, text, false, false, 20, kPlayer));

    // With three equal channels the colour reads the same as 0x00BBGGRR and as qRgb.
    const qint32 grey = 0x909090;
    const QRect plain = Inked(TextSlideDrawing::Draw(480, 360, grey, 0xFFFFFF, kSans, text, false, false, 20, kPlayer),
        qRgb(0x90, 0x90, 0x90));
    const QRect sharp = Inked(
        TextSlideDrawing::Draw(480, 360, grey, 0xFFFFFF, kSans, text, false, true, 20, kFast), qRgb(0x90, 0x90, 0x90));
    const QRect soft = Inked(TextSlideDrawing::Draw(480, 360, grey, 0xFFFFFF, kSans, text, false, true, 20, kPlayer),
        qRgb(0x90, 0x90, 0x90));
    const int s = TextSlideDrawing::PointSize(480, 360, kSans, text, 20, kPlayer);
    const int d = int(std::nearbyint(s / 24.0));
    // The text sits at the same place in all three pictures, so the shift of the right and bottom
    // edges is the shadow's offset, give or take a pixel for soft glyph edges.
    EXPECT_NEAR(sharp.right() - plain.right(), d, 1);
    EXPECT_NEAR(sharp.bottom() - plain.bottom(), d, 1);
    EXPECT_GT(soft.right() - sharp.right(), s / 6); // the blur spreads it
}

TEST(PlayerTextSlide, StandInFamiliesCountAsInstalled)
{
    EXPECT_TRUE(TextSlideDrawing::FontAvailable(QStringLiteral("Liberation Sans")));
    EXPECT_TRUE(TextSlideDrawing::FontAvailable(QStringLiteral("Arial")));
    EXPECT_FALSE(TextSlideDrawing::FontAvailable(QStringLiteral("Quirky Handwriting Zz")));
    EXPECT_FALSE(TextSlideDrawing::FontAvailable(QString()));
}

TEST(PlayerTextSlide, ReviewedPictures)
{
    // Colours are 0x00BBGGRR, so 0x3B3625 is red 0x25, green 0x36, blue 0x3B, and 0x800000 below
    // is a dark blue. Between them the two pictures cover automatic and fixed size, lines on and
    // off, and both shadows.
    EXPECT_TRUE(
        cv::testing::MatchesGolden(TextSlideDrawing::Draw(480, 360, 0x3B3625, 0xDAD6C4, kSans,
                                       QStringLiteral("The Lindqvist Family\r\nSummer 1968"), true, true, -1, kPlayer),
            DataPath(QStringLiteral("golden/player_auto_lines_shadow.png"))));
    EXPECT_TRUE(cv::testing::MatchesGolden(
        TextSlideDrawing::Draw(480, 360, 0x800000, 0xFFFFFF, kSans, QStringLiteral("(no text"), false, true, 15, kFast),
        DataPath(QStringLiteral("golden/player_fixed_fast.png"))));
}

} // namespace
