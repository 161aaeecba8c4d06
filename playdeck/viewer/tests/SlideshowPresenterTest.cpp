#include "SlideshowPresenter.h"

#include "Clock.h"
#include "ErrorReport.h"
#include "FakeClock.h"
#include "FakeMessagePump.h"
#include "FolderGrid.h"
#include "PictureFade.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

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
    void ShowPictureSlide(const PictureSlideLook& look, std::function<void()> then) override
    {
        shown << QStringLiteral("%1@%2").arg(look.row).arg(Now());
        lastPicture = look;
        if (fade)
            pictureFade.Start(
                kSlideshowFadeMs, [this](int a) { alphas << a; }, std::move(then));
        else
            then();
    }
    void ShowTextSlide(const TextSlideLook& look, std::function<void()> then) override
    {
        shown << QStringLiteral("T:%1@%2").arg(look.text).arg(Now());
        lastText = look;
        then();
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
    PictureFade pictureFade;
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

// Keys in the middle of a picture's fade act at once: next and previous
// show their slide as they are pressed, the picture they interrupt stands
// whole before the new one fades in, and the interrupted slide never times
// itself; a pause and resume in the middle arm nothing before the fade ends.
TEST_F(Presenting, KeysInTheMiddleOfAFadeActAtOnceAndTheSlideTheyLeaveIsDone)
{
    host.fade = true;
    Launch(QString(), Picture("a.jpg", "4") + Picture("b.jpg", "4") + Picture("c.jpg", "2") + Picture("d.jpg", "2"));
    clock.Advance(4000 + 300); // b fades in from 4000
    ASSERT_TRUE(host.pictureFade.Running());
    const qsizetype framesBefore = host.alphas.size();
    presenter.imgRight_Click();
    EXPECT_EQ(host.shown, QStringList({"1@0", "2@4000", "3@4300"}));
    // b's last frame, whole, then c's own fade from the start.
    ASSERT_GT(host.alphas.size(), framesBefore);
    EXPECT_EQ(host.alphas[framesBefore], 255);
    EXPECT_TRUE(host.pictureFade.Running());
    // c's two seconds count from its showing; b's four never come.
    clock.Advance(1999);
    EXPECT_EQ(host.shown.size(), 3);
    clock.Advance(1);
    EXPECT_EQ(host.shown.last(), "4@6300");

    // Previous in d's fade: c again, at once.
    clock.Advance(500);
    presenter.imgLeft_Click();
    EXPECT_EQ(host.shown.last(), "3@6800");
    // Paused and resumed while c fades: its timer starts only once c
    // stands whole, for the rest of its two seconds.
    clock.Advance(100);
    presenter.imgPlayPause_Click();
    clock.Advance(100);
    presenter.imgPlayPause_Click();
    EXPECT_FALSE(presenter.tmrSlideshow().Enabled());
    clock.Advance(800);
    EXPECT_TRUE(presenter.tmrSlideshow().Enabled());
    clock.Advance(999);
    EXPECT_EQ(host.shown.last(), "3@6800");
    clock.Advance(1);
    EXPECT_EQ(host.shown.last(), "4@8800");
}

// A narration still playing at the slide's time holds it in half seconds;
// the next slide's fade is no moment for that wait's timer to move on.
TEST_F(Presenting, AResumeInAFadeAfterANarrationsWaitMovesNothingOn)
{
    host.fade = true;
    host.narrations["FILES00000001\\a.jpg"] = "/p/Files/FILES00000001/Sounds/a.jpg.ogg";
    host.narrationMs = 1000;
    host.playingUntil = 5200; // the narration runs on past a's 5 s
    Launch(QString(), Picture("a.jpg", "1") + Picture("b.jpg", "4") + Picture("c.jpg", "4"));
    clock.Advance(5500); // a waited 500 ms at a time; b fades in from 5500
    ASSERT_EQ(host.shown.last(), "2@5500");
    presenter.imgPlayPause_Click();
    clock.Advance(50);
    presenter.imgPlayPause_Click();
    clock.Advance(900); // the wait's 500 ms would have fallen in b's fade
    EXPECT_EQ(host.shown.last(), "2@5500");
    clock.Advance(3000);
    EXPECT_EQ(host.shown.last(), "2@5500");
    clock.Advance(50);
    EXPECT_EQ(host.shown.last(), "3@9500");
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
        QList<int> alphas;
        QList<qint64> times;
        qint64 endedAt = -1;
        const qint64 t0 = clock.MonotonicMs();
        PictureFade fade;
        fade.Start(
            length,
            [&](int a) {
                alphas << a;
                times << clock.MonotonicMs() - t0;
            },
            [&] { endedAt = clock.MonotonicMs() - t0; });
        EXPECT_TRUE(fade.Running());
        clock.Advance(length - 1);
        EXPECT_EQ(endedAt, -1);
        clock.Advance(1);
        EXPECT_FALSE(fade.Running());
        EXPECT_EQ(endedAt, length);
        ASSERT_GE(alphas.size(), 2);
        EXPECT_LE(alphas.first(), 1); // the first rise above 0
        EXPECT_EQ(alphas.last(), 255);
        EXPECT_EQ(times.last(), length);
        for (qsizetype i = 1; i + 1 < alphas.size(); ++i)
            EXPECT_GE(alphas[i], alphas[i - 1] + 2) << i; // rises above 2 before rounding
        EXPECT_LE(alphas.size(), 128);
        clock.Advance(5000);
        EXPECT_EQ(alphas.last(), 255);
        EXPECT_EQ(times.last(), length); // nothing after its end
    }
}

