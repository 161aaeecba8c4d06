/*
 * Checks how text slides, slide titles and face captions are drawn, mostly from the pixels of the
 * finished picture. A test draws into an ImageControl, takes the result as a QImage, and either
 * compares it with a golden picture or finds the box around pixels of a telling colour and checks
 * its edges and height. Font sizes of text slides are also checked without drawing:
 * TextSlidePointSize names a size and TextMeasure measures the text again at that size. Expected
 * places come from shares of the picture's sides, with some room where smoothed letters have no
 * sharp edge.
 */
#include "ErrorReport.h"
#include "FaceLabels.h"
#include "GoldenImage.h"
#include "ImageControl.h"
#include "SlideDrawings.h"
#include "TestEnvironment.h"
#include "TextMeasure.h"
#include "TestPictures.h"
#include "mdlCommonToPlaydeck.h"

#include <QRect>

#include <gtest/gtest.h>

#include <limits>

using cv::ImageControl;
using cv::MakeRgbLong;
using cv::testing::DataPath;

namespace {

// Collects the error reports of one test.
struct Reports {
    QStringList procedures;
    Reports()
    {
        // The reporter keeps a pointer to this object, and the destructor takes the reporter out
        // again. A Reports must therefore stay where it was made and live as long as the drawing
        // it watches.
        cv::SetErrorReporter([this](const cv::ErrorReport& r) { procedures << r.procedure; });
    }
    ~Reports() { cv::SetErrorReporter({}); }
};

// Draws one text slide and returns it as a picture. The size comes before lines and shadow here,
// while GenerateTextSlide takes it last, so mind the order when changing a call: bool and float
// convert into each other without an error.
QImage TextSlide(int w, int h, const QString& text, float size, bool lines = false, bool shadow = false,
    qint32 back = MakeRgbLong(37, 54, 59), qint32 fore = MakeRgbLong(196, 214, 218))
{
    ImageControl lead;
    mdlCommonToPlaydeck::GenerateTextSlide(lead, w, h, back, fore, QStringLiteral("Arial"), text, lines, shadow, size);
    return lead.ImageAsPicture();
}

// The box of pixels for which pick holds; empty when there are none.
template<typename F> QRect BoxOf(const QImage& image, F pick)
{
    // Uniting this null rectangle with the first hit gives just that pixel, and later hits stretch
    // it. Its right and bottom are the last column and row hit, not one past them.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (pick(image.pixel(x, y)))
                box |= QRect(x, y, 1, 1);
    return box;
}

// Gives titles and captions a plain ground on which drawn pixels stand out. White has the same
// value whichever way round the colour bytes are read.
void MakeWhite(ImageControl& lead, int w, int h)
{
    lead.CreateImage(w, h, 32);
    lead.FillImage(0xFFFFFF);
}

FaceLabelSet Labels(std::initializer_list<FaceLabel> boxes)
{
    FaceLabelSet set;
    set.backgroundColor = MakeRgbLong(255, 0, 0); // a caption colour no other pixel has
    set.labels = boxes;
    return set;
}

// Takes nearly pure red only, so pixels where the caption's red is mixed with its black frame or
// its letters are not counted.
bool IsCaptionRed(QRgb c)
{
    return qRed(c) > 240 && qGreen(c) < 15 && qBlue(c) < 15;
}

} // namespace

TEST(TextSlide, ReviewedLooks)
{
    const QString lines = QStringLiteral("In Memory of\r\nGrandma Rose\r\n1921 - 2004");
    // The two golden pictures cover both ways of sizing: -1 searches for a size that fits the
    // slide, while 15 asks for a share of its height. Between them they also show the slide with
    // and without lines.
    EXPECT_TRUE(cv::testing::MatchesGolden(
        TextSlide(240, 180, lines, -1, true, true), DataPath(QStringLiteral("golden/textslide_auto.png"))));
    EXPECT_TRUE(cv::testing::MatchesGolden(TextSlide(240, 180, QStringLiteral("Summer 1968"), 15, false, true,
                                               0xFFFFFF, 0),
        DataPath(QStringLiteral("golden/textslide_medium_on_white.png"))));
}

