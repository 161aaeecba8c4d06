/*
 * Checks anchoring in two steps: first the bare rectangle calculation for one tag at a time, then
 * ResizeAnchors on a real window of tagged controls. The window tests resize the window and call
 * ResizeAnchors themselves, then compare control geometry in pixels and the recorded FormWidth and
 * FormHeight in twips, 15 to the pixel.
 */
#include "AnchorHost.h"
#include "AnchorMath.h"
#include "ControlTag.h"
#include "mdlKNVLForms.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct AnchorCase {
    const char* tag;
    // With this set the height stays: the same four anchors give 450 instead of 600.
    bool combo;
    cv::TwipsRect expected; // from (600, 900, 1200, 450) after growing by 300 x 150
};

// GoogleTest finds this by argument type and uses it to name the failing case in its output.
void PrintTo(const AnchorCase& c, std::ostream* os)
{
    *os << '"' << c.tag << (c.combo ? "\" combo" : "\"");
}

class AnchoredRectTest : public ::testing::TestWithParam<AnchorCase> { };

TEST_P(AnchoredRectTest, GrowsBy300x150)
{
    const AnchorCase c = GetParam();
    const cv::TwipsRect before {600, 900, 1200, 450};
    const auto after = cv::AnchoredRect(QString::fromLatin1(c.tag), before, 300, 150, c.combo);
    // An expected rectangle equal to the start stands for no change, which must come back as an
    // empty optional and not as the same rectangle.
    if (c.expected == before) {
        EXPECT_FALSE(after.has_value());
    } else {
        ASSERT_TRUE(after.has_value());
        EXPECT_EQ(*after, c.expected);
    }
}

// AnchorR alone moves the left edge, 600 + 300 = 900; together with AnchorL the left edge stays
// and the width grows, 1200 + 300 = 1500. AnchorB does the same with top and height: 900 + 150 =
// 1050 alone, 450 + 150 = 600 with AnchorT.
INSTANTIATE_TEST_SUITE_P(Tags, AnchoredRectTest,
    ::testing::Values(AnchorCase {"AnchorR AnchorB", false, {900, 1050, 1200, 450}},
        AnchorCase {"AnchorR AnchorL AnchorT AnchorB", false, {600, 900, 1500, 600}},
        AnchorCase {"AnchorB AnchorL", false, {600, 1050, 1200, 450}},
        AnchorCase {"AnchorR AnchorL AnchorT AnchorB", true, {600, 900, 1500, 450}},
        AnchorCase {"AnchorL", false, {600, 900, 1200, 450}}, AnchorCase {"AnchorT", false, {600, 900, 1200, 450}},
        AnchorCase {"NeedsShadow", false, {600, 900, 1200, 450}},
        // Words are tested with letter case.
        AnchorCase {"anchorr anchorb", false, {600, 900, 1200, 450}},
        AnchorCase {"Large AnchorR", false, {900, 900, 1200, 450}}));

// A window with anchored controls, designed 400 x 300 pixels.
class AnchoredWindow final : public QWidget, public cv::AnchorHost {
public:
    AnchoredWindow()
    {
        resize(400, 300);
        SetDesignSize(400, 300);
        button = Make<QPushButton>("AnchorR AnchorB", QRect(300, 260, 80, 24));
        grid = Make<QTableWidget>("AnchorR AnchorL AnchorT AnchorB", QRect(10, 10, 380, 200));
        combo = Make<QComboBox>("AnchorR AnchorL AnchorT AnchorB", QRect(10, 220, 200, 22));
        label = Make<QLabel>("AnchorB AnchorL", QRect(10, 250, 100, 20));
        still = Make<QLabel>("", QRect(220, 220, 50, 20));
        // Read back instead of taken as 22, so the test compares with the height the combo really
        // got.
        comboHeight = combo->height();
    }
    template<class T> T* Make(const char* tag, QRect r)
    {
        // The window is the parent and deletes the control.
        auto* w = new T(this);
        cv::SetTag(w, QString::fromLatin1(tag));
        w->setGeometry(r);
        return w;
    }
    QPushButton* button;
    QTableWidget* grid;
    QComboBox* combo;
    QLabel* label;
    QLabel* still;
    int comboHeight;
};

TEST(ResizeAnchors, GrowingMovesAndStretchesByTheChange)
{
    AnchoredWindow w;
    w.resize(400 + 20, 300 + 10); // 300 x 150 twips
    mdlKNVL::ResizeAnchors(&w);
    EXPECT_FALSE(mdlKNVL::ResizingAnchors);
    EXPECT_EQ(w.button->geometry(), QRect(320, 270, 80, 24));
    EXPECT_EQ(w.grid->geometry(), QRect(10, 10, 400, 210));
    EXPECT_EQ(w.combo->geometry(), QRect(10, 220, 220, w.comboHeight));
    EXPECT_EQ(w.label->geometry(), QRect(10, 260, 100, 20));
    EXPECT_EQ(w.still->geometry(), QRect(220, 220, 50, 20));
    EXPECT_EQ(w.FormWidth, 420 * 15);
    EXPECT_EQ(w.FormHeight, 310 * 15);

    // A second call for the same size changes nothing.
    mdlKNVL::ResizeAnchors(&w);
    EXPECT_EQ(w.button->geometry(), QRect(320, 270, 80, 24));
}

TEST(ResizeAnchors, TooSmallSnapsBackToTheMinimum)
{
    AnchoredWindow w;
    w.resize(500, 400);
    mdlKNVL::ResizeAnchors(&w);
    // Below the design size of 400 x 300. The button stood at (400, 360) after the first call and
    // comes back by 100 each way to (300, 260).
    w.resize(250, 120);
    mdlKNVL::ResizeAnchors(&w);
    EXPECT_EQ(w.size(), QSize(400, 300));
    EXPECT_EQ(w.button->geometry(), QRect(300, 260, 80, 24));
    EXPECT_EQ(w.grid->geometry(), QRect(10, 10, 380, 200));
    EXPECT_EQ(w.FormWidth, 400 * 15);
    EXPECT_EQ(w.FormHeight, 300 * 15);
}

TEST(ResizeAnchors, AMinimizedWindowKeepsItsControls)
{
    AnchoredWindow w;
    w.setWindowState(Qt::WindowMinimized);
    w.resize(160, 40);
    mdlKNVL::ResizeAnchors(&w);
    EXPECT_EQ(w.button->geometry(), QRect(300, 260, 80, 24));
    // The size of a minimized window must not be recorded; otherwise restoring it to 400 x 300
    // would count as growth and move the controls.
    EXPECT_EQ(w.FormWidth, 400 * 15);
    w.setWindowState(Qt::WindowNoState);
    w.resize(400, 300);
    mdlKNVL::ResizeAnchors(&w);
    EXPECT_EQ(w.button->geometry(), QRect(300, 260, 80, 24));
}

TEST(ResizeAnchors, AWindowWithoutTheMembersIsAnError)
{
    QWidget plain;
    EXPECT_ANY_THROW(mdlKNVL::ResizeAnchors(&plain));
    // The flag must be down even when the call ends in an exception.
    EXPECT_FALSE(mdlKNVL::ResizingAnchors);
}

} // namespace
