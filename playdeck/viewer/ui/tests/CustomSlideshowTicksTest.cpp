// The custom slideshow window's option buttons and check boxes on its black
// background: white captions, and a dark dot or tick in each light box once
// chosen. The window is kept as a picture with everything ticked.
#include "TickMark.h"
#include "ViewerWindowFixture.h"
#include "frmCustomSlideshow.h"

#include <QApplication>
#include <QCheckBox>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

// The viewer on the sample disc's first folder, as the player opens it.
class CustomSlideshowTicks : public SampleDiscTest {
protected:
    CustomSlideshowTicks() : SampleDiscTest(Splash::Ready) { }
};

TEST_F(CustomSlideshowTicks, ChosenOptionsAndTickedBoxesShowDarkMarksInTheirBoxes)
{
    ASSERT_TRUE(disc.staged);
    frmPlaydeckProject* viewer = OpenViewer();
    ASSERT_TRUE(viewer);
    frmCustomSlideshow window(*viewer);
    window.show();
    window.Timer1_Timer();
    QApplication::processEvents();
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*> {window.Option1, window.chkAutoRepeat,
             window.chkRandom, window.chkDisplayTitles}) {
        EXPECT_GT(cv::testing::TickDepth(*b), 300) << b->text().toStdString() << " shows no mark in its box";
        EXPECT_EQ(b->palette().color(QPalette::WindowText), QColor(Qt::white));
    }
    window.Option1->setChecked(true);
    window.chkAutoRepeat->setChecked(true);
    window.chkDisplayTitles->setChecked(true);
    Grab(window, "custom-slideshow-ticked");
}

} // namespace
