#include "SlideshowPresenter.h"

#include "Clock.h"
#include "ErrorReport.h"
#include "FakeClock.h"
#include "FakeMessagePump.h"
#include "FolderGrid.h"
#include "SlideshowControls.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

QString Field(const QString& name, const QString& value)
{
    return QStringLiteral("\t") + name + QStringLiteral(" &{") + value + QStringLiteral("}&\r\n");
}
QString Object(const QString& name, const QString& body)
{
    return QStringLiteral("!~{") + name + QStringLiteral("\r\n") + body + name + QStringLiteral("}~!\r\n");
}
QString Picture(const QString& name, const QString& duration, const QString& more = QString())
{
    return Object("Picture", Field("folderFilename", "FILES00000001\\" + name) + Field("duration", duration) + more);
}

class Host final : public SlideshowPresenterHost {
public:
    void ShowPictureSlide(const PictureSlideLook& look) override
    {
        shown << QStringLiteral("%1@%2").arg(look.row).arg(Now());
        lastPicture = look;
        if (fade)
            FadeThePictures(kSlideshowFadeMs, [this](int a) { alphas << a; });
    }
    void ShowTextSlide(const TextSlideLook& look) override
    {
        shown << QStringLiteral("T:%1@%2").arg(look.text).arg(Now());
        lastText = look;
    }
    QString NarrationFor(const QString& key) override { return narrations.value(key); }
    qint32 SoundLengthMs(const QString&) override { return narrationMs; }
    bool NarrationPlaying() override { return playingUntil > Now(); }
    void EndSlideshow() override { shown << QStringLiteral("end@%1").arg(Now()); }
    void UpdateSlideshowControls() override { }

    qint64 Now() const { return cv::CurrentClock().MonotonicMs() - base; }
    QStringList shown;
    QList<int> alphas;
    qint64 base = 0;
    bool fade = false;
    QHash<QString, QString> narrations;
    qint32 narrationMs = 0;
    qint64 playingUntil = -1;
    PictureSlideLook lastPicture;
    TextSlideLook lastText;
};

class Presenting : public ::testing::Test {
protected:
    Presenting()
    {
        for (const char* name : {"a.jpg", "b.jpg", "c.jpg", "d.jpg"}) {
            FolderGridRow row;
            row.key = QStringLiteral("FILES00000001\\") + name;
            row.main = QStringLiteral("Title of ") + name;
            grid.AddRow(row);
        }
        host.base = clock.MonotonicMs();
    }
    void Launch(const QString& settings, const QString& slides)
    {
        ASSERT_EQ(show.LaunchSlideshow(QString(), Object("Settings", settings) + Object("Pictures", slides),
                      [this](const QString& b) { return FindSlideRow(grid, b); }),
            SlideshowShow::Launch::Started);
        presenter.SlideshowMode = true;
        presenter.ShowSlideshowPicture();
    }

    cv::FakeClock clock;
    cv::FakeMessagePump pump {clock};
    FolderGrid grid;
    SlideshowShow show;
    Host host;
    SlideshowPresenter presenter {show, host};
};

TEST(SlideTime, DurationsDefaultsNarrationsAndLimits)
{
    struct Case {
        const char* duration;
        float fallback;
        qint32 narration;
        qint32 ms;
    } cases[] = {
        {"0", 4, -1, 4000}, {"2.5", 4, -1, 2500}, {"90", 4, -1, 90000}, // a long time is kept
        {"", 6, -1, 6000}, {"0.4", 4, -1, 6000}, {"-3", 4, -1, 6000}, {"0.0005", 4, -1, 4000}, {"5", 4, 10000, 14000},
        {"20", 4, 10000, 20000}, {"1", 4, 0, 4000}, // no multimedia: length 0
        {"0.0125", 4, -1, 6000}, {"0.5", 4, -1, 500}, {"1.0005", 4, -1, 1000}, // halves to even
    };
    for (const Case& c : cases)
        EXPECT_EQ(SlideDisplayMs(c.duration, c.fallback, c.narration), c.ms) << c.duration;
    EXPECT_THROW(SlideDisplayMs("soon", 4, -1), std::invalid_argument);
    EXPECT_THROW(SlideDisplayMs("1e12", 4, -1), std::overflow_error);
}

