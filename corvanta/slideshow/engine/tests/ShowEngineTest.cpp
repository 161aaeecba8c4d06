/*
 * Drives the slideshow engine by the fixture's clock and checks when slides, fades, pauses,
 * narrations and the end of a run fall. A test first writes its pictures and sounds and adds its
 * slides, then calls ssStartSlideshow, then advances the clock, whose first step brings the first
 * slide on. Results are read from what the display kept (last picture, modes, times) and from the
 * engine's own deadline fields, which count in milliseconds. The last test checks the playing
 * order and the random draws, which a seed repeats.
 */
#include "EngineFixture.h"
#include "GoldenImage.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <set>

namespace {

// Gives the middle pixel without its alpha byte, so that it can be compared with kRed and the
// like. A null picture reads as 0, the same as black.
QRgb Centre(const QImage& image)
{
    return image.isNull() ? 0 : image.pixel(image.width() / 2, image.height() / 2) & 0xFFFFFF;
}

constexpr QRgb kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF;

} // namespace

TEST(ShowTiming, ThreeSlidesWithFadesOnTheClock)
{
    EngineFixture f;
    f.files.Picture(QStringLiteral("a.png"), Qt::red);
    f.files.Picture(QStringLiteral("b.png"), Qt::green);
    f.files.Picture(QStringLiteral("c.png"), Qt::blue);
    for (const char* n : {"a.png", "b.png", "c.png"})
        f.show.AddSlide(f.files.Stored(QString::fromLatin1(n)), 5);
    f.engine.ssStartSlideshow();
    EXPECT_EQ(f.engine.ssRunLength, 15000);
    f.clock.Advance(30);
    // The first slide comes in from black.
    EXPECT_LT(qRed(Centre(f.display.last)), 60);
    // From here the steps add up to show times of 2000, 4960, 5060, 6560, 9960, 11600, 14980 and
    // 15010 ms. The second slide is due at 5000 and the third at 10000, so the checks stand just
    // before each change and well after it.
    f.clock.Advance(2000 - 30);
    EXPECT_EQ(Centre(f.display.last), kRed);
    f.clock.Advance(3000 - 40); // 4960: still the first
    EXPECT_EQ(Centre(f.display.last), kRed);
    f.clock.Advance(100); // 5060: the fade to the second runs
    EXPECT_NE(Centre(f.display.last), kRed);
    EXPECT_GT(qGreen(Centre(f.display.last)), 0);
    f.clock.Advance(1500);
    EXPECT_EQ(Centre(f.display.last), kGreen);
    f.clock.Advance(9960 - 6560);
    EXPECT_EQ(Centre(f.display.last), kGreen);
    f.clock.Advance(11600 - 9960);
    EXPECT_EQ(Centre(f.display.last), kBlue);
    EXPECT_TRUE(f.display.modes.contains(QStringLiteral("play")));
    EXPECT_FALSE(f.display.modes.contains(QStringLiteral("stop")));
    f.clock.Advance(14980 - 11600);
    EXPECT_FALSE(f.display.modes.contains(QStringLiteral("stop")));
    f.clock.Advance(30);
    EXPECT_EQ(f.display.modes.last(), QStringLiteral("stop"));
    EXPECT_EQ(f.display.followedSlides, (std::vector<int>{1, 2, 3}));
    // The time text changed once a second.
    const QStringList seconds = f.display.times.filter(QRegularExpression(QStringLiteral("^0:(0[1-9]|1[0-4])$")));
    // The pattern leaves out 0:00 and 0:15, so the two ends of the run cannot upset the count; a
    // second shown twice would raise it above 14.
    EXPECT_EQ(seconds.size(), 14);
}

TEST(ShowTiming, APauseMovesEveryDeadline)
{
    EngineFixture f;
    f.files.Picture(QStringLiteral("a.png"), Qt::red);
    f.files.Picture(QStringLiteral("b.png"), Qt::green);
    f.show.AddSlide(f.files.Stored(QStringLiteral("a.png")), 5);
    f.show.AddSlide(f.files.Stored(QStringLiteral("b.png")), 5);
    f.engine.ssStartSlideshow();
    f.clock.Advance(3000);
    f.engine.ssTogglePause();
    f.clock.Advance(10000);
    f.engine.ssTogglePause();
    // The clock stands at 13000 but the show at 3000. This step takes the show to 4960 and the
    // next to 5060, either side of the change due at 5000.
    f.clock.Advance(14960 - 13000);
    EXPECT_EQ(Centre(f.display.last), kRed);
    f.clock.Advance(100);
    EXPECT_NE(Centre(f.display.last), kRed);
    // A pause must move start and end by the same amount, so two slides of 5 s still span 10000.
    EXPECT_EQ(f.engine.ssShowEndTime - f.engine.ssStartTime, 10000);
}

