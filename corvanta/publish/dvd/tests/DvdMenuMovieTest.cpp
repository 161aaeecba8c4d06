#include "DvdMenuMovie.h"

#include "FakeMovieWriter.h"
#include "VideoDvdFixtures.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

using VideoDvdFiles::JobResult;
using namespace VideoDvdFixtures;
using cv::menu::DvdMenuButton;
using cv::menu::DvdMenuHandOff;

namespace {

DvdMenuHandOff HandOff(bool pal = false)
{
    DvdMenuHandOff h;
    h.page = QImage(720, pal ? 576 : 480, QImage::Format_RGB32);
    h.page.fill(QColor(20, 40, 90));
    h.buttonMap = QImage(720, pal ? 576 : 480, QImage::Format_Grayscale8);
    h.buttonMap.fill(255);
    for (int y = 100; y < 150; ++y)
        for (int x = 100; x < 200; ++x)
            h.buttonMap.setPixel(x, y, qRgb(2, 2, 2));
    for (int y = 300; y < 350; ++y)
        for (int x = 400; x < 500; ++x)
            h.buttonMap.setPixel(x, y, qRgb(5, 5, 5));
    h.buttons = {{2, QRect(100, 100, 100, 50), QStringLiteral("FILES00000003\\Summer.cslid"), 1}};
    return h;
}

// Loudness (RMS) of the mono samples from..to seconds.
double Rms(const QByteArray& pcm, double from, double to)
{
    const auto* s = reinterpret_cast<const qint16*>(pcm.constData());
    const qsizetype n = pcm.size() / 2;
    const qsizetype a = std::min<qsizetype>(n, qsizetype(from * 44100));
    const qsizetype b = std::min<qsizetype>(n, qsizetype(to * 44100));
    double sum = 0;
    for (qsizetype i = a; i < b; ++i)
        sum += double(s[i]) * s[i];
    return b > a ? std::sqrt(sum / double(b - a)) : 0;
}

} // namespace

TEST(DvdMenuMovie, TheButtonListIsWrittenByteForByte)
{
    const QList<DvdMenuButton> buttons {
        {0, QRect(40, 50, 200, 60), QStringLiteral("FILES00000003\\Summer.cslid"), 2},
        {4, QRect(300, 50, 201, 61), QStringLiteral("FILES00000002\\Trip.avi"), 1},
        {7, QRect(0, 400, 10, 10), QStringLiteral("FILES00000010\\a b.cslid"), 3},
    };
    const QString expected = QStringLiteral(
        "!~{Button\r\n\tfilename &{FILES00000003\\SlideShowMovies\\Summer.cslid.DVD.mpg}&\r\n\tleft &{40}&\r\n"
        "\ttop &{50}&\r\n\twidth &{200}&\r\n\theight &{60}&\r\n\tdvd movie number &{2}&\r\nButton}~!\r\n"
        "!~{Button\r\n\tfilename &{FILES00000002\\SlideShowMovies\\Trip.avi.DVD.mpg}&\r\n\tleft &{300}&\r\n"
        "\ttop &{50}&\r\n\twidth &{201}&\r\n\theight &{61}&\r\n\tdvd movie number &{1}&\r\nButton}~!\r\n"
        "!~{Button\r\n\tfilename &{FILES00000010\\SlideShowMovies\\a b.cslid.DVD.mpg}&\r\n\tleft &{0}&\r\n"
        "\ttop &{400}&\r\n\twidth &{10}&\r\n\theight &{10}&\r\n\tdvd movie number &{3}&\r\nButton}~!\r\n");
    EXPECT_EQ(DvdMenuMovie::GenerateButtonInfo(buttons), expected);
}

TEST(DvdMenuMovie, TheMusicFadesInOverFifteenChunksAndOutInTheLastThreeSeconds)
{
    QList<int> volumes;
    int v = 0;
    for (int i = 0; i < 16; ++i)
        volumes.append(v = DvdMenuMovie::NextVolume(v, i * 100));
    EXPECT_EQ(volumes, (QList<int> {7, 14, 21, 28, 35, 42, 49, 56, 63, 70, 77, 84, 91, 98, 100, 100}));
    EXPECT_EQ(DvdMenuMovie::NextVolume(100, 27000), 100);
    EXPECT_EQ(DvdMenuMovie::NextVolume(100, 27001), 93);
    EXPECT_EQ(DvdMenuMovie::NextVolume(5, 28000), 0);
    EXPECT_EQ(DvdMenuMovie::NextVolume(0, 29000), 0);
}