TEST_F(Presenting, SlidesChangeOnTheExactMillisecondWithFadingOnOrOff)
{
    for (bool fade : {false, true}) {
        host.shown.clear();
        host.fade = fade;
        const qint64 t0 = host.Now();
        Launch(Field("defaultSlideDuration", "4"),
            Picture("a.jpg", "0") + Picture("b.jpg", "2.5") + Picture("c.jpg", "90"));
        clock.Advance(100000);
        QStringList expected;
        for (auto [row, at] : {std::pair {1, 0}, {2, 4000}, {3, 6500}})
            expected << QStringLiteral("%1@%2").arg(row).arg(t0 + at);
        expected << QStringLiteral("end@%1").arg(t0 + 96500);
        EXPECT_EQ(host.shown, expected) << fade;
    }
}

TEST_F(Presenting, ANarrationLengthensTheSlideAndOneStillPlayingHoldsItInHalfSeconds)
{
    host.narrations["FILES00000001\\a.jpg"] = "/p/Files/FILES00000001/Sounds/a.jpg.ogg";
    host.narrationMs = 10000;
    Launch(QString(), Picture("a.jpg", "5") + Picture("b.jpg", "1"));
    clock.Advance(13999);
    EXPECT_EQ(host.shown, QStringList({"1@0"}));
    clock.Advance(1);
    EXPECT_EQ(host.shown.last(), "2@14000");

    // The player still runs at the slide's time: the slide waits 500 ms at a time.
    host.playingUntil = 14000 + 4000 + 1200;
    clock.Advance(4000 + 1499);
    EXPECT_EQ(host.shown.last(), "2@14000");
    clock.Advance(1);
    EXPECT_EQ(host.shown.last(), "end@19500");

    // With narrations off in the show, the slide keeps its own time.
    host.shown.clear();
    host.playingUntil = -1;
    const qint64 t0 = host.Now();
    Launch(Field("autoplaysounds", "No"), Picture("a.jpg", "5"));
    clock.Advance(5000);
    EXPECT_EQ(host.shown.last(), QStringLiteral("end@%1").arg(t0 + 5000));
}

TEST_F(Presenting, PauseHoldsAndResumeStartsTheWholeIntervalAgain)
{
    Launch(Field("autorepeat", "Yes"), Picture("a.jpg", "4") + Picture("b.jpg", "4"));
    clock.Advance(3000);
    presenter.imgPlayPause_Click();
    clock.Advance(60000);
    EXPECT_EQ(host.shown, QStringList({"1@0"}));
    presenter.imgPlayPause_Click(); // at 63000
    clock.Advance(3999);
    EXPECT_EQ(host.shown.size(), 1);
    clock.Advance(1);
    EXPECT_EQ(host.shown.last(), "2@67000");
    clock.Advance(4000); // repeat: back to the first
    EXPECT_EQ(host.shown.last(), "1@71000");

    presenter.imgLeft_Click();
    EXPECT_EQ(show.CurrentSlide, 2); // previous from slide 1: the last
    presenter.imgRight_Click();
    EXPECT_EQ(show.CurrentSlide, 1);
    presenter.SliderDragging = true;
    clock.Advance(10000);
    EXPECT_EQ(show.CurrentSlide, 1); // held by the knob
}

TEST_F(Presenting, PictureLooksAndTextSlidesAsThePlayerReadsThem)
{
    Launch(Field("displayTitles", "Yes") + Field("defaultBackground", "255"),
        Picture("a.jpg", "0", Field("displayTitle", "0") + Field("facelabels", "1"))
            + Picture("b.jpg", "0", Field("backgroundcolor", "65280") + Field("displayTitleFont", "Times New Roman"))
            + Object("Text Slide",
                Field("duration", "2")
                    + Object("Text Slide Data", Field("font", "Terminal") + Field("border lines", "1"))));
    EXPECT_FALSE(host.lastPicture.displayTitle); // "0" beats "Yes"
    EXPECT_TRUE(host.lastPicture.faceLabels);
    EXPECT_EQ(host.lastPicture.background, 255);
    presenter.imgRight_Click();
    EXPECT_TRUE(host.lastPicture.displayTitle);
    EXPECT_EQ(host.lastPicture.background, 65280);
    EXPECT_EQ(host.lastPicture.titleFont, "Times New Roman");
    presenter.imgRight_Click();
    EXPECT_EQ(host.lastText.text, "(no text");
    EXPECT_EQ(host.lastText.font, "Arial");
    EXPECT_TRUE(host.lastText.borderLines);
    EXPECT_TRUE(host.lastText.dropShadow);
    EXPECT_FLOAT_EQ(host.lastText.fontSize, 15);
    EXPECT_EQ(presenter.TextSlideTitle, "");
    EXPECT_EQ(GetSlideTitle(show, 2, [this](int r) { return grid.Row(r).main; }), "Title of b.jpg");
}

