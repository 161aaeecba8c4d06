// The start-up windows on a screen of 120 dots per inch (large fonts). This
// program's screen is set so before its application object exists, as the
// player sets itself up, so it is a test program of its own.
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
#include "mdlKNVLForms.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

const bool g_largeFonts = [] {
    qputenv("QT_FONT_DPI", "120");
    frmSmallSplash::KeepScreenPixels();
    return true;
}();

class LargeFontsScreen : public ::testing::Test {
protected:
    LargeFontsScreen()
    {
        Playdeck::NoMultimedia = false;
        cv::SetPlayControlFactory([] { return std::make_unique<cv::FakePlayControl>(); });
        project = cv::testing::MakeTempDir("published") + "/";
        SetProjectViewer(&viewer);
        PageFixture::Sample().Write(project);
    }
    ~LargeFontsScreen() override
    {
        SetProjectViewer(nullptr);
        frmMusicControls::Unload();
        cv::SetPlayControlFactory(nullptr);
        mdlPlaydeck2::ClearReaders();
        Playdeck::NoMultimedia = false;
    }
    // The window as the screen shows it; kept in CV_GRAB_DIR when set.
    static QImage Grab(QWidget& w, const QString& name)
    {
        const QString folder = qEnvironmentVariableIsSet("CV_GRAB_DIR") ? qEnvironmentVariable("CV_GRAB_DIR")
                                                                        : cv::testing::MakeTempDir("grab");
        const QImage picture = w.grab().toImage();
        picture.save(folder + "/" + name + ".png");
        return picture;
    }

    cv::FakeClock clock;
    cv::FakeMessagePump pump {clock};
    cv::FakePrompt prompt;
    FakeProjectViewer viewer;
    QString project;
};

TEST_F(LargeFontsScreen, TheScreenKeepsItsPixelsAndTellsItsOwnDotsPerInch)
{
    ASSERT_TRUE(g_largeFonts);
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->logicalDotsPerInchX(), 120.0);
    EXPECT_EQ(screen->devicePixelRatio(), 1.0);
    EXPECT_EQ(frmSmallSplash::ScreenTwipsPerPixelX(), 12);
    EXPECT_EQ(frmSmallSplash::ScreenTwipsPerPixelY(), 12);
}

