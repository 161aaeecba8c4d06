/*
 * Checks the progress bars in two layers: PlanProgress, which turns a look, a percentage and a box
 * width into the extents of the two pieces, and PaintProgress, which copies the pieces into a box.
 * The plan cases work on numbers alone. The paint tests compare pixels of the box's Surface with
 * the same pixels of the artwork in frmProductGraphics. Two of them fill the box with red first,
 * so a pixel that was left alone can be told from a painted one.
 */
#include "GrabPng.h"
#include "PictureBox.h"
#include "ProgressPlan.h"
#include "frmProductGraphics.h"
#include "mdlProgressPaint.h"

#include <QLabel>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>

namespace {

using cv::ProgressLook;
using cv::ProgressPlan;

struct PlanCase {
    const char* name;
    ProgressLook look;
    float percent;
    int boxWidth;
    ProgressPlan::Kind kind;
    // Compared for Split cases only, so the others leave them at zero. The boundary is in twips,
    // the other three in pixels.
    int boundaryTwips = 0, fullWidth = 0, emptyLeft = 0, emptyWidth = 0;
};

void PrintTo(const PlanCase& c, std::ostream* os)
{
    *os << c.name;
}

class ProgressPlanTest : public ::testing::TestWithParam<PlanCase> { };

TEST_P(ProgressPlanTest, Composes)
{
    const PlanCase c = GetParam();
    const ProgressPlan p = cv::PlanProgress(c.look, c.percent, c.boxWidth);
    EXPECT_EQ(p.kind, c.kind);
    if (c.kind == ProgressPlan::Split) {
        EXPECT_EQ(p.boundaryTwips, c.boundaryTwips);
        EXPECT_EQ(p.fullWidth, c.fullWidth);
        EXPECT_EQ(p.emptyLeft, c.emptyLeft);
        EXPECT_EQ(p.emptyWidth, c.emptyWidth);
    }
}

// NaN is neither above nor below any limit, so range checks alone would not catch it.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// PlainHalf: 359 pixels are 5385 twips, half is 2692 after cutting the fraction, and 2692 / 15
// gives 179 full pixels, leaving 180. ShortHalf: 141 pixels are 2115 twips, half is 1057 or 70
// pixels; the empty part starts at 71 and is 70 wide. Near the end the rest decides: Plain is
// split with 27 twips left (99.5 %) and full with 22 (99.6 %). At 99.2 % Brown has 32 left and is
// split, while Short with 17 and Textured with 20 are full.
INSTANTIATE_TEST_SUITE_P(Looks, ProgressPlanTest,
    ::testing::Values(PlanCase {"PlainFull", ProgressLook::Plain, 100, 359, ProgressPlan::FullWhole},
        PlanCase {"ShortFull", ProgressLook::Short, 100, 141, ProgressPlan::FullWhole},
        PlanCase {"BrownFull", ProgressLook::Brown, 100, 264, ProgressPlan::FullWhole},
        PlanCase {"TexturedFull", ProgressLook::Textured, 100, 164, ProgressPlan::FullWhole},
        PlanCase {"RedFull", ProgressLook::TexturedRed, 100, 164, ProgressPlan::FullWhole},
        PlanCase {"AboveHundred", ProgressLook::Plain, 250, 359, ProgressPlan::FullWhole},
        PlanCase {"Zero", ProgressLook::Short, 0, 141, ProgressPlan::EmptyWhole},
        PlanCase {"Negative", ProgressLook::Brown, -12, 264, ProgressPlan::EmptyWhole},
        // 0.2 % of 5385 twips is 10 twips, less than a pixel.
        PlanCase {"PointTwoPercent", ProgressLook::Plain, 0.2f, 359, ProgressPlan::EmptyWhole},
        PlanCase {"PlainHalf", ProgressLook::Plain, 50, 359, ProgressPlan::Split, 2692, 179, 179, 180},
        // The looks with a gap start the empty part a pixel further right.
        PlanCase {"ShortHalf", ProgressLook::Short, 50, 141, ProgressPlan::Split, 1057, 70, 71, 70},
        PlanCase {"BrownHalf", ProgressLook::Brown, 50, 264, ProgressPlan::Split, 1980, 132, 133, 131},
        PlanCase {"PlainAt99.5IsStillSplit", ProgressLook::Plain, 99.5f, 359, ProgressPlan::Split, 5358, 357, 357, 2},
        PlanCase {"PlainAt99.6IsFull", ProgressLook::Plain, 99.6f, 359, ProgressPlan::FullWhole},
        PlanCase {"ShortAt99.2IsFull", ProgressLook::Short, 99.2f, 141, ProgressPlan::FullWhole},
        PlanCase {"TexturedAt99.2IsFull", ProgressLook::Textured, 99.2f, 164, ProgressPlan::FullWhole},
        PlanCase {"BrownAt99.2IsSplit", ProgressLook::Brown, 99.2f, 264, ProgressPlan::Split, 3928, 261, 262, 2},
        PlanCase {"NotANumberPaintsNothing", ProgressLook::Plain, kNaN, 359, ProgressPlan::Nothing}));

TEST(ProgressLook, TheFirstFlagWins)
{
    // The flags run short, brown, textured, red. Red counts only together with textured: beside
    // short it changes nothing, and alone it gives the plain look.
    EXPECT_EQ(cv::ChooseProgressLook(true, true, true, true), ProgressLook::Brown);
    EXPECT_EQ(cv::ChooseProgressLook(false, false, true, false), ProgressLook::Textured);
    EXPECT_EQ(cv::ChooseProgressLook(true, false, true, true), ProgressLook::TexturedRed);
    EXPECT_EQ(cv::ChooseProgressLook(true, false, false, true), ProgressLook::Short);
    EXPECT_EQ(cv::ChooseProgressLook(false, false, false, true), ProgressLook::Plain);
    EXPECT_EQ(cv::ProgressLookOf(ProgressLook::TexturedRed).width, 164);
}

cv::PictureBox* Box(QWidget* parent, int width, int height)
{
    auto* box = new cv::PictureBox(parent);
    // Fixed, so that a layout cannot stretch the box away from the size of its artwork.
    box->setFixedSize(width, height);
    box->resize(width, height);
    return box;
}

TEST(PaintProgress, CopiesThePiecesAndLeavesTheGapColumn)
{
    const frmProductGraphics& g = frmProductGraphics::Get();
    QWidget w;
    cv::PictureBox* box = Box(&w, 141, 15);
    box->Surface().fill(Qt::red);
    mdlProgressPaint::PaintProgress(box, 50, true, false, false, false);
    const QImage& s = box->Surface();
    // Half of 141 pixels: the full piece covers columns 0 to 69 and the empty one 71 to 140, so
    // these checks sit right at the edges.
    EXPECT_EQ(s.pixel(69, 7), g.pctFullProgressShort.pixel(69, 7));
    EXPECT_EQ(s.pixelColor(70, 7), QColor(Qt::red)); // the gap keeps what was there
    EXPECT_EQ(s.pixel(71, 7), g.pctEmptyProgressShort.pixel(71, 7));
    EXPECT_EQ(s.pixel(140, 7), g.pctEmptyProgressShort.pixel(140, 7));

    // No new drawing surface once it exists.
    const uchar* bits = s.constBits();
    mdlProgressPaint::PaintProgress(box, 75, true, false, false, false);
    mdlProgressPaint::PaintProgress(box, 100, true, false, false, false);
    // constBits does not detach the image, so asking for the address cannot itself change it.
    EXPECT_EQ(box->Surface().constBits(), bits);
    // At 75 % the full piece ends at column 104, so column 120 can have been filled only by the
    // whole copy at 100 %.
    EXPECT_EQ(box->Surface().pixel(120, 7), g.pctFullProgressShort.pixel(120, 7));
    mdlProgressPaint::PaintProgress(box, 0, true, false, false, false);
    // Going back to 0 must paint the empty piece over what was full.
    EXPECT_EQ(box->Surface().pixel(3, 7), g.pctEmptyProgressShort.pixel(3, 7));
}

TEST(PaintProgress, PlainHalfHasNoGap)
{
    const frmProductGraphics& g = frmProductGraphics::Get();
    QWidget w;
    cv::PictureBox* box = Box(&w, 359, 15);
    box->Surface().fill(Qt::red);
    mdlProgressPaint::PaintProgress(box, 50, false, false, false, false);
    // Columns 178 and 179 are neighbours: the last full pixel and the first empty one.
    EXPECT_EQ(box->Surface().pixel(178, 7), g.pctFullProgress.pixel(178, 7));
    EXPECT_EQ(box->Surface().pixel(179, 7), g.pctEmptyProgress.pixel(179, 7));
    // An unusable percent paints nothing.
    box->Surface().fill(Qt::red);
    mdlProgressPaint::PaintProgress(box, std::nanf(""), false, false, false, false);
    EXPECT_EQ(box->Surface().pixelColor(100, 7), QColor(Qt::red));
}

TEST(PaintProgress, HalfBarInEveryLook)
{
    // Each row pairs four flags with the look they should choose. The look sizes the box and the
    // flags paint it.
    struct Look {
        const char* name;
        bool shortLook, brown, textured, red;
        ProgressLook look;
    } looks[] = {{"plain", false, false, false, false, ProgressLook::Plain},
        {"short", true, false, false, false, ProgressLook::Short},
        {"brown", false, true, false, false, ProgressLook::Brown},
        {"textured", false, false, true, false, ProgressLook::Textured},
        {"textured red", false, false, true, true, ProgressLook::TexturedRed}};
    QWidget w;
    w.setStyleSheet(QStringLiteral("background-color: rgb(61, 94, 109); color: white;"));
    auto* layout = new QVBoxLayout(&w);
    QList<cv::PictureBox*> boxes;
    for (const Look& l : looks) {
        layout->addWidget(new QLabel(QString::fromLatin1(l.name) + QStringLiteral(" at 50 %")));
        const cv::ProgressLookInfo info = cv::ProgressLookOf(l.look);
        cv::PictureBox* box = Box(&w, info.width, info.height);
        box->SetBackColor(QColor(61, 94, 109));
        layout->addWidget(box);
        boxes.append(box);
    }
    w.resize(400, 300);
    w.show();
    // The count must match the rows of looks, as both arrays are read by it.
    for (int i = 0; i < 5; ++i) {
        // An empty bar first, as a growing bar has, so the gap shows the empty piece.
        mdlProgressPaint::PaintProgress(
            boxes[i], 0, looks[i].shortLook, looks[i].brown, looks[i].textured, looks[i].red);
        mdlProgressPaint::PaintProgress(
            boxes[i], 50, looks[i].shortLook, looks[i].brown, looks[i].textured, looks[i].red);
    }
    const QString path = cv::testing::GrabPng(&w, QStringLiteral("progress-bars-50"));
    // Reading the file back shows that it was written and is a picture; how the bars look is left
    // to a person.
    EXPECT_FALSE(QImage(path).isNull());
    const frmProductGraphics& g = frmProductGraphics::Get();
    // Half of 164 pixels is 82, so column 20 lies in the full piece and column 140 in the empty
    // one. Red changes the full piece only; the empty piece is the textured look's own.
    EXPECT_EQ(boxes[4]->Surface().pixel(20, 8), g.pctRed.pixel(20, 8));
    EXPECT_EQ(boxes[4]->Surface().pixel(140, 8), g.pctEmptyProgressShortTexture.pixel(140, 8));
    EXPECT_EQ(boxes[3]->Surface().pixel(20, 8), g.pctFullProgressShortTexture.pixel(20, 8));
}

} // namespace