TEST_F(Presenting, ADurationThatIsNoNumberStopsTheShowOnThatSlide)
{
    QStringList reports;
    cv::SetErrorReporter([&](const cv::ErrorReport& r) { reports << r.procedure; });
    Launch(QString(), Picture("a.jpg", "soon") + Picture("b.jpg", "1"));
    clock.Advance(60000);
    EXPECT_EQ(host.shown, QStringList({"1@0"}));
    EXPECT_EQ(reports, QStringList({"ShowSlideshowPicture"}));
    cv::SetErrorReporter({});
}

TEST(Fade, PaintsOnlyRisesAboveTwoAndEndsOn255AtItsLength)
{
    for (int length : {kSlideshowFadeMs, kBrowsingFadeMs}) {
        cv::FakeClock clock;
        cv::FakeMessagePump pump(clock);
        QList<int> alphas;
        QList<qint64> times;
        const qint64 t0 = clock.MonotonicMs();
        FadeThePictures(length, [&](int a) {
            alphas << a;
            times << clock.MonotonicMs() - t0;
        });
        ASSERT_GE(alphas.size(), 2);
        EXPECT_LE(alphas.first(), 1); // the first rise above 0
        EXPECT_EQ(alphas.last(), 255);
        EXPECT_EQ(times.last(), length);
        for (qsizetype i = 1; i + 1 < alphas.size(); ++i)
            EXPECT_GE(alphas[i], alphas[i - 1] + 2) << i; // rises above 2 before rounding
        EXPECT_LE(alphas.size(), 128);
    }
}

// The fade holds the window: a timer due in its middle, and an event
// waiting for the loop, run only once it is over.
TEST(Fade, NothingRunsInItsMiddle)
{
    {
        cv::FakeClock clock;
        cv::FakeMessagePump pump(clock);
        std::unique_ptr<cv::Timer> timer = clock.CreateTimer();
        QList<qint64> ticks;
        timer->OnTick([&] { ticks << clock.MonotonicMs(); });
        timer->Start(100);
        const qint64 t0 = clock.MonotonicMs();
        bool tickedDuring = false;
        FadeThePictures(kBrowsingFadeMs, [&](int) { tickedDuring = tickedDuring || !ticks.isEmpty(); });
        EXPECT_FALSE(tickedDuring);
        EXPECT_TRUE(ticks.isEmpty());
        EXPECT_EQ(clock.MonotonicMs() - t0, kBrowsingFadeMs);
        clock.Advance(0); // the loop again: what fell due runs now
        EXPECT_EQ(ticks, QList<qint64>({t0 + kBrowsingFadeMs}));
    }
    {
        // The real pump: a queued call waits for the fade's end.
        bool ran = false;
        bool ranDuring = false;
        QMetaObject::invokeMethod(QCoreApplication::instance(), [&] { ran = true; }, Qt::QueuedConnection);
        FadeThePictures(50, [&](int) { ranDuring = ranDuring || ran; });
        EXPECT_FALSE(ranDuring);
        QCoreApplication::processEvents();
        EXPECT_TRUE(ran);
    }
}

TEST(Fade, AClockThatStandsStillCannotHoldTheWindow)
{
    cv::FakeClock clock; // no pump moves it on
    QList<int> alphas;
    FadeThePictures(kBrowsingFadeMs, [&](int a) { alphas << a; });
    ASSERT_FALSE(alphas.isEmpty());
    EXPECT_EQ(alphas.last(), 255);
}

} // namespace
