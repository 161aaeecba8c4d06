/*
 * Checks the DVD menu movie from its single steps up to whole movies. The static helpers for the
 * button list, the volume and the highlight are tested on fixed values; Make is then run with the
 * real encoder, and its output is probed and decoded again to measure loudness, length and shape.
 * Only the cancel test uses a fake writer. HandOff supplies the page, button map and button list
 * that most of the tests start from.
 */
#include "DvdMenuMovie.h"

#include "FakeMovieWriter.h"
#include "VideoDvdFixtures.h"

#include "mdlFileFormat.h"

#include <QDir>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>

using VideoDvdFiles::JobResult;
using namespace VideoDvdFixtures;
using cv::menu::DvdMenuButton;
using cv::menu::DvdMenuHandOff;

namespace {

// A plain page with two patches in the button map, of grey 2 and grey 5, on a background of 255.
// Only button 2 is in the button list, so patch 5 stands for a button that plays no movie.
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
    // Both ends are held to the number of samples, so a range past the end of the sound is
    // shortened, and one that lies wholly behind it gives 0.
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
    // The movie numbers 2, 1 and 3 are out of order on purpose of the check: the text must follow
    // the order of the list. Odd sizes, a zero position and a space in a name must come through
    // unchanged.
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
    // Fourteen chunks of 7 points reach 98, the fifteenth is held at 100 instead of 105, and the
    // sixteenth stays there.
    EXPECT_EQ(volumes, (QList<int> {7, 14, 21, 28, 35, 42, 49, 56, 63, 70, 77, 84, 91, 98, 100, 100}));
    // The fade out begins only after 27000, which is 3000 ms before the end, so a chunk starting
    // exactly there keeps its volume. At 100 ms a chunk the volume falls from 100 to 0 in 15
    // chunks, about half of the last three seconds.
    EXPECT_EQ(DvdMenuMovie::NextVolume(100, 27000), 100);
    EXPECT_EQ(DvdMenuMovie::NextVolume(100, 27001), 93);
    // 5 - 7 is held at 0, so the volume does not turn negative.
    EXPECT_EQ(DvdMenuMovie::NextVolume(5, 28000), 0);
    EXPECT_EQ(DvdMenuMovie::NextVolume(0, 29000), 0);
}

TEST(DvdMenuMovie, TheHighlightHoldsOnlyTheMovieButtonsPixels)
{
    const DvdMenuHandOff h = HandOff();
    const QImage hl = DvdMenuMovie::HighlightPicture(h.buttonMap, h.buttons, QSize(720, 480));
    ASSERT_EQ(hl.size(), QSize(720, 480));
    EXPECT_EQ(hl.pixelColor(150, 120), DvdMenuMovie::kHighlightColour);
    // Column 99 is the last one before the patch, which shows that the highlight does not spill
    // over its edge.
    EXPECT_EQ(hl.pixelColor(99, 120).alpha(), 0);
    // Button 5 plays no movie.
    EXPECT_EQ(hl.pixelColor(450, 320).alpha(), 0);
}

TEST(DvdMenuMovie, AThirtySecondMenuWithTheMusicRisingThenSilence)
{
    QTemporaryDir dir;
    const QString music = dir.filePath(QStringLiteral("BackgroundMusic.wav"));
    // Ten seconds of tone for a 30-second movie, so the music runs out long before the fade at the
    // end.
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
    // Full loudness is measured from 3 to 9 seconds, after the fade in and before the tone ends at
    // 10. The later limits are fractions of this value, so they do not depend on how loud the tone
    // is.
    const double full = Rms(pcm, 3, 9);
    EXPECT_GT(full, 1000);
    // With chunks of 100 ms the volume is at most 14 in the first 0.2 seconds, well under a
    // quarter. Between 0.6 and 0.8 seconds it is around half, and by 1.5 seconds it has reached
    // 100.
    EXPECT_LT(Rms(pcm, 0, 0.2), full * 0.25);
    EXPECT_LT(Rms(pcm, 0.6, 0.8), full * 0.7);
    EXPECT_NEAR(Rms(pcm, 1.7, 2.5), full, full * 0.1);
    // Starts 0.2 seconds after the tone's end, which leaves room for the codec to blur the edge.
    EXPECT_LT(Rms(pcm, 10.2, 29.5), 50);
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("ButtonInfo.knvl")));
    EXPECT_EQ(QImage(folder + QStringLiteral("ButtonHighlight.png")).size(), QSize(720, 480));
    // Exactly the movie, the button list and the highlight; any working file left behind, hidden
    // or not, would raise the count.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 3);
    EXPECT_EQ(percents.last(), 100.0f);
}