TEST(DvdMenuMovie, TheHighlightHoldsOnlyTheMovieButtonsPixels)
{
    const DvdMenuHandOff h = HandOff();
    const QImage hl = DvdMenuMovie::HighlightPicture(h.buttonMap, h.buttons, QSize(720, 480));
    ASSERT_EQ(hl.size(), QSize(720, 480));
    EXPECT_EQ(hl.pixelColor(150, 120), DvdMenuMovie::kHighlightColour);
    EXPECT_EQ(hl.pixelColor(99, 120).alpha(), 0);
    // Button 5 plays no movie.
    EXPECT_EQ(hl.pixelColor(450, 320).alpha(), 0);
}

TEST(DvdMenuMovie, AThirtySecondMenuWithTheMusicRisingThenSilence)
{
    QTemporaryDir dir;
    const QString music = dir.filePath(QStringLiteral("BackgroundMusic.wav"));
    ASSERT_TRUE(MakeTone(music, 10));
    DvdMenuHandOff h = HandOff();
    h.backgroundMusic = music;
    const QString folder = dir.filePath(QStringLiteral("DVDMenu/Movie/"));
    DvdMenuMovie maker;
    QList<float> percents;
    ASSERT_EQ(maker.Make(h, folder, false, dir.filePath(QStringLiteral("Temp/")), {[&](float p) { percents.append(p); }, {}}),
        JobResult::Done)
        << maker.ErrorText().toStdString();
    const QString movie = folder + QStringLiteral("DVDMenu.mpg");
    const cv::testing::ProbedMovie m = cv::testing::Probe(movie);
    EXPECT_EQ(m.video.codec, QStringLiteral("mpeg2video"));
    EXPECT_EQ(m.video.width, 720);
    EXPECT_EQ(m.video.height, 480);
    EXPECT_EQ(m.audio.sampleRate, 48000);
    EXPECT_EQ(m.audio.channels, 2);
    EXPECT_NEAR(m.duration, 30.0, 0.1);
    const QByteArray pcm = cv::testing::DecodeSound(movie);
    EXPECT_NEAR(pcm.size() / 2 / 44100.0, 30.0, 0.05);
    const double full = Rms(pcm, 3, 9);
    EXPECT_GT(full, 1000);
    EXPECT_LT(Rms(pcm, 0, 0.2), full * 0.25);
    EXPECT_LT(Rms(pcm, 0.6, 0.8), full * 0.7);
    EXPECT_NEAR(Rms(pcm, 1.7, 2.5), full, full * 0.1);
    EXPECT_LT(Rms(pcm, 10.2, 29.5), 50);
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("ButtonInfo.knvl")));
    EXPECT_EQ(QImage(folder + QStringLiteral("ButtonHighlight.png")).size(), QSize(720, 480));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 3);
    EXPECT_EQ(percents.last(), 100.0f);
}

TEST(DvdMenuMovie, WithoutMusicTheMenuIsSilentAndPalKeepsTwentyFiveFrames)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("Movie/"));
    DvdMenuMovie maker;
    ASSERT_EQ(maker.Make(HandOff(true), folder, true, QString(), {}), JobResult::Done) << maker.ErrorText().toStdString();
    const cv::testing::ProbedMovie m = cv::testing::Probe(folder + QStringLiteral("DVDMenu.mpg"));
    EXPECT_EQ(m.video.height, 576);
    EXPECT_EQ(m.video.rate, QStringLiteral("25/1"));
    const QByteArray pcm = cv::testing::DecodeSound(folder + QStringLiteral("DVDMenu.mpg"));
    EXPECT_NEAR(pcm.size() / 2 / 44100.0, 30.0, 0.05);
    EXPECT_LT(Rms(pcm, 0, 30), 5);
}

TEST(DvdMenuMovie, CancelLeavesTheEarlierFilesUntouched)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("Movie/"));
    QDir().mkpath(folder);
    for (const char* name : {"DVDMenu.mpg", "ButtonInfo.knvl"}) {
        QFile f(folder + QLatin1String(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(name);
    }
    DvdMenuMovie maker;
    maker.SetWriter(std::make_unique<cv::FakeMovieWriter>());
    int passes = 0;
    EXPECT_EQ(maker.Make(HandOff(), folder, false, QString(), {{}, [&] { return ++passes > 20; }}), JobResult::Cancelled);
    EXPECT_EQ(ReadAll(folder + QStringLiteral("DVDMenu.mpg")), QByteArray("DVDMenu.mpg"));
    EXPECT_EQ(ReadAll(folder + QStringLiteral("ButtonInfo.knvl")), QByteArray("ButtonInfo.knvl"));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 2);
}