// The window goes on while the pictures fade: a timer due in the middle
// ticks at its moment, between the fade's frames, and on the real clock an
// event waiting for the loop runs long before the fade is over.
TEST(Fade, TimersAndEventsRunInItsMiddle)
{
    {
        cv::FakeClock clock;
        std::unique_ptr<cv::Timer> timer = clock.CreateTimer();
        QList<qint64> ticks;
        QList<int> framesAtTicks;
        int frames = 0;
        timer->OnTick([&] {
            ticks << clock.MonotonicMs();
            framesAtTicks << frames;
        });
        timer->Start(100);
        const qint64 t0 = clock.MonotonicMs();
        PictureFade fade;
        fade.Start(kBrowsingFadeMs, [&](int) { ++frames; }, {});
        clock.Advance(kBrowsingFadeMs);
        EXPECT_EQ(ticks, QList<qint64>({t0 + 100, t0 + 200, t0 + 300}));
        ASSERT_EQ(framesAtTicks.size(), 3);
        EXPECT_GT(framesAtTicks[0], 0);
        EXPECT_GT(framesAtTicks[1], framesAtTicks[0]);
    }
    {
        QElapsedTimer real;
        real.start();
        qint64 ranAt = -1, endedAt = -1;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [&] { ranAt = real.elapsed(); }, Qt::QueuedConnection);
        QEventLoop loop;
        PictureFade fade;
        fade.Start(kSlideshowFadeMs, {}, [&] {
            endedAt = real.elapsed();
            loop.quit();
        });
        QTimer::singleShot(60000, &loop, &QEventLoop::quit); // a bound for a stuck fade
        loop.exec();
        ASSERT_GE(endedAt, kSlideshowFadeMs);
        ASSERT_GE(ranAt, 0);
        EXPECT_LT(ranAt, endedAt);
        EXPECT_FALSE(fade.Running());
    }
}

// Ended early, a fade paints its last frame at once (unless it had) and
// nothing after it; what follows runs when it is finished, never when it is
// skipped, by a new fade too, or when it goes.
TEST(Fade, FinishedOrSkippedItEndsOnThePictureWholeAtOnce)
{
    enum class End { Finish, Skip, NewFade, Gone };
    const struct {
        End end;
        bool follows;
    } cases[] = {{End::Finish, true}, {End::Skip, false}, {End::NewFade, false}, {End::Gone, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.end));
        cv::FakeClock clock;
        QList<int> alphas;
        int followed = 0;
        auto fade = std::make_unique<PictureFade>();
        fade->Start(
            kSlideshowFadeMs, [&](int a) { alphas << a; }, [&] { ++followed; });
        clock.Advance(400);
        ASSERT_FALSE(alphas.isEmpty());
        ASSERT_LT(alphas.last(), 255);
        const qsizetype before = alphas.size();
        QList<int> next;
        switch (c.end) {
        case End::Finish:
            fade->Finish();
            break;
        case End::Skip:
            fade->Skip();
            break;
        case End::NewFade:
            fade->Start(kSlideshowFadeMs, [&](int a) { next << a; }, {});
            break;
        case End::Gone:
            fade.reset();
            break;
        }
        if (c.end == End::Gone) {
            EXPECT_EQ(alphas.size(), before);
        } else {
            EXPECT_EQ(alphas.size(), before + 1);
            EXPECT_EQ(alphas.last(), 255);
        }
        EXPECT_EQ(followed, c.follows ? 1 : 0);
        clock.Advance(2000);
        EXPECT_EQ(alphas.size(), before + (c.end == End::Gone ? 0 : 1));
        EXPECT_EQ(followed, c.follows ? 1 : 0);
        if (fade) {
            fade->Finish(); // a fade that is over does nothing more
            EXPECT_EQ(followed, c.follows ? 1 : 0);
        }
        if (c.end == End::NewFade) {
            ASSERT_FALSE(next.isEmpty()); // the new one ran its own length
            EXPECT_EQ(next.last(), 255);
        }
    }
}

} // namespace