TEST(DvdMenuMovie, WithoutMusicTheMenuIsSilentAndPalKeepsTwentyFiveFrames)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("Movie/"));
    DvdMenuMovie maker;
    // No music, no Temp folder and no callbacks are given, so this also runs Make with its
    // optional inputs left out.
    ASSERT_EQ(maker.Make(HandOff(true), folder, true, QString(), {}), JobResult::Done) << maker.ErrorText().toStdString();
    const cv::testing::ProbedMovie m = cv::testing::Probe(folder + QStringLiteral("DVDMenu.mpg"));
    EXPECT_EQ(m.video.height, 576);
    EXPECT_EQ(m.video.rate, QStringLiteral("25/1"));
    const QByteArray pcm = cv::testing::DecodeSound(folder + QStringLiteral("DVDMenu.mpg"));
    // The sound must last as long as the pictures even when there is nothing to play.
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
        // Each file holds its own name as text, so the checks below can tell whether it was
        // replaced.
        f.write(name);
    }
    DvdMenuMovie maker;
    maker.SetWriter(std::make_unique<cv::FakeMovieWriter>());
    int passes = 0;
    // Twenty polls pass before the cancel, so Make is stopped in the middle of its work and not at
    // the door.
    EXPECT_EQ(maker.Make(HandOff(), folder, false, QString(), {{}, [&] { return ++passes > 20; }}), JobResult::Cancelled);
    EXPECT_EQ(ReadAll(folder + QStringLiteral("DVDMenu.mpg")), QByteArray("DVDMenu.mpg"));
    EXPECT_EQ(ReadAll(folder + QStringLiteral("ButtonInfo.knvl")), QByteArray("ButtonInfo.knvl"));
    // Still only the two earlier files: neither a highlight picture nor a partial file has been
    // added.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

namespace {

// The first frame of a movie, decoded by ffmpeg, as grey.
QImage FirstFrame(const QString& movie, QSize size)
{
    // Grey raw video has one byte per pixel, so a complete frame has exactly width * height bytes.
    // A failed tool or any other length gives a null picture, which the caller has to check for.
    QByteArray grey;
    if (cv::testing::RunTool(QStringLiteral("ffmpeg"),
            {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"), movie, QStringLiteral("-an"),
                QStringLiteral("-frames:v"), QStringLiteral("1"), QStringLiteral("-f"), QStringLiteral("rawvideo"),
                QStringLiteral("-pix_fmt"), QStringLiteral("gray"), QStringLiteral("-")},
            &grey)
            != 0
        || grey.size() != qsizetype(size.width()) * size.height())
        return {};
    QImage frame(size, QImage::Format_Grayscale8);
    // Copied line by line because QImage pads its lines to a multiple of 4 bytes while ffmpeg's
    // output has no padding; one copy of the whole would shear the picture at widths such as 722.
    for (int y = 0; y < size.height(); ++y)
        std::memcpy(frame.scanLine(y), grey.constData() + qsizetype(y) * size.width(), size_t(size.width()));
    return frame;
}

// The box of the pixels for which lit holds.
template<class Lit> QRect BoxOf(const QImage& image, Lit lit)
{
    // Uniting with a null rectangle gives the other one, so the first lit pixel starts the box.
    // When no pixel is lit the result stays empty.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (lit(x, y))
                box |= QRect(x, y, 1, 1);
    return box;
}

} // namespace

