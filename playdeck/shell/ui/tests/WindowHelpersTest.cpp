/*
 * Each test builds its own small widget tree or bitmap and checks one helper against numbers that
 * follow from the geometry. The position tests hang containers inside each other, so a result
 * shows exactly which parents were added. The last two check the returned flag together with what
 * the widget then holds. Widgets and the clipboard need a running Qt application object, which has
 * to exist before these tests start.
 */
#include "LeadImaging.h"
#include "PictureBox.h"
#include "ControlTag.h"
#include "Twips.h"
#include "mdlKNVLScreen.h"
#include "mdlPlaydeck2Windows.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

using mdlPlaydeck2::GetAbsoluteLeft;
using mdlPlaydeck2::GetAbsoluteTop;

// A chain of containers below a window, each 10 px right of its own one.
QList<QWidget*> Chain(QWidget* window, int levels)
{
    QList<QWidget*> chain;
    QWidget* parent = window;
    for (int i = 0; i < levels; ++i) {
        auto* w = new QWidget(parent);
        w->setObjectName(QStringLiteral("Frame%1").arg(i));
        w->move(10 * (i + 1), 3);
        chain.append(w);
        parent = w;
    }
    return chain;
}

TEST(PlayerWindowHelpers, AbsoluteLeftSumsAtMostFourContainersUpToTheWindow)
{
    QWidget window;
    window.setObjectName(QStringLiteral("frmPlaydeckProject"));
    struct Case {
        int levels;
        int pixels;
    };
    // The control itself sits 7 px in; its containers add 10, 20, 30, ...
    const Case cases[] = {{0, 7}, {2, 7 + 20 + 10}, {5, 7 + 50 + 40 + 30 + 20}};
    // With five containers the offsets from the inside out are 50, 40, 30 and 20; the outermost
    // one, at 10 px, is the fifth and is left out.
    for (const Case& c : cases) {
        const QList<QWidget*> chain = Chain(&window, c.levels);
        auto* control = new QLabel(chain.isEmpty() ? &window : chain.last());
        control->move(7, 4);
        EXPECT_EQ(GetAbsoluteLeft(control), cv::PixelsToTwips(c.pixels)) << c.levels;
        // Deleting the outermost container also deletes the containers and the control inside it,
        // since Qt parents own their children. With no container the control itself has to be
        // deleted, or it would stay in the window for the next case.
        qDeleteAll(chain.isEmpty() ? QList<QWidget*>{control} : QList<QWidget*>{chain.first()});
    }

    // A container named like a window ends the sum, in any case; a name that
    // only holds "frm" further on does not.
    const QList<QWidget*> chain = Chain(&window, 3);
    auto* control = new QLabel(chain.last());
    control->move(7, 4);
    chain[1]->setObjectName(QStringLiteral("FrmInner"));
    // The innermost container (30 px) still counts; the renamed one above it stops the sum, so its
    // 20 px and the outer 10 px are missing.
    EXPECT_EQ(GetAbsoluteLeft(control), cv::PixelsToTwips(7 + 30));
    chain[1]->setObjectName(QStringLiteral("picfrmBox"));
    EXPECT_EQ(GetAbsoluteLeft(control), cv::PixelsToTwips(7 + 30 + 20 + 10));
    chain[1]->setObjectName(QStringLiteral("MDIChild"));
    EXPECT_EQ(GetAbsoluteTop(control), cv::PixelsToTwips(4 + 3));
}

TEST(PlayerWindowHelpers, ScreenPositionOfAControlsInnerArea)
{
    QWidget window;
    window.setGeometry(100, 50, 300, 200);
    auto* frame = new QWidget(&window);
    frame->move(4, 6);
    auto* control = new QWidget(frame);
    control->move(6, 14);
    // Window, frame and control add up: 100 + 4 + 6 = 110 across and 50 + 6 + 14 = 70 down.
    EXPECT_EQ(mdlKNVL::GetScreenX(control), 110);
    EXPECT_EQ(mdlKNVL::GetScreenY(control), 70);
    // A window left of and above the screen's origin must keep its sign: -500 + 10 = -490 and -40
    // + 20 = -20.
    window.setGeometry(-500, -40, 300, 200);
    EXPECT_EQ(mdlKNVL::GetScreenX(control), -490);
    EXPECT_EQ(mdlKNVL::GetScreenY(control), -20);
}

TEST(PlayerWindowHelpers, TheSliderPictureIsAssignedOncePerChange)
{
    QWidget window;
    auto* slider = new QLabel(&window);
    slider->setObjectName(QStringLiteral("pctSlider"));
    // The picture is expected to be set only where the state differs from the step before, and at
    // the first step.
    const bool moves[] = {true, true, true, false, false, true};
    const bool assigned[] = {true, false, false, true, false, true};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(mdlPlaydeck2::SetSliderHighlight(&window, moves[i]), assigned[i]) << i;
    EXPECT_EQ(cv::Tag(slider), QStringLiteral("hi"));
    EXPECT_FALSE(slider->pixmap().isNull());
    EXPECT_EQ(slider->pixmap().size(), QSize(15, 15));

    QWidget noSlider;
    EXPECT_FALSE(mdlPlaydeck2::SetSliderHighlight(&noSlider, true));
}

TEST(PlayerWindowHelpers, ABitmapReachesItsHolderWithoutTheClipboard)
{
    LeadBitmap bitmap;
    LeadImaging::CreateBitmap(bitmap, 30, 20);
    LeadImaging::FillBitmap(bitmap, cv::MakeRgbLong(0, 128, 0));
    QGuiApplication::clipboard()->setText(QStringLiteral("the user's own text"));
    cv::PictureBox box;
    // The checks below read the picture, so the test stops here when there is none.
    ASSERT_TRUE(mdlPlaydeck2::LeadBitmapToPicture(bitmap, &box));
    EXPECT_EQ(box.Picture().size(), QSize(30, 20));
    EXPECT_EQ(box.Picture().toImage().pixelColor(5, 5), QColor(0, 128, 0));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("the user's own text"));
    QWidget plain;
    EXPECT_FALSE(mdlPlaydeck2::LeadBitmapToPicture(bitmap, &plain));
}

} // namespace
