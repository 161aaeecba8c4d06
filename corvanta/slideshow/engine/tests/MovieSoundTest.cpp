/*
 * Runs whole movies through the engine and checks the sound track by reading single samples at
 * times of the movie clock. Each WAV holds one constant value, so a sample shows directly how loud
 * a song is and which sounds are mixed. The slides set the length of the movie, while the music
 * rows and options decide what is heard. Tolerances are wide where a fade is moving and absent
 * where the level is steady.
 */
#include "EngineFixture.h"

#include <gtest/gtest.h>

namespace {

constexpr qint64 kMusicOverMs = 10000000; // the next change once the list is over

void TextSlide(MemoryShow& show, int seconds)
{
    show.AddSlide(QStringLiteral("Text Slide"), seconds, 0);
}

} // namespace

TEST(MovieSound, BuffersOnlyWhileBehindFadeInAndFadeOut)
{
    EngineFixture f;
    f.show.options[QStringLiteral("fadein")] = QStringLiteral("Yes");
    f.show.options[QStringLiteral("fadeout")] = QStringLiteral("Yes");
    TextSlide(f.show, 20);
    f.files.Tone(f.files.Path(QStringLiteral("song.wav")), 30000, 10000);
    f.show.AddMusic(f.files.Stored(QStringLiteral("song.wav")), 30000);
    f.RunMovie(32, 24);
    for (qsizetype n : f.movie.bufferSizes)
        ASSERT_EQ(n, 8820);
    // The sound track keeps within one buffer of the pictures.
    EXPECT_NEAR(double(f.movie.AudioTimeMs()), double(f.movie.VideoTimeMs()), 100);
    EXPECT_LT(f.movie.At(20), 600);
    // Halfway through a fade-in of 2 s, half of 10000. The fade-out mirrors it from 16 s to 18 s,
    // leaving the last 2 s of the show silent.
    EXPECT_NEAR(f.movie.At(1000), 5000, 700);
    EXPECT_EQ(f.movie.At(2050), 10000);
    EXPECT_EQ(f.movie.At(15900), 10000);
    EXPECT_NEAR(f.movie.At(17000), 5000, 900);
    EXPECT_EQ(f.movie.At(18200), 0);
    EXPECT_EQ(f.movie.At(19500), 0);
}

TEST(MovieSound, TwoSongsCrossFadeFourSecondsEarly)
{
    EngineFixture f;
    f.show.options[QStringLiteral("fadebackground")] = QStringLiteral("Yes");
    TextSlide(f.show, 120);
    f.files.Tone(f.files.Path(QStringLiteral("one.wav")), 60000, 10000);
    f.files.Tone(f.files.Path(QStringLiteral("two.wav")), 60000, 20000);
    f.show.AddMusic(f.files.Stored(QStringLiteral("one.wav")), 60000);
    f.show.AddMusic(f.files.Stored(QStringLiteral("two.wav")), 60000);
    f.RunMovie(16, 12);
    EXPECT_EQ(f.movie.At(55800), 10000);
    // A linear cross-fade from 56 s to 60 s.
    EXPECT_NEAR(f.movie.At(57000), 12500, 400);
    EXPECT_NEAR(f.movie.At(58000), 15000, 400);
    EXPECT_NEAR(f.movie.At(59000), 17500, 400);
    EXPECT_EQ(f.movie.At(60300), 20000);
    EXPECT_EQ(f.movie.At(115000), 20000);
    // Its row ends 60 s after it began.
    EXPECT_NEAR(double(f.engine.ssMusicNextTime - f.engine.ssStartTime), 116000 + kMusicOverMs, 40);
    EXPECT_EQ(f.movie.At(116500), 0);
}

TEST(MovieSound, MissingSongsAreSkippedAndSilencesAreZeros)
{
    EngineFixture f;
    TextSlide(f.show, 10);
    f.files.Tone(f.files.Path(QStringLiteral("a.wav")), 2000, 10000);
    f.files.Tone(f.files.Path(QStringLiteral("b.wav")), 2000, 20000);
    // The missing song takes no time: a plays from 0 to 2 s, the silence lasts to 5 s and b plays
    // to 7 s. Its row is still followed on the display, as the last check shows.
    f.show.AddMusic(f.files.Stored(QStringLiteral("gone.wav")), 2000);
    f.show.AddMusic(f.files.Stored(QStringLiteral("a.wav")), 2000);
    f.show.AddMusic(QStringLiteral("silence"), 3000);
    f.show.AddMusic(f.files.Stored(QStringLiteral("b.wav")), 2000);
    f.RunMovie(16, 12);
    EXPECT_EQ(f.movie.At(1000), 10000);
    EXPECT_EQ(f.movie.At(2300), 0);
    EXPECT_EQ(f.movie.At(4800), 0);
    EXPECT_EQ(f.movie.At(6000), 20000);
    EXPECT_EQ(f.movie.At(8000), 0);
    EXPECT_EQ(f.display.followedMusic, (std::vector<int>{1, 2, 3, 4}));
}

TEST(MovieSound, ANarrationDucksTheMusicAndPlaysInFull)
{
    EngineFixture f;
    f.show.options[QStringLiteral("autoplaysounds")] = QStringLiteral("Yes");
    f.files.Picture(QStringLiteral("a.png"), Qt::red);
    f.files.Picture(QStringLiteral("b.png"), Qt::green);
    // The narration is found by name: the slide's picture file with .wav added, in the Sounds
    // folder.
    f.files.Tone(f.files.Path(QStringLiteral("Sounds/b.png.wav")), 1500, 5000);
    f.show.AddSlide(f.files.Stored(QStringLiteral("a.png")), 2, 0);
    f.show.AddSlide(f.files.Stored(QStringLiteral("b.png")), 5, 0);
    f.files.Tone(f.files.Path(QStringLiteral("song.wav")), 10000, 10000);
    f.show.AddMusic(f.files.Stored(QStringLiteral("song.wav")), 10000);
    f.RunMovie(16, 12);
    // Slide b comes on at about 2 s: the music is at 30 % within 500 ms.
    EXPECT_EQ(f.movie.At(1900), 10000);
    EXPECT_EQ(f.movie.At(2700), 3000);
    // The narration in full over it from about 1 s into the slide.
    EXPECT_EQ(f.movie.At(3300), 8000);
    EXPECT_EQ(f.movie.At(4300), 8000);
    // Over after 1.5 s; the music back within 500 ms.
    EXPECT_EQ(f.movie.At(5400), 10000);
}