// A circle drawn on the page (square pixels, the size Getting Started gives
// a DVD menu) is round on the TV, which shows the frame at 4:3: its width
// in the decoded frame times the stream's sample aspect equals its height.
// The highlight and the button list lie on the circle as the frame has it.
TEST(DvdMenuMovie, ACircleOnThePageIsRoundOnTheTelevisionInNtscAndPal)
{
    for (const bool pal : {false, true}) {
        SCOPED_TRACE(pal ? "PAL" : "NTSC");
        const QSize frameSize(720, pal ? 576 : 480);
        // The circle is centred on the page in both standards: 210 + 150 = 360 across, and half
        // the height down.
        const QRect circle(210, frameSize.height() / 2 - 150, 300, 300);
        DvdMenuHandOff h;
        h.page = QImage(frameSize, QImage::Format_RGB32);
        h.page.fill(QColor(20, 20, 20));
        h.buttonMap = QImage(frameSize, QImage::Format_Grayscale8);
        h.buttonMap.fill(255);
        for (QImage* image : {&h.page, &h.buttonMap}) {
            QPainter p(image);
            // Without a pen no outline widens the circle. Antialiasing is left off, so the map
            // holds only the greys 3 and 255; blended edge pixels would carry the numbers of other
            // buttons.
            p.setPen(Qt::NoPen);
            p.setBrush(image == &h.page ? QColor(Qt::white) : QColor(3, 3, 3));
            p.drawEllipse(circle);
        }
        h.buttons = {{3, circle, QStringLiteral("FILES00000001\\Trip.cslid"), 1}};
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("Movie/"));
        DvdMenuMovie maker;
        ASSERT_EQ(maker.Make(h, folder, pal, QString(), {}), JobResult::Done) << maker.ErrorText().toStdString();

        const QString movie = folder + QStringLiteral("DVDMenu.mpg");
        const cv::testing::ProbedMovie m = cv::testing::Probe(movie);
        ASSERT_EQ(m.video.width, 720);
        ASSERT_EQ(m.video.height, frameSize.height());
        EXPECT_EQ(m.video.aspect, QStringLiteral("4:3"));
        const QStringList sar = m.video.sampleAspect.split(QLatin1Char(':'));
        ASSERT_EQ(sar.size(), 2) << m.video.sampleAspect.toStdString();
        // For a 4:3 picture the sample aspect is 4/3 divided by the frame's pixel shape: 8/9 for
        // 720 x 480 and 16/15 for 720 x 576. A circle 300 frame pixels wide is thus round when it
        // is about 267 lines high in NTSC and 320 in PAL.
        const double sampleAspect = sar[0].toDouble() / sar[1].toDouble();
        const QImage frame = FirstFrame(movie, frameSize);
        ASSERT_FALSE(frame.isNull());
        QDir().mkpath(QStringLiteral(CV_GRAB_DIR));
        frame.save(QStringLiteral(CV_GRAB_DIR "/dvd-menu-circle-%1.png").arg(pal ? "pal" : "ntsc"));
        // 128 lies about midway between the page's grey of 20 and the white circle, so edge pixels
        // softened by scaling and coding move the box very little.
        const QRect drawn = BoxOf(frame, [&](int x, int y) { return qGray(frame.pixel(x, y)) > 128; });
        ASSERT_FALSE(drawn.isEmpty());
        const double shape = drawn.width() * sampleAspect / drawn.height();
        std::printf("%s circle: %d x %d frame pixels of sample aspect %.4f, %.4f wide for high\n", pal ? "PAL" : "NTSC",
            drawn.width(), drawn.height(), sampleAspect, shape);
        // Two percent of a 300-pixel circle is 6 pixels, much less than the distortion of 1/9 or
        // 1/15 that an uncorrected page would show.
        EXPECT_NEAR(shape, 1.0, 0.02) << drawn.width() << " x " << drawn.height() << " pixels of " << sampleAspect;

        const QImage highlight(folder + QStringLiteral("ButtonHighlight.png"));
        ASSERT_EQ(highlight.size(), frameSize);
        const QRect lit = BoxOf(highlight, [&](int x, int y) { return qAlpha(highlight.pixel(x, y)) > 0; });
        // Each of the four edges is compared by itself, so a highlight of the right size in the
        // wrong place fails too.
        for (const auto& [a, b] : {std::pair {lit.left(), drawn.left()}, {lit.top(), drawn.top()},
                 {lit.right(), drawn.right()}, {lit.bottom(), drawn.bottom()}})
            EXPECT_NEAR(a, b, 3) << "the highlight is off the circle";
        const ParsedRecord list = mdlFileFormat::ParseRecord(mdlFileFormat::LoadFile(folder + QStringLiteral("ButtonInfo.knvl")));
        ASSERT_EQ(list.ObjectCount, 1);
        const ParsedRecord button = mdlFileFormat::ParseRecord(list.ObjectBodies[0]);
        // A missing field reads as 0 and fails the comparisons below, since the circle lies well
        // away from the frame's left and top edges.
        const auto field = [&](const char* name) { return mdlFileFormat::GetField(button, QLatin1String(name), {}).toInt(); };
        EXPECT_NEAR(field("left"), drawn.left(), 3);
        EXPECT_NEAR(field("top"), drawn.top(), 3);
        // One pixel more is allowed than for the positions, because a width takes in the rounding
        // of two edges.
        EXPECT_NEAR(field("width"), drawn.width(), 4);
        EXPECT_NEAR(field("height"), drawn.height(), 4);
    }
}
