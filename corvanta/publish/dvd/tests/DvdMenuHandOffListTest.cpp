/*
 * Builds a menu page in memory, paints it, turns it into a hand-off and compares the button list
 * made from that with the expected text. It covers the path from page controls to
 * "ButtonInfo.knvl" text without making a movie. The page must be fully set up before
 * StartPainting, and the hand-off is built only after it.
 */
#include "DvdMenuHandOff.h"
#include "DvdMenuMovie.h"
#include "FakeRenderHost.h"
#include "MenuPage.h"
#include "ObjectRenderers.h"
#include "PageCompositor.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace cv::menu;

// A DVD menu page of three buttons, one of which opens a web site: the
// button list holds the two movie buttons, in control order.
TEST(DvdMenuButtonList, OnlyMovieButtonsOfTheDesignedPageAreListed)
{
    QTemporaryDir dir;
    MenuPage page;
    FakeRenderHost host;
    ObjectRenderers renderers {page, host};
    PageCompositor compositor {page, renderers};
    renderers.workingFolder = dir.path() + QLatin1Char('/');
    page.formWidth = float((720 + 8) * 15);
    page.formHeight = float((480 + 8) * 15);
    for (int b = 0; b < 3; ++b) {
        CanvasControl& c = page.LoadControl(ItemButton, b);
        // Positions are given at 15 units to a pixel, and the list is in pixels: the third
        // button's left is (40 + 440) * 15 = 7200 units and comes out as 480.
        c.left = float((40 + 220 * b) * 15);
        c.top = float((300 + 10 * b) * 15);
        c.width = 150 * 15;
        c.height = 60 * 15;
        ButtonInfo& info = page.FrontPageButtons[size_t(b)];
        info.shape = -1;
        info.picture = -1;
        info.text = -1;
        // The middle button gets another function and a web address, which is what must keep it
        // out of the list.
        info.function = b == 1 ? 6 : 9;
        info.functionInfo = b == 1 ? QStringLiteral("www.example.org") : QStringLiteral("FILES0000000%1\\Show %1.cslid").arg(b + 1);
        // The first button has the higher movie number, so the expected text also shows that the
        // list is not sorted by it.
        info.dvdMovieNumber = quint8(b == 0 ? 2 : 1);
        page.PaintButtonsOrder << b;
    }
    compositor.StartPainting();
    const DvdMenuHandOff h = BuildDvdMenuHandOff(page, compositor, renderers.workingFolder, false);
    EXPECT_EQ(DvdMenuMovie::GenerateButtonInfo(h.buttons),
        QStringLiteral("!~{Button\r\n\tfilename &{FILES00000001\\SlideShowMovies\\Show 1.cslid.DVD.mpg}&\r\n"
                       "\tleft &{40}&\r\n\ttop &{300}&\r\n\twidth &{150}&\r\n\theight &{60}&\r\n"
                       "\tdvd movie number &{2}&\r\nButton}~!\r\n"
                       "!~{Button\r\n\tfilename &{FILES00000003\\SlideShowMovies\\Show 3.cslid.DVD.mpg}&\r\n"
                       "\tleft &{480}&\r\n\ttop &{320}&\r\n\twidth &{150}&\r\n\theight &{60}&\r\n"
                       "\tdvd movie number &{1}&\r\nButton}~!\r\n"));
}
