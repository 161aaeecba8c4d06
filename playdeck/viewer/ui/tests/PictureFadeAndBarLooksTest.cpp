#include "../../tests/ViewerFixture.h"
#include "ControlTag.h"
#include "PictureDisplay.h"
#include "SlideshowView.h"
#include "ViewerWindowFixture.h"
#include "frmPlaydeckGraphics.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QTest>

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

namespace {

QImage Solid(QRgb colour)
{
    QImage image(400, 300, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// A viewer on a folder of three plain pictures, white, black and grey, on a
// fake clock whose waits move it on.
class ViewerPictures : public ::testing::Test {
protected:
    ViewerPictures()
    {
        cv::SetSettingsStore(settings);
        Playdeck::NoMultimedia = true;
        Playdeck::ViewerStartSlideshow.clear();
        StartPublishedProject(host);
        ViewerFixture f;
        f.folders = {{ViewerFixture::Key(1), "Plain pictures", "(root)",
            {{"White", "white.jpg", {}}, {"Black", "black.jpg", {}}, {"Grey", "grey.jpg", {}}}}};
        f.Write(Playdeck::ProjectPath, true);
        const QString folder = Playdeck::ProjectPath + "Files/" + ViewerFixture::Key(1) + "/";
        Solid(qRgb(255, 255, 255)).save(folder + "white.jpg", "JPG", 100);
        Solid(qRgb(0, 0, 0)).save(folder + "black.jpg", "JPG", 100);
        Solid(qRgb(128, 128, 128)).save(folder + "grey.jpg", "JPG", 100);
        w = ShowViewerOnFolder(host, clock, ViewerFixture::Key(1));
    }
    ~ViewerPictures() override
    {
        host.Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        cv::SetSettingsStore(nullptr);
        Playdeck::NoMultimedia = false;
    }
    int Row(const QString& fileName) const { return w->Grid().ParentIndex(ViewerFixture::Key(1) + "\\" + fileName); }

    std::shared_ptr<cv::MemorySettingsStore> settings = std::make_shared<cv::MemorySettingsStore>();
    cv::FakeClock clock;
    cv::FakeMessagePump pump {clock};
    cv::FakePrompt prompt;
    PlaydeckViewerHost host;
    frmPlaydeckProject* w = nullptr;
};

// Every frame painted into the picture box: when, and the grey of the
// box's middle.
class FrameLog final : public QObject {
public:
    FrameLog(PictureDisplay& display, cv::FakeClock& clock) : m_display(display), m_clock(clock)
    {
        display.pctLeadReplacement->installEventFilter(this);
    }
    struct Frame {
        qint64 ms;
        int grey;
    };
    QList<Frame> frames;
    qint64 start = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            const QImage& shown = m_display.ShownFrame();
            frames.append({m_clock.MonotonicMs() - start, qGray(shown.pixel(shown.width() / 2, shown.height() / 2))});
        }
        return false;
    }

private:
    PictureDisplay& m_display;
    cv::FakeClock& m_clock;
};

// A control that counts the keys that reach it.
class KeyCounter final : public QWidget {
public:
    using QWidget::QWidget;
    int keys = 0;

protected:
    void keyPressEvent(QKeyEvent*) override { ++keys; }
};

TEST_F(ViewerPictures, BrowsingCrossFadesEachPictureOver300MsFrameByFrame)
{
    ASSERT_TRUE(w->mnuFadePictures->isChecked()); // the option's default
    PictureDisplay& p = w->Picture();
    // fade: the grey the frame at t shows, from the old picture's to the new one's
    const struct {
        const char* file;
        int from, to;
    } steps[] = {{"white.jpg", 0, 255}, {"black.jpg", 255, 0}, {"grey.jpg", 0, 128}};
    // From no picture (black) to white, to black, to grey.
    w->BringUpRow(Row("grey.jpg"));
    QCoreApplication::processEvents();
    p.Clear();
    for (const auto& step : steps) {
        SCOPED_TRACE(step.file);
        FrameLog log(p, clock);
        KeyCounter keys(w);
        log.start = clock.MonotonicMs();
        w->BringUpRow(Row(step.file));
        // A key pressed in the middle of the fade reaches its control at
        // once, and the fade goes on.
        clock.Advance(150);
        ASSERT_TRUE(p.Fading());
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        QApplication::sendEvent(&keys, &key);
        EXPECT_EQ(keys.keys, 1);
        EXPECT_TRUE(p.Fading());
        clock.Advance(150);
        EXPECT_FALSE(p.Fading());
        const QList<FrameLog::Frame> frames = log.frames;

        // The fade ends on the new picture whole, exactly at its length.
        ASSERT_GE(frames.size(), 2);
        EXPECT_EQ(frames.last().ms, 300);
        EXPECT_NEAR(frames.last().grey, step.to, 1);
        EXPECT_LE(frames.first().ms, 4);
        EXPECT_LE(frames.size(), 128);
        // Each frame blends the new picture over the old with the alpha of
        // its moment, and the alpha rises by more than 2 from frame to frame.
        // The last frame shows the new picture whole, however close the
        // frame before it came.
        double last = -2;
        for (const FrameLog::Frame& f : frames) {
            const double alpha = std::clamp(255.0 - (300.0 - double(f.ms)) / 300.0 * 255.0, 0.0, 255.0);
            if (&f != &frames.last()) {
                EXPECT_GT(alpha, last + 2) << f.ms;
            }
            last = alpha;
            EXPECT_NEAR(f.grey, step.from + (step.to - step.from) * alpha / 255.0, 2.5) << f.ms;
        }
        clock.Advance(1000);
        EXPECT_EQ(log.frames.size(), frames.size()); // nothing after its end
    }
}

// The next picture chosen while one still fades in shows at once: the one
// it interrupts stands whole first, for a frame, and the new one fades from
// it over its own whole length; nothing half-painted stays.
TEST_F(ViewerPictures, AnotherPictureInTheMiddleOfAFadeFadesFromTheOneBeforeWhole)
{
    PictureDisplay& p = w->Picture();
    w->BringUpRow(Row("white.jpg"));
    clock.Advance(300);
    ASSERT_FALSE(p.Fading());
    FrameLog log(p, clock);
    log.start = clock.MonotonicMs();
    w->BringUpRow(Row("black.jpg"));
    clock.Advance(150);
    ASSERT_TRUE(p.Fading());
    const qsizetype halfway = log.frames.size();
    ASSERT_GT(halfway, 0);
    EXPECT_NEAR(log.frames.last().grey, 128, 10); // white half gone
    w->BringUpRow(Row("grey.jpg"));
    ASSERT_GT(log.frames.size(), halfway);
    EXPECT_EQ(log.frames[halfway].ms, 150);
    EXPECT_NEAR(log.frames[halfway].grey, 0, 1); // black whole, at once
    EXPECT_TRUE(p.Fading());
    clock.Advance(299);
    EXPECT_TRUE(p.Fading());
    clock.Advance(1);
    EXPECT_FALSE(p.Fading());
    EXPECT_EQ(log.frames.last().ms, 450);
    EXPECT_NEAR(log.frames.last().grey, 128, 1);
    for (qsizetype i = halfway; i < log.frames.size(); ++i)
        EXPECT_LE(log.frames[i].grey, 129) << i; // from black up to grey only
    EXPECT_EQ(w->lblPictureWidth->text(), "Width: 400 pixels");
}

TEST_F(ViewerPictures, WithFadingOffTheNextPictureShowsAtOnce)
{
    w->BringUpRow(Row("white.jpg"));
    clock.Advance(300);
    QCoreApplication::processEvents();
    w->mnuFadePictures->trigger();
    ASSERT_FALSE(w->mnuFadePictures->isChecked());
    PictureDisplay& p = w->Picture();
    const int framesBefore = p.FadeFrames();
    const qint64 before = clock.MonotonicMs();
    w->BringUpRow(Row("black.jpg"));
    EXPECT_EQ(clock.MonotonicMs(), before);
    EXPECT_EQ(p.FadeFrames(), framesBefore);
    const QImage& shown = p.ShownFrame();
    EXPECT_EQ(qGray(shown.pixel(shown.width() / 2, shown.height() / 2)), 0);
    // Ticked again, the next picture fades.
    w->mnuFadePictures->trigger();
    w->BringUpRow(Row("grey.jpg"));
    EXPECT_TRUE(p.Fading());
    clock.Advance(300);
    EXPECT_FALSE(p.Fading());
    EXPECT_GT(p.FadeFrames(), framesBefore + 50);
}

// The slideshow bar under a real pointer: moves, presses and releases sent
// to the window as the window system sends them, so the controls get their
// enter and leave events too.
class SlideshowBarLooks : public ViewerPictures {
protected:
    SlideshowBarLooks()
    {
        QString slides;
        for (const char* text : {"One", "Two", "Three"})
            slides += QStringLiteral("!~{Text Slide\r\n\tduration &{9}&\r\n!~{Text Slide Data\r\n\ttext &{%1}&\r\n"
                                     "Text Slide Data}~!\r\nText Slide}~!\r\n")
                          .arg(text);
        SlideshowView::LaunchSlideshow(*w, QString(), "!~{Pictures\r\n" + slides + "Pictures}~!\r\n");
        clock.Advance(300); // the bar has slid in
        QCoreApplication::processEvents();
    }
    QWindow* Window() { return w->windowHandle(); }
    QPoint At(QWidget* control, QPoint inside = QPoint(-1, -1))
    {
        if (inside == QPoint(-1, -1))
            inside = control->rect().center();
        return control->mapTo(w, inside);
    }
    void MoveTo(QWidget* control, QPoint inside = QPoint(-1, -1)) { QTest::mouseMove(Window(), At(control, inside)); }
    static bool Shows(const QLabel* control, const QPixmap& picture)
    {
        return control->pixmap().cacheKey() == picture.cacheKey();
    }
};

TEST_F(SlideshowBarLooks, ButtonsLightUnderThePointerSinkWhilePressedAndTheKnobLights)
{
    SlideshowView& view = SlideshowView::Of(*w);
    ASSERT_TRUE(w->SlideshowMode);
    ASSERT_TRUE(view.pctSlideshowControls->isVisible());
    const frmPlaydeckGraphics& g = frmPlaydeckGraphics::Get();
    for (const QPixmap* looks : {g.imgLeft, g.imgRight, g.imgPlay, g.imgPause})
        for (int i = 0; i < 4; ++i)
            ASSERT_FALSE(looks[i].isNull()) << i;
    ASSERT_EQ(g.imgLeft[0].size(), QSize(55, 46));
    ASSERT_EQ(g.imgRight[0].size(), QSize(53, 46));
    ASSERT_EQ(g.imgPause[0].size(), QSize(48, 46));
    ASSERT_FALSE(g.imgProgressForSlider.isNull());

    // Over the picture every control has its normal look; the track shows
    // its face.
    MoveTo(view.pctPicture, {200, 100});
    EXPECT_TRUE(Shows(view.imgLeft, g.imgLeft[0]));
    EXPECT_TRUE(Shows(view.imgPlayPause, g.imgPause[0])); // the show runs
    EXPECT_TRUE(Shows(view.imgRight, g.imgRight[0]));
    EXPECT_TRUE(Shows(view.pctSlider, g.pctSliderNormal));
    EXPECT_TRUE(Shows(view.pctProgress, g.imgProgressForSlider));
    EXPECT_EQ(view.Line1->x(), view.pctProgress->x() - 1);
    EXPECT_EQ(view.Line2->x(), view.pctProgress->geometry().right() + 1);
    Grab(*view.pctSlideshowControls, "slideshow-bar-normal");

    // Onto "previous": it lights; pressed it sinks; let go it lights again
    // and shows the previous slide (from the first, the last).
    MoveTo(view.imgLeft);
    EXPECT_TRUE(Shows(view.imgLeft, g.imgLeft[1]));
    EXPECT_TRUE(view.HighlightedSlideshowControl == view.imgLeft);
    Grab(*view.pctSlideshowControls, "slideshow-bar-hover");
    QTest::mousePress(Window(), Qt::LeftButton, {}, At(view.imgLeft));
    EXPECT_TRUE(Shows(view.imgLeft, g.imgLeft[3]));
    EXPECT_EQ(view.Show().CurrentSlide, 1);
    Grab(*view.pctSlideshowControls, "slideshow-bar-pressed");
    QTest::mouseRelease(Window(), Qt::LeftButton, {}, At(view.imgLeft));
    EXPECT_TRUE(Shows(view.imgLeft, g.imgLeft[1]));
    EXPECT_EQ(view.Show().CurrentSlide, 3);
    clock.Advance(1000); // it fades in; then the knob goes to its place

    // Straight on to "next": the one left goes back to normal.
    MoveTo(view.imgRight);
    EXPECT_TRUE(Shows(view.imgLeft, g.imgLeft[0]));
    EXPECT_TRUE(Shows(view.imgRight, g.imgRight[1]));

    // The knob lights under the pointer and goes out over the track.
    MoveTo(view.pctSlider);
    EXPECT_TRUE(Shows(view.imgRight, g.imgRight[0]));
    EXPECT_TRUE(Shows(view.pctSlider, g.pctSliderHi));
    EXPECT_EQ(cv::Tag(view.pctSlider), "hi");
    Grab(*view.pctSlideshowControls, "slideshow-bar-knob-lit");
    MoveTo(view.pctProgress, {2, view.pctProgress->height() / 2});
    EXPECT_TRUE(Shows(view.pctSlider, g.pctSliderNormal));
    EXPECT_EQ(cv::Tag(view.pctSlider), "");

    // Play/pause: a click pauses and the button shows the lit play picture,
    // normal once the pointer is on the bar's background; the key B runs it
    // again and the pause picture returns.
    MoveTo(view.imgPlayPause);
    EXPECT_TRUE(Shows(view.imgPlayPause, g.imgPause[1]));
    QTest::mouseClick(Window(), Qt::LeftButton, {}, At(view.imgPlayPause));
    EXPECT_TRUE(view.Presenter().SlideshowPaused);
    EXPECT_TRUE(Shows(view.imgPlayPause, g.imgPlay[1]));
    Grab(*view.pctSlideshowControls, "slideshow-bar-paused-hover");
    MoveTo(view.pctSlideshowControls, {view.Picture2->geometry().right() + 3, 50});
    EXPECT_TRUE(Shows(view.imgPlayPause, g.imgPlay[0]));
    EXPECT_TRUE(view.HighlightedSlideshowControl.isNull());

    // A disabled button goes back to its disabled picture.
    MoveTo(view.imgRight);
    view.imgRight->setEnabled(false);
    view.UnhighlightSlideshowControl(true);
    EXPECT_TRUE(Shows(view.imgRight, g.imgRight[2]));
    view.imgRight->setEnabled(true);

    // Leaving and launching again: the buttons start normal, the show running.
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&view, &esc);
    ASSERT_FALSE(w->SlideshowMode);
    SlideshowView::LaunchSlideshow(*w, QString(),
        "!~{Pictures\r\n!~{Text Slide\r\n!~{Text Slide Data\r\n\ttext &{Again}&\r\nText Slide Data}~!\r\n"
        "Text Slide}~!\r\nPictures}~!\r\n");
    EXPECT_TRUE(Shows(view.imgPlayPause, g.imgPause[0]));
    EXPECT_TRUE(Shows(view.imgRight, g.imgRight[0]));
}

} // namespace
