// Dragging the borderless menu page by its picture, with mouse events as the
// system delivers them to the window (press, moves, release).
#include "../../tests/PageFixture.h"
#include "FakeClock.h"
#include "FakeMessagePump.h"
#include "FakePlayControl.h"
#include "FakePrompt.h"
#include "FakeProjectViewer.h"
#include "PlaydeckGlobals.h"
#include "ReaderTable.h"
#include "TestEnvironment.h"
#include "frmMusicControls.h"
#include "frmPlaydeckFrontPage.h"
#include "frmSmallSplash.h"

#include <QApplication>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

class MenuPageDrag : public ::testing::Test {
protected:
    MenuPageDrag()
    {
        Playdeck::NoMultimedia = false;
        cv::SetPlayControlFactory([] { return std::make_unique<cv::FakePlayControl>(); });
        project = cv::testing::MakeTempDir("published") + "/";
        SetProjectViewer(&viewer);
    }
    ~MenuPageDrag() override
    {
        SetProjectViewer(nullptr);
        frmMusicControls::Unload();
        cv::SetPlayControlFactory(nullptr);
        mdlPlaydeck2::ClearReaders();
    }

    // The menu page of the fixture, loaded as the player loads it and shown.
    std::unique_ptr<frmPlaydeckFrontPage> ShownPage(const PageFixture& fixture)
    {
        fixture.Write(project);
        splash = std::make_unique<frmSmallSplash>();
        std::unique_ptr<frmPlaydeckFrontPage> page = splash->Form_Load({"Playdeck", project}, "/nowhere/PrjFiles/");
        if (!page)
            return page;
        if (!page->FillBackArea())
            page->move(100, 80);
        page->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(page.get()));
        page->CentrePage();
        return page;
    }

    // The pointer goes to a point of the screen (the window may have moved
    // under it since the last event).
    static void PointerTo(QWindow* window, QPoint global)
    {
        QTest::mouseMove(window, window->mapFromGlobal(global));
        QApplication::processEvents();
    }

    // A press at a point of the page picture, the pointer moved by delta in
    // eight steps, and the release there.
    static void PressMoveRelease(frmPlaydeckFrontPage& page, Qt::MouseButton button, QPoint onPicture, QPoint delta)
    {
        QWindow* window = page.windowHandle();
        const QPoint start = page.pctFP()->mapToGlobal(onPicture);
        PointerTo(window, start);
        QTest::mousePress(window, button, Qt::NoModifier, window->mapFromGlobal(start));
        QApplication::processEvents();
        for (int step = 1; step <= 8; ++step)
            PointerTo(window, start + delta * step / 8);
        QTest::mouseRelease(window, button, Qt::NoModifier, window->mapFromGlobal(start + delta));
        QApplication::processEvents();
    }

    cv::FakeClock clock;
    cv::FakeMessagePump pump {clock};
    cv::FakePrompt prompt;
    FakeProjectViewer viewer;
    QString project;
    std::unique_ptr<frmSmallSplash> splash;
};

TEST_F(MenuPageDrag, TheWindowFollowsALeftButtonDragOutsideTheButtonsOnly)
{
    struct Case {
        const char* what;
        bool fillsTheScreen;
        Qt::MouseButton button;
        QPoint pressedAt; // on the page picture
        QPoint pointerMoves;
        QPoint windowMoves;
    };
    // The sample page is 480 x 320; its buttons lie between y 70 and 254.
    const Case cases[] = {
        {"left button on the background", false, Qt::LeftButton, QPoint(10, 300), QPoint(40, 24), QPoint(40, 24)},
        {"left button, up and left", false, Qt::LeftButton, QPoint(460, 20), QPoint(-35, -15), QPoint(-35, -15)},
        {"left button on the Music button", false, Qt::LeftButton, QPoint(100, 225), QPoint(40, 24), QPoint()},
        {"right button on the background", false, Qt::RightButton, QPoint(10, 300), QPoint(40, 24), QPoint()},
        {"middle button on the background", false, Qt::MiddleButton, QPoint(10, 300), QPoint(40, 24), QPoint()},
        {"left button on a screen-filling page", true, Qt::LeftButton, QPoint(10, 300), QPoint(40, 24), QPoint()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PageFixture fixture = PageFixture::Sample();
        if (c.fillsTheScreen)
            fixture.background = "\tfill back area &{1}&\r\n\tfill back area color &{3158064}&\r\n";
        std::unique_ptr<frmPlaydeckFrontPage> page = ShownPage(fixture);
        ASSERT_TRUE(page);
        const QPoint before = page->pos();
        PressMoveRelease(*page, c.button, c.pressedAt, c.pointerMoves);
        EXPECT_EQ(page->pos() - before, c.windowMoves);
        EXPECT_EQ(page->windowHandle()->position() - before, c.windowMoves);
        EXPECT_FALSE(page->Logic().Dragging);

        // Once the button is up the window stays where it is.
        const QPoint after = page->pos();
        PointerTo(page->windowHandle(), page->pctFP()->mapToGlobal(c.pressedAt) + QPoint(30, -20));
        EXPECT_EQ(page->pos(), after);
        page.reset();
        splash.reset();
        frmMusicControls::Unload();
    }
}

} // namespace
