/*
 * Prepares disc movies from small AVI files with the real reader and writer, and checks the
 * results with ffmpeg's tools and by looking into the folders. The fixture gives every test its
 * own temporary Files and Temp folders and one source movie; its Prepare helper derives the target
 * path and records the progress. Further tests cover the fitting of pictures to the TV frame and
 * compare a prepared movie with one made frame by frame through FitToFrame. That comparison needs
 * a finished target, so Prepare has to succeed first.
 */
#include "DiscMoviePreparation.h"

#include "MovieReader.h"
#include "MovieWriter.h"
#include "VideoDvdFixtures.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using VideoDvdFiles::JobResult;
using namespace VideoDvdFixtures;

namespace {

// Holds the state that a test and its Prepare calls share. A test may point source at another file
// before calling Prepare, and afterwards target names the movie that was made.
class DiscMoviePreparationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        files = dir.filePath(QStringLiteral("Files/"));
        temp = dir.filePath(QStringLiteral("Temp/"));
        source = files + QStringLiteral("FILES00000002/Trip.avi");
        // Two seconds of pictures with only one second of sound, so the preparation has to fill
        // the missing second itself.
        ASSERT_TRUE(MakeAvi(source, 2.0, 1.0));
    }

    JobResult Prepare(const QString& kind, bool pal, std::function<bool()> cancelled = {})
    {
        // The target is worked out anew on each call, because it depends on both the source's name
        // and the kind. percents is not cleared, so it collects the reports of all calls in a
        // test.
        target = DiscMoviePreparation::TargetPath(files, QStringLiteral("FILES00000002"), source, kind);
        return prep.Prepare(source, target, kind, pal, temp, {[this](float p) { percents.append(p); }, cancelled});
    }

    QTemporaryDir dir;
    QString files, temp, source, target;
    DiscMoviePreparation prep;
    QList<float> percents;
};

} // namespace