// Whatever the text and size asked, the slide has exactly the size asked
// and the search ends (sizes stay within 2 to 400 points).
TEST(TextSlide, AlwaysExactlyTheSizeAskedAndTheSizeSearchEnds)
{
    const QString longLine = QString(QStringLiteral("a very long line of text ")).repeated(20);
    // Odd sides, a one-pixel slide, a line far too long, and sizes that are negative, tiny or not
    // a number are the inputs most likely to drive a search past its limits or keep it from
    // ending.
    struct Case {
        int w, h;
        QString text;
        float size;
    } cases[] = {
        {90, 67, QStringLiteral("Hi"), -1},
        {181, 135, longLine, -1},
        {180, 135, longLine, 25},
        {100, 75, QStringLiteral("x"), -5},
        {100, 75, QStringLiteral("x"), 0.001f},
        {100, 75, QStringLiteral("x"), std::numeric_limits<float>::quiet_NaN()},
        {1, 1, QStringLiteral("tiny"), 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.left(10).toStdString() + " " + std::to_string(c.size));
        const QImage slide = TextSlide(c.w, c.h, c.text, c.size);
        EXPECT_EQ(slide.size(), QSize(c.w, c.h));
        // The search is asked about twice the slide's sides, so 180 x 134 for the 90 x 67 slide.
        // NaN compares false with every number, so it tells whether the limits hold even for a
        // size that is neither too small nor too large.
        const int s = mdlCommonToPlaydeck::TextSlidePointSize(2 * c.w, 2 * c.h, QStringLiteral("Arial"), c.text, c.size);
        EXPECT_GE(s, 2);
        EXPECT_LE(s, 400);
    }
    // Unlike -1, a size of -5 does not mean automatic; it ends at the lower limit.
    EXPECT_EQ(mdlCommonToPlaydeck::TextSlidePointSize(200, 150, QStringLiteral("Arial"), QStringLiteral("x"), -5), 2);
}

TEST(TextSlide, SizeZeroIsAutoAndAutoFitsWidthThenHeight)
{
    const QString text = QStringLiteral("Our Family");
    // With a tolerance of 0 the two slides must agree in every pixel, so 0 is just another way to
    // write -1.
    EXPECT_EQ(cv::testing::CountDifferingPixels(TextSlide(160, 120, text, 0), TextSlide(160, 120, text, -1), 0), 0);
    TextMeasure probe(QStringLiteral("Arial"));
    // A long line: the width rule decides, and the line fits in 90 %.
    const QString longLine = QStringLiteral("The Harrington and Delacroix families, 1850 to 1990");
    int s = mdlCommonToPlaydeck::TextSlidePointSize(800, 600, QStringLiteral("Arial"), longLine, -1);
    // 90 % of 800 is 720. The size found must stay below that and the next size must not, which
    // shows it is the largest that fits and not merely one that does.
    probe.SetPointSize(s);
    EXPECT_LT(probe.Width(longLine), 720);
    probe.SetPointSize(s + 1);
    EXPECT_GE(probe.Width(longLine), 720);
    // Many short lines: the height rule.
    const QString tall = QStringLiteral("a\r\nb\r\nc\r\nd\r\ne\r\nf");
    s = mdlCommonToPlaydeck::TextSlidePointSize(800, 600, QStringLiteral("Arial"), tall, -1);
    probe.SetPointSize(s);
    // 90 % of 600 is 540. The width stays far below its own limit of 720, so it cannot be what
    // stopped the search.
    EXPECT_LT(probe.Height(tall), 540);
    EXPECT_LT(probe.Width(tall), 200);
    // A fixed share follows the "W" height only, even for a long line.
    s = mdlCommonToPlaydeck::TextSlidePointSize(800, 600, QStringLiteral("Arial"), longLine, 15);
    probe.SetPointSize(s);
    // 15 % of 600 is 90. A "W" of exactly 90 still passes here, whereas the automatic rule already
    // turns down a line of exactly 720.
    EXPECT_LE(probe.Height(QStringLiteral("W")), 90);
    probe.SetPointSize(s + 1);
    EXPECT_GT(probe.Height(QStringLiteral("W")), 90);
}

TEST(TextSlide, ShadowOnWhiteIsTheDarkenedGreyAndNoDarker)
{
    // White text on white: only the shadow shows.
    const QImage slide = TextSlide(200, 150, QStringLiteral("Shadow"), -1, false, true, 0xFFFFFF, 0xFFFFFF);
    int darkest = 255;
    for (int y = 0; y < slide.height(); ++y)
        for (int x = 0; x < slide.width(); ++x) {
            const QRgb c = slide.pixel(x, y);
            // White darkened evenly stays grey; a tint would mean that the colour channels were
            // treated differently.
            EXPECT_EQ(qRed(c), qBlue(c));
            darkest = std::min(darkest, qRed(c));
        }
    // Without this upper bound a slide with no shadow at all would pass, as its darkest pixel
    // would be 255.
    EXPECT_LT(darkest, 200);
    EXPECT_GE(darkest, 101); // 255 / 2.5 = 102, softened by the blur
}