TEST_F(LargeFontsScreen, TheSplashKeepsThePicturesPixelsAndThePageItsOwnSize)
{
    frmSmallSplash splash;
    // Before the start-up: the design's 5475 x 2820 twips at 12 twips a pixel.
    EXPECT_EQ(splash.size(), QSize(456, 235));
    std::unique_ptr<frmPlaydeckFrontPage> page = splash.Form_Load({"Playdeck", project}, "/nowhere/PrjFiles/");
    ASSERT_TRUE(page);
    EXPECT_EQ(Playdeck::TwipsPerPixelX, 12);
    EXPECT_EQ(Playdeck::TwipsPerPixelY, 12);
    EXPECT_EQ(Playdeck::ScreenScaleFactor, 0.8f);
    // The control-scaling helper takes the player's factor.
    {
        QWidget window;
        QWidget* panel = new QWidget(&window);
        panel->setObjectName(QStringLiteral("pctSoundPlay"));
        QWidget* control = new QWidget(panel);
        control->setGeometry(100, 50, 200, 40);
        mdlKNVL::ScaleFormControls(&window, QStringLiteral("pctSoundPlay"));
        EXPECT_EQ(control->geometry(), QRect(80, 40, 160, 32));
    }

    struct Expected {
        const char* what;
        QSize size;
        QSize shown;
    };
    clock.Advance(10);
    ASSERT_TRUE(splash.isVisible());
    const QImage splashPicture = Grab(splash, "large-fonts-splash");
    // Four seconds later the menu page.
    clock.Advance(4000);
    ASSERT_TRUE(page->isVisible());
    const QImage pagePicture = Grab(*page, "large-fonts-menu-page");
    const Expected table[] = {
        // 80 % of 456 x 235: the splash picture's own 367 x 184 pixels, as
        // on a 96-dpi screen.
        {"splash", splash.size(), QSize(365, 188)},
        {"splash as shown", splashPicture.size(), QSize(365, 188)},
        // The page is its picture, pixel for pixel.
        {"menu page", page->size(), QSize(480, 320)},
        {"menu page as shown", pagePicture.size(), QSize(480, 320)},
        {"page picture", page->pctFP()->size(), QSize(480, 320)},
    };
    for (const Expected& e : table)
        EXPECT_EQ(e.size, e.shown) << e.what;

    // The hit test reads the map's pixel under the pointer.
    page->Logic().MouseMove(41, 71);
    EXPECT_EQ(page->Logic().HoveredButton, 0);
    page->Logic().MouseMove(39, 71);
    EXPECT_EQ(page->Logic().HoveredButton, -1);

    // The tooltip box is 375 twips (31 pixels) high with its text 80 twips
    // (7 pixels) down, 30 pixels below the pointer, kept inside the page.
    struct Tip {
        QPoint pointer;
        QRect box;
    };
    const QString text = QStringLiteral("  See every picture and story  ");
    const int width = page->lblTooltip()->fontMetrics().horizontalAdvance(text);
    const Tip tips[] = {
        {QPoint(140, 88), QRect(140 - width / 2, 118, width, 31)},
        {QPoint(45, 100), QRect(0, 130, width, 31)},
    };
    for (const Tip& t : tips) {
        page->Logic().MouseMove(0, 0);
        page->Logic().MouseMove(t.pointer.x(), t.pointer.y());
        clock.Advance(1000);
        ASSERT_TRUE(page->pctToolTip()->isVisible());
        EXPECT_EQ(page->pctToolTip()->geometry(), t.box) << t.pointer.x() << "," << t.pointer.y();
        EXPECT_EQ(page->lblTooltip()->text(), text);
        EXPECT_EQ(page->lblTooltip()->y(), 7);
        // The larger text fits inside its box.
        EXPECT_LE(page->lblTooltip()->geometry().bottom(), t.box.height() - 1);
        EXPECT_GE(page->lblTooltip()->width(), width);
    }
    Grab(*page, "large-fonts-menu-page-tooltip");
}

TEST_F(LargeFontsScreen, WithoutSoundTheSplashIsAQuarterTallerAndItsMessageStaysInside)
{
    cv::SetPlayControlFactory([] { return std::unique_ptr<cv::PlayControl>(); });
    frmSmallSplash splash;
    std::unique_ptr<frmPlaydeckFrontPage> page = splash.Form_Load({"Playdeck", project}, "/nowhere/PrjFiles/");
    ASSERT_TRUE(page);
    ASSERT_TRUE(Playdeck::NoMultimedia);
    // 235 pixels a quarter taller is 294, then 80 %: 365 x 235, as on a
    // 96-dpi screen; the message at 600, 2640 twips and 4335 x 1095 twips,
    // 80 % of its place at 12 twips a pixel.
    EXPECT_EQ(splash.size(), QSize(365, 235));
    QLabel* label = splash.Label1();
    EXPECT_EQ(label->geometry(), QRect(40, 176, 289, 73));
    EXPECT_TRUE(label->isVisibleTo(&splash));
    EXPECT_LE(label->y() + label->heightForWidth(label->width()), splash.height());
    clock.Advance(10);
    Grab(splash, "large-fonts-splash-no-multimedia");
}

TEST_F(LargeFontsScreen, TheMenuPageIsDraggedPixelForPixel)
{
    frmSmallSplash splash;
    std::unique_ptr<frmPlaydeckFrontPage> page = splash.Form_Load({"Playdeck", project}, "/nowhere/PrjFiles/");
    ASSERT_TRUE(page);
    page->move(100, 80);
    page->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
    QWindow* window = page->windowHandle();
    const QPoint start = page->pctFP()->mapToGlobal(QPoint(10, 300));
    QTest::mouseMove(window, window->mapFromGlobal(start));
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, window->mapFromGlobal(start));
    for (int step = 1; step <= 5; ++step) {
        QTest::mouseMove(window, window->mapFromGlobal(start + QPoint(9, 6) * step));
        QApplication::processEvents();
    }
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, window->mapFromGlobal(start + QPoint(45, 30)));
    EXPECT_EQ(page->pos(), QPoint(145, 110));
}

} // namespace