TEST_F(DiscMoviePreparationTest, ADvdMovieIsMpeg2AtTheTvSizeWithSoundAsLongAsThePictures)
{
    ASSERT_EQ(Prepare(QStringLiteral("dvd"), false), JobResult::Done) << prep.ErrorText().toStdString();
    EXPECT_EQ(target, files + QStringLiteral("FILES00000002/SlideShowMovies/Trip.avi.dvd.mpg"));
    const cv::testing::ProbedMovie m = cv::testing::Probe(target);
    ASSERT_TRUE(m.ok);
    EXPECT_EQ(m.video.codec, QStringLiteral("mpeg2video"));
    EXPECT_EQ(m.video.width, 720);
    EXPECT_EQ(m.video.height, 480);
    EXPECT_EQ(m.video.rate, QStringLiteral("30000/1001"));
    EXPECT_EQ(m.audio.codec, QStringLiteral("ac3"));
    EXPECT_EQ(m.audio.sampleRate, 48000);
    EXPECT_EQ(m.audio.channels, 2);
    EXPECT_EQ(StreamValue(target, QStringLiteral("a:0"), QStringLiteral("bit_rate")), QStringLiteral("224000"));
    // The sound ended after a second; silence fills the rest.
    EXPECT_NEAR(DecodedSeconds(target), 2.0, 1.0 / 29.97 + 0.04);
    EXPECT_FALSE(percents.isEmpty());
    EXPECT_EQ(percents.last(), 100.0f);
    // Hidden files are listed as well, so a partial file left under a hidden name would also fail
    // the test, here and in the target folder.
    EXPECT_TRUE(QDir(temp).entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_EQ(QDir(files + QStringLiteral("FILES00000002/SlideShowMovies")).entryList(QDir::Files | QDir::Hidden),
        QStringList {QStringLiteral("Trip.avi.dvd.mpg")});
}

TEST_F(DiscMoviePreparationTest, EachKindAndStandardHasItsFormat)
{
    struct Case {
        const char* kind;
        bool pal;
        const char* codec;
        int width, height;
        const char* rate;
        const char* sound;
    };
    // The three cases differ in their kind and so write to different targets in the same folder.
    // Together with the NTSC DVD of the test above they cover each kind, and PAL for the DVD.
    for (const Case& c : {Case {"dvd", true, "mpeg2video", 720, 576, "25/1", "ac3"},
             Case {"vcd", false, "mpeg1video", 352, 240, "30000/1001", "mp2"},
             Case {"svcd", false, "mpeg2video", 480, 480, "30000/1001", "mp2"}}) {
        SCOPED_TRACE(c.kind);
        ASSERT_EQ(Prepare(QString::fromLatin1(c.kind), c.pal), JobResult::Done) << prep.ErrorText().toStdString();
        const cv::testing::ProbedMovie m = cv::testing::Probe(target);
        EXPECT_EQ(m.video.codec, QLatin1String(c.codec));
        EXPECT_EQ(m.video.width, c.width);
        EXPECT_EQ(m.video.height, c.height);
        EXPECT_EQ(m.video.rate, QLatin1String(c.rate));
        EXPECT_EQ(m.audio.codec, QLatin1String(c.sound));
        if (QLatin1String(c.kind) == QLatin1String("vcd")) {
            EXPECT_EQ(StreamValue(target, QStringLiteral("v:0"), QStringLiteral("bit_rate")), QStringLiteral("1150000"));
        }
    }
}

TEST_F(DiscMoviePreparationTest, AnUnknownKindIsRefusedWithItsName)
{
    EXPECT_EQ(Prepare(QStringLiteral("x"), false), JobResult::Failed);
    EXPECT_EQ(prep.ErrorText(), QStringLiteral("Invalid movie type: x"));
    EXPECT_EQ(prep.ErrorNumber(), 10);
    // A folder that does not exist also lists as empty, so the check holds whether or not the
    // refused call made the folder.
    EXPECT_TRUE(QDir(files + QStringLiteral("FILES00000002/SlideShowMovies"))
                    .entryList(QDir::Files | QDir::Hidden)
                    .isEmpty());
}

TEST_F(DiscMoviePreparationTest, CancelLeavesTheOldMovieAndNoPartialFile)
{
    const QString old = files + QStringLiteral("FILES00000002/SlideShowMovies/Trip.avi.dvd.mpg");
    QDir().mkpath(QFileInfo(old).path());
    {
        // The inner block closes the file, which puts its bytes on the disk before Prepare runs;
        // the same goes for the leftover below.
        QFile f(old);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("the old movie");
    }
    QDir().mkpath(temp);
    {
        // A leftover from an earlier run lies in the Temp folder, and the last check expects it to
        // be gone as well.
        QFile f(temp + QStringLiteral("prepareMovie.mpg"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("left over");
    }
    int passes = 0;
    // The first ten polls let the work go on and the eleventh cancels it, so the cancel falls into
    // a preparation that has already started.
    EXPECT_EQ(Prepare(QStringLiteral("dvd"), false, [&] { return ++passes > 10; }), JobResult::Cancelled);
    EXPECT_EQ(ReadAll(old), QByteArray("the old movie"));
    EXPECT_EQ(QDir(QFileInfo(old).path()).entryList(QDir::Files | QDir::Hidden), QStringList {QStringLiteral("Trip.avi.dvd.mpg")});
    EXPECT_TRUE(QDir(temp).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST(DiscMovieFiles, PicturesKeepTheirShapeOnTheTvFrame)
{
    QImage wide(1600, 900, QImage::Format_RGB32);
    wide.fill(Qt::white);
    const QImage fitted = VideoDvdFiles::FitToFrame(wide, QSize(720, 480));
    ASSERT_EQ(fitted.size(), QSize(720, 480));
    // 16:9 on a 4:3 screen: 360 of 480 lines, black above and below.
    EXPECT_EQ(fitted.pixelColor(360, 50), QColor(Qt::black));
    EXPECT_EQ(fitted.pixelColor(360, 70), QColor(Qt::white));
    EXPECT_EQ(fitted.pixelColor(360, 240), QColor(Qt::white));
    EXPECT_EQ(fitted.pixelColor(360, 430), QColor(Qt::black));
    QImage four(640, 480, QImage::Format_RGB32);
    four.fill(Qt::white);
    const QImage full = VideoDvdFiles::FitToFrame(four, QSize(720, 480));
    // A 4:3 picture fills the whole frame although 720 x 480 is not 4:3 in pixels, because the
    // frame is shown at 4:3. White in two opposite corners proves that there are no bars on any
    // side.
    EXPECT_EQ(full.pixelColor(0, 0), QColor(Qt::white));
    EXPECT_EQ(full.pixelColor(719, 479), QColor(Qt::white));
}

namespace {

// The movie prepared from source against the same movie made the way it
// was before: every frame read as a 32-bit picture and fitted by the
// painter.
void ExpectLooksAsThroughThePainter(const QString& source, const QString& target, const QString& folder)
{
    cv::MovieFormat format;
    ASSERT_TRUE(DiscMoviePreparation::FormatFor(QStringLiteral("dvd"), false, format));
    const QString before = folder + QStringLiteral("/before.mpg");
    auto reader = cv::CreateFfmpegMovieReader();
    auto writer = cv::CreateFfmpegMovieWriter();
    ASSERT_TRUE(reader->Open(source));
    ASSERT_TRUE(writer->Create(before, format));
    qint64 frames = 0;
    for (QImage picture = reader->ReadFrame(); !picture.isNull(); picture = reader->ReadFrame()) {
        const QImage fitted = VideoDvdFiles::FitToFrame(picture, QSize(format.width, format.height));
        // The end time of this source frame in milliseconds, rounded to the nearest. The loop
        // below repeats the picture until the written video reaches it, which converts the frame
        // rate: at 25 frames a second the first frame ends at 40 ms and is written twice at 29.97,
        // the next four once each, so five frames become six. Computing from the frame count keeps
        // rounding errors from adding up.
        const qint64 until = qint64(double(++frames) * 1000.0 / reader->FrameRate() + 0.5);
        while (writer->VideoTimeMs() < until)
            ASSERT_TRUE(writer->WriteFrame(fitted));
    }
    // The movie has to be closed before ffmpeg reads it below.
    ASSERT_TRUE(writer->Close());

    QByteArray out;
    // The psnr filter prints its summary as an info message, so a quieter log level would leave
    // nothing for the expression to match.
    cv::testing::RunTool(QStringLiteral("ffmpeg"),
        {QStringLiteral("-v"), QStringLiteral("info"), QStringLiteral("-i"), target, QStringLiteral("-i"), before,
            QStringLiteral("-lavfi"), QStringLiteral("[0:v][1:v]psnr"), QStringLiteral("-f"), QStringLiteral("null"),
            QStringLiteral("-")},
        &out);
    const QRegularExpressionMatch m
        = QRegularExpression(QStringLiteral("PSNR y:([0-9.]+|inf) u:([0-9.]+|inf) v:([0-9.]+|inf) average:([0-9.]+|inf)"))
              .match(QString::fromUtf8(out));
    ASSERT_TRUE(m.hasMatch()) << out.toStdString();
    // Group 1 is the brightness and group 4 the average over all planes. 40 dB means a mean square
    // error of 255 * 255 / 10000, about 6.5, or roughly 2.5 grey levels. Identical movies give
    // "inf", which converts to infinity and passes.
    EXPECT_GE(m.captured(1).toDouble(), 40.0) << m.captured(0).toStdString();
    EXPECT_GE(m.captured(4).toDouble(), 40.0) << m.captured(0).toStdString();
    // The allowance of 50 ms is about one and a half frames at 29.97.
    EXPECT_NEAR(cv::testing::Probe(target).duration, cv::testing::Probe(before).duration, 0.05);
}

} // namespace

// A 4:3 source goes from the decoder to the encoder as YUV, scaled on the
// way, instead of through a 32-bit picture fitted by a picture painter: the
// movie must show the same as the one made through the painter, within what
// MPEG-2 at this rate keeps anyway.
TEST_F(DiscMoviePreparationTest, AFourByThreeSourceScaledByTheWriterLooksAsThroughThePainter)
{
    ASSERT_EQ(Prepare(QStringLiteral("dvd"), false), JobResult::Done) << prep.ErrorText().toStdString();
    ExpectLooksAsThroughThePainter(source, target, dir.path());
}

// The same for sources whose pictures the decoder gives in another pixel
// format (the reader takes them to 4:2:0) and for a wide source, which still
// gets its black bars through the painter.
TEST_F(DiscMoviePreparationTest, OtherPixelFormatsAndWideSourcesLookAsThroughThePainter)
{
    const struct {
        const char* name;
        const char* size;
        const char* codec;
    } cases[] = {
        {"MJPEG 4:2:2", "640x480", "mjpeg"},
        {"wide", "640x360", "mpeg4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Codec and size make up the name, so each case has its own source and target, such as
        // "mjpeg640x480.avi".
        source = files + QStringLiteral("FILES00000002/%1.avi").arg(QString::fromLatin1(c.codec) + QString::fromLatin1(c.size));
        // One second of ffmpeg's test picture at 25 frames a second. These sources have no sound
        // stream, so they also take the preparation through a movie without sound.
        ASSERT_EQ(cv::testing::RunTool(QStringLiteral("ffmpeg"),
                      {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"), QStringLiteral("-f"),
                          QStringLiteral("lavfi"), QStringLiteral("-i"),
                          QStringLiteral("testsrc=size=%1:rate=25:duration=1").arg(QString::fromLatin1(c.size)),
                          QStringLiteral("-c:v"), QString::fromLatin1(c.codec), source}),
            0);
        ASSERT_EQ(Prepare(QStringLiteral("dvd"), false), JobResult::Done) << prep.ErrorText().toStdString();
        ExpectLooksAsThroughThePainter(source, target, dir.path());
    }
}