TEST(TextSlide, ASideAbove16383IsRefusedAndReported)
{
    Reports reports;
    ImageControl lead;
    lead.CreateImage(10, 10, 32);
    mdlCommonToPlaydeck::GenerateTextSlide(lead, 20000, 100, 0, 0xFFFFFF, QStringLiteral("Arial"),
        QStringLiteral("x"), false, false, -1);
    // Comparing the whole list also proves that there was one report and not several.
    EXPECT_EQ(reports.procedures, QStringList{QStringLiteral("GenerateTextSlide")});
    // The picture made beforehand must survive the refusal, so the sides are checked before the
    // control is touched.
    EXPECT_EQ(lead.ImageWidth(), 10);
}

TEST(SlideTitle, AHundredPixelSlidesTitleIsAboutFivePixelsTallFromSevenPercent)
{
    ImageControl canvas;
    MakeWhite(canvas, 200, 100);
    // The title's ground is white like the canvas, so only letters count as ink. "Tly" has tall
    // letters and one that hangs below the line, which gives the full height of a line of text.
    ASSERT_TRUE(mdlImageFile::ApplyTitleToImage(canvas, QStringLiteral("Tly"), 0, QStringLiteral("Arial"), 0xFFFFFF));
    const QRect ink = BoxOf(canvas.ImageAsPicture(), [](QRgb c) { return qGray(c) < 230; });
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_GE(ink.height(), 4);
    EXPECT_LE(ink.height(), 7);
    // 7 % of the 200 pixel width is 14.
    EXPECT_GE(ink.left(), 14); // 7 % and the two blanks
    EXPECT_LT(ink.top(), 15);
}

TEST(SlideTitle, ABandOfAnotherColourShowsWhereTheTitleGoes)
{
    ImageControl canvas;
    MakeWhite(canvas, 400, 300);
    ASSERT_TRUE(mdlImageFile::ApplyTitleToImage(
        canvas, QString(), 0xFFFFFF, QStringLiteral("Arial"), MakeRgbLong(0, 0, 255)));
    const QRect band = BoxOf(canvas.ImageAsPicture(), [](QRgb c) { return qBlue(c) > 200 && qRed(c) < 50; });
    // The band starts at 7 % of the width, 400 * 0.07 = 28, and runs to the right edge. It is
    // drawn even though the title is empty.
    EXPECT_EQ(band, QRect(28, 3, 400 - 28, 45));
}

TEST(SlideTitle, TallSlidesStopAtTwentyPoints)
{
    ImageControl tall;
    MakeWhite(tall, 1200, 3000);
    ASSERT_TRUE(mdlImageFile::ApplyTitleToImage(tall, QStringLiteral("Tly"), 0, QStringLiteral("Arial"), 0xFFFFFF));
    // Growing with the slide as in the 100 pixel case, about 5 pixels for each 100, the title
    // would be near 150 pixels tall here. Ten points at 96 dpi are about 13 pixels, in the middle
    // of the range below.
    const QRect ink = BoxOf(tall.ImageAsPicture(), [](QRgb c) { return qGray(c) < 160; });
    // A 20-point line drawn at half size: about 10 points at 96 dpi.
    EXPECT_GE(ink.height(), 9);
    EXPECT_LE(ink.height(), 16);
}

TEST(FaceLabels, ReviewedLook)
{
    ImageControl picture;
    picture.SetImageAsPicture(slideshow_test::PictureB(320, 240));
    FaceLabelSet set;
    // After the text come left, top, width and height as fractions of the picture, so Aunt May's
    // box starts at 32, 24 and measures 80 x 72. Baby's box ends exactly at the right and bottom
    // edges (0.85 + 0.15 and 0.7 + 0.3).
    set.labels = {{QStringLiteral("Aunt May"), 0.1, 0.1, 0.25, 0.3}, {QStringLiteral("Uncle Joe"), 0.6, 0.2, 0.2, 0.3},
        {QStringLiteral("Baby"), 0.85, 0.7, 0.15, 0.3}};
    ASSERT_TRUE(mdlImageFile::ApplyFaceLabelsToImage(picture, set, 32, 0));
    EXPECT_TRUE(cv::testing::MatchesGolden(picture.ImageAsPicture(), DataPath(QStringLiteral("golden/facelabels.png"))));
}

TEST(FaceLabels, NoLabelsChangeNoPixel)
{
    ImageControl picture;
    picture.SetImageAsPicture(slideshow_test::PictureA(120, 90));
    const QImage before = picture.ImageAsPicture();
    // Having nothing to draw counts as success, both for a set without labels and for one read
    // from an empty record.
    EXPECT_TRUE(mdlImageFile::ApplyFaceLabelsToImage(picture, FaceLabelSet{}, 32, 0));
    EXPECT_TRUE(mdlImageFile::ApplyFaceLabelsToImage(picture, RecordFaceLabelReader().Read(QString()), 32, 480));
    EXPECT_EQ(picture.ImageAsPicture(), before);
}