TEST(ShowTiming, RunLengthsDurationsAndTransitionTimes)
{
    EngineFixture f;
    // Whole seconds; 0 and empty take the default.
    f.show.AddSlide(QStringLiteral("Text Slide"), 3);
    f.show.AddSlide(QStringLiteral("Text Slide"), 0);
    f.show.slides.back()[QStringLiteral("durationseconds")] = QString();
    f.show.AddSlide(QStringLiteral("Text Slide"), 0);
    f.show.duration = 7;
    f.engine.ssLoadSettings();
    EXPECT_EQ(f.engine.ssRunLength, 3000 + 7000 + 7000);

    // A transition never outlasts its slide; 0 is a cut.
    f.show.slides.clear();
    f.show.AddSlide(QStringLiteral("Text Slide"), 1, 1, 1500);
    f.show.AddSlide(QStringLiteral("Text Slide"), 2, 0, 1500);
    f.engine.ssStartSlideshow();
    f.clock.Advance(10);
    EXPECT_TRUE(f.engine.ssInTransition);
    // The slide lasts 1 s, so the 1500 ms asked for its transition are cut to 1000.
    EXPECT_EQ(f.engine.ssTransitionTime, 1000);
    f.clock.Advance(1010); // the transition's end, then the slide's
    EXPECT_FALSE(f.engine.ssInTransition);
    EXPECT_EQ(f.engine.ssCurrentRow, 2);
    f.engine.ssEndSlideshow();

    // No slides: the run ends at its first tick.
    f.show.slides.clear();
    // Emptied so that the list below holds the modes of this run alone.
    f.display.modes.clear();
    f.engine.ssStartSlideshow();
    f.clock.Advance(10);
    EXPECT_EQ(f.display.modes, (QStringList{QStringLiteral("play"), QStringLiteral("stop")}));
}

TEST(ShowTiming, ANarrationLengthensItsSlide)
{
    EngineFixture f;
    f.show.options[QStringLiteral("autoplaysounds")] = QStringLiteral("Yes");
    f.files.Picture(QStringLiteral("a.png"), Qt::red);
    f.files.Picture(QStringLiteral("b.png"), Qt::green);
    f.files.Tone(f.files.Path(QStringLiteral("Sounds/a.png.wav")), 4500, 100);
    f.files.Tone(f.files.Path(QStringLiteral("Sounds/b.png.wav")), 4500, 100);
    f.show.AddSlide(f.files.Stored(QStringLiteral("a.png")), 3);
    f.show.AddSlide(f.files.Stored(QStringLiteral("b.png")), 10);
    f.engine.ssStartSlideshow();
    // Before the first tick the end counts the bare slide times, 3 + 10 s; a sound is taken into
    // account when its slide comes on.
    EXPECT_EQ(f.engine.ssShowEndTime - f.engine.ssStartTime, 13000);
    f.clock.Advance(10);
    // The 4500 ms sound holds its slide for 6500 ms, 2000 more than its own length. The slide came
    // on at 10, so it ends at 6510, and the show's end moves by 6500 - 3000 = 3500.
    EXPECT_EQ(f.engine.ssSlideEndTime - f.engine.ssStartTime, 10 + 6500);
    EXPECT_EQ(f.engine.ssShowEndTime - f.engine.ssStartTime, 13000 + 3500);
    f.clock.Advance(6500);
    EXPECT_EQ(f.engine.ssCurrentRow, 2);
    // This slide's 10 s already cover the 6500 ms, so neither its own time nor the show's end is
    // changed.
    EXPECT_EQ(f.engine.ssSlideEndTime - f.engine.ssStartTime, 6510 + 10000);
    EXPECT_EQ(f.engine.ssShowEndTime - f.engine.ssStartTime, 16500);
}

TEST(SlideOrder, RandomPlaysEachOnceAndASeedRepeats)
{
    EngineFixture f;
    std::vector<int> order, again;
    f.engine.ssBuildSlideOrder(order, 5, false);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4, 5}));
    f.engine.SetSeed(42);
    f.engine.ssBuildSlideOrder(order, 30, true);
    // Thirty different values with a lowest of 1 and a highest of 30 can only be each slide once.
    EXPECT_EQ(std::set<int>(order.begin(), order.end()).size(), 30u);
    EXPECT_EQ(*std::min_element(order.begin(), order.end()), 1);
    EXPECT_EQ(*std::max_element(order.begin(), order.end()), 30);
    f.engine.ssBuildSlideOrder(again, 30, true);
    EXPECT_NE(order, again); // one generator, not re-seeded per draw
    f.engine.SetSeed(42);
    f.engine.ssBuildSlideOrder(again, 30, true);
    EXPECT_EQ(order, again);

    // 300 draws a transition anew each time the slide comes on.
    f.show.AddSlide(QStringLiteral("Text Slide"), 1, 300);
    std::set<int> drawn;
    // A set drops repeats, and twelve draws from 114 numbers may well repeat, so the test asks for
    // no more than four different ones. The run must be started anew and given a tick for each
    // draw.
    for (int i = 0; i < 12; ++i) {
        f.engine.ssStartSlideshow();
        f.clock.Advance(10);
        EXPECT_GE(f.engine.ssTransition, 1);
        EXPECT_LE(f.engine.ssTransition, 114);
        drawn.insert(f.engine.ssTransition);
        f.engine.ssEndSlideshow();
    }
    EXPECT_GT(drawn.size(), 3u);
}