TEST(FaceLabels, EdgeCaptionsKeepFivePixelMarginsAndBadFractionsCountAsZero)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        FaceLabel label;
        // Names the edges a case is checked against; the other edges are not looked at.
        bool left, right, bottom;
    } cases[] = {
        {"right edge", {QStringLiteral("Grandfather"), 0.9, 0.2, 0.1, 0.2}, false, true, false},
        {"left edge", {QStringLiteral("Grandfather"), 0.0, 0.2, 0.05, 0.2}, true, false, false},
        {"bottom edge", {QStringLiteral("Ann"), 0.4, 0.7, 0.2, 0.3}, false, false, true},
        {"not a number", {QStringLiteral("Ann"), nan, inf, nan, -inf}, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImageControl picture;
    MakeWhite(picture, 300, 200);
        ASSERT_TRUE(mdlImageFile::ApplyFaceLabelsToImage(picture, Labels({c.label}), 32, 0));
        // The box's right and bottom are inclusive. On 300 pixels a margin of 5 puts the frame's
        // last column at 294 and the last red one at 293, which is 300 - 5 - 2; on the left the
        // frame is at 5 and the red begins at 6.
        const QRect red = BoxOf(picture.ImageAsPicture(), IsCaptionRed);
        ASSERT_FALSE(red.isEmpty());
        // The red inside lies within the caption's one-pixel black frame.
        if (c.left)
            EXPECT_NEAR(red.left(), 6, 1);
        if (c.right)
            EXPECT_NEAR(red.right(), 300 - 5 - 2, 1);
        if (c.bottom)
            EXPECT_NEAR(red.bottom(), 200 - 5 - 2, 1);
    }
}

// The caption size follows the frame's height (sizeBase), not the picture's:
// the same record on a small display slide and a large movie frame.
TEST(FaceLabels, SizeBaseScalesCaptionsForDisplayAndMovieAlike)
{
    // EXPECT_TRUE is used here because ASSERT_TRUE returns without a value and would not compile
    // in a lambda that returns one.
    auto captionHeight = [](int w, int h, int sizeBase) {
        ImageControl picture;
    MakeWhite(picture, w, h);
        EXPECT_TRUE(mdlImageFile::ApplyFaceLabelsToImage(
            picture, Labels({{QStringLiteral("Ann"), 0.4, 0.2, 0.2, 0.3}}), 32, sizeBase));
        return BoxOf(picture.ImageAsPicture(), IsCaptionRed).height();
    };
    const int display = captionHeight(240, 180, 180);
    const int movie = captionHeight(240, 180, 480);
    EXPECT_GT(movie, display);
    // A far larger picture with the same sizeBase gives the same caption height, so the picture's
    // own size plays no part.
    EXPECT_EQ(captionHeight(800, 600, 180), display);
    // A sizeBase of 0 falls back on the picture's height, 180 here.
    EXPECT_EQ(captionHeight(240, 180, 0), display);
    // A very large picture: at most a 20-point font, drawn at half size.
    EXPECT_LE(captionHeight(4000, 3000, 0), 20);
}

TEST(FaceLabels, TheRecordReaderTakesTheFieldsTheDrawingUses)
{
    const QString text = QStringLiteral(
        "font &{Courier New}&\r\nfont color &{255}&\r\n!~{Face Label\r\n\ttext &{Ann}&\r\n\tbox left &{0.25}&\r\n"
        "\tbox top &{.5}&\r\n\tbox width &{0.1}&\r\n\tbox height &{0.2}&\r\n\tFace Label}~!\r\n!~{Other\r\nOther}~!\r\n");
    const FaceLabelSet set = RecordFaceLabelReader().Read(text);
    EXPECT_EQ(set.font, QStringLiteral("Courier New"));
    EXPECT_EQ(set.fontColor, 255);
    // The record names no background colour, so this is the value the reader uses in that case.
    EXPECT_EQ(set.backgroundColor, 12648447);
    // The section called Other must not become a label.
    ASSERT_EQ(set.labels.size(), 1u);
    EXPECT_EQ(set.labels[0].text, QStringLiteral("Ann"));
    // Box numbers are kept at single precision, as the record stores them.
    EXPECT_FLOAT_EQ(set.labels[0].boxLeft, 0.25);
    // The record writes this as ".5", so a number without a leading zero must be read too. 0.2
    // below has no exact binary form and differs between float and double, hence the float
    // comparison.
    EXPECT_FLOAT_EQ(set.labels[0].boxTop, 0.5);
    EXPECT_FLOAT_EQ(set.labels[0].boxHeight, 0.2);
}
