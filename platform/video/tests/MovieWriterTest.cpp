/*
 * Drives the FFmpeg movie writer through the MovieWriter interface and lets other programs judge
 * the files: ffprobe reads back codecs, sizes and lengths, while dvdauthor and vcdimager build
 * discs from them. A test creates a movie, feeds it flat coloured frames, adds sound while the
 * sound's time is behind the pictures', and closes it before probing, since the file is complete
 * only then. The frame time and core count helpers are checked directly. The outside tools have to
 * be installed for the tests that call them.
 */
#include "FakeMovieWriter.h"
#include "MovieProbe.h"
#include "MovieWriter.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include <cmath>

#include <sched.h>

using namespace cv;
using cv::testing::Probe;

namespace {

// One flat colour a frame, its hue 20 degrees further each time, so neighbouring frames differ and
// the colours repeat after 18 frames.
QImage Frame(int w, int h, int n)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(QColor::fromHsv((n * 20) % 360, 200, 200));
    return image;
}

// Writes frames the way the movie maker does: after each frame, 100 ms of
// sound while the sound is behind the pictures.
bool WriteMovie(MovieWriter& writer, const QString& path, const MovieFormat& format, int frames, qint16 level = 3000)
{
    if (!writer.Create(path, format))
        return false;
    for (int n = 0; n < frames; ++n) {
        if (!writer.WriteFrame(Frame(format.width, format.height, n)))
            return false;
        // At 30000/1001 frames a second the first frame ends at 33 ms, so 100 ms of sound go in;
        // the next block is due after the fourth frame, at 133 ms. One block a frame is enough
        // because it lasts longer than a frame does.
        if (writer.AudioTimeMs() < writer.VideoTimeMs()) {
            // 8820 values are 4410 stereo frames, 100 ms at 44100 Hz. Both channels carry the same
            // square wave, 50 frames up and 50 down, which is 441 Hz.
            SampleArray block(8820);
            for (qsizetype i = 0; i < block.size(); i += 2)
                block[i] = block[i + 1] = qint16((i / 2) % 100 < 50 ? level : -level);
            if (!writer.WriteAudio(block))
                return false;
        }
    }
    // With encodeBehind on, as it is by default, a late encoding failure may show only here, so
    // the result of Close counts as the movie's.
    return writer.Close();
}

// One row of the table below: what is asked of MovieFormat::For, then what the writer and ffprobe
// must report. format needs only to be contained in ffprobe's format name, and aspect is compared
// as a ratio, not as text.
struct Case {
    MovieKind kind;
    bool ntsc;
    int width, height;
    const char* format;
    const char* videoCodec;
    const char* rate;
    int sampleRate;
    const char* aspect;
    const char* audioCodec;
};

} // namespace

TEST(MovieWriter, FrameTimesFollowTheRate)
{
    EXPECT_EQ(FrameStartMs(0, 30000, 1001), 0);
    EXPECT_EQ(FrameStartMs(1, 30000, 1001), 33);
    // 2 * 1000 * 1001 / 30000 is 66.73, which rounds to 67; cutting the fraction off would give
    // 66.
    EXPECT_EQ(FrameStartMs(2, 30000, 1001), 67);
    // 30000 frames last exactly 1001 seconds: the time is worked out from the frame number, so no
    // rounding adds up along the way.
    EXPECT_EQ(FrameStartMs(30000, 30000, 1001), 1001000);
    EXPECT_EQ(FrameStartMs(3, 25, 1), 120);
    EXPECT_EQ(FrameStartMs(1, 30, 1), 33);
    EXPECT_EQ(FrameStartMs(2, 30, 1), 67);
    // A rate of 0 gives 0 instead of a division by zero.
    EXPECT_EQ(FrameStartMs(5, 0, 1), 0);
    EXPECT_GE(AvailableCores(), 1);
}

TEST(MovieWriter, EveryKindReadsBackWithItsCodecSizeRateAndLength)
{
    // The disc kinds expect 4:3 whatever their pixel count, while the large MPEG and the AVI have
    // square pixels, so 1000x700 shows as 10:7 and 720x480 as 3:2. The AVI row asks for NTSC and
    // still expects 30/1, because MovieFormat::For gives AVI that rate either way.
    const Case cases[] = {
        {MovieKind::VideoCd, true, 352, 240, "mpeg", "mpeg1video", "30000/1001", 44100, "4:3", "mp2"},
        {MovieKind::VideoCd, false, 352, 288, "mpeg", "mpeg1video", "25/1", 44100, "4:3", "mp2"},
        {MovieKind::SuperVideoCd, true, 480, 480, "mpeg", "mpeg2video", "30000/1001", 44100, "4:3", "mp2"},
        {MovieKind::SuperVideoCd, false, 480, 576, "mpeg", "mpeg2video", "25/1", 44100, "4:3", "mp2"},
        // A DVD's sound is AC-3 on NTSC and PAL discs alike.
        {MovieKind::Dvd, true, 720, 480, "mpeg", "mpeg2video", "30000/1001", 48000, "4:3", "ac3"},
        {MovieKind::Dvd, false, 720, 576, "mpeg", "mpeg2video", "25/1", 48000, "4:3", "ac3"},
        {MovieKind::LargeMpeg, true, 1000, 700, "mpeg", "mpeg2video", "30000/1001", 48000, "10:7", "mp2"},
        {MovieKind::Avi, true, 720, 480, "avi", "mpeg4", "30/1", 48000, "3:2", "mp2"},
    };
    const QString dir = cv::testing::MakeTempDir(QStringLiteral("movies"));
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(i);
        const MovieFormat format = MovieFormat::For(c.kind, c.width, c.height, c.ntsc);
        // i goes up here, after SCOPED_TRACE has taken its value, so a failure's trace and the
        // file's name carry the same number.
        const QString path = dir + QStringLiteral("/m%1.%2").arg(i++).arg(c.kind == MovieKind::Avi ? "avi" : "mpg");
        auto writer = CreateFfmpegMovieWriter();
        const int frames = 20;
        ASSERT_TRUE(WriteMovie(*writer, path, format, frames)) << writer->LastError().toStdString();
        // The encoder names are asked for after WriteMovie has closed the file, so the writer has
        // to keep them beyond Close.
        EXPECT_EQ(writer->VideoEncoderName(), QLatin1String(c.videoCodec));
        EXPECT_EQ(writer->AudioEncoderName(), QLatin1String(c.audioCodec));
        const auto probed = Probe(path);
        ASSERT_TRUE(probed.ok);
        EXPECT_TRUE(probed.format.contains(QLatin1String(c.format))) << probed.format.toStdString();
        EXPECT_EQ(probed.video.codec, QLatin1String(c.videoCodec));
        EXPECT_EQ(probed.video.width, c.width);
        EXPECT_EQ(probed.video.height, c.height);
        EXPECT_EQ(probed.video.rate, QLatin1String(c.rate));
        // MPEG-1 stores the pixel shape as one of a table of codes: the
        // nearest one to 4:3 is within a percent.
        const auto ratio = [](const QString& a) {
            return a.section(QLatin1Char(':'), 0, 0).toDouble() / a.section(QLatin1Char(':'), 1, 1).toDouble();
        };
        EXPECT_NEAR(ratio(probed.video.aspect), ratio(QLatin1String(c.aspect)), 0.015) << probed.video.aspect.toStdString();
        EXPECT_EQ(probed.audio.codec, QLatin1String(c.audioCodec));
        EXPECT_EQ(probed.audio.sampleRate, c.sampleRate);
        EXPECT_EQ(probed.audio.channels, 2);
        // A frame lasts rateDen / rateNum seconds: 20 frames at 30000/1001 make 0.667 s, and the
        // length may be off by one frame, 0.033 s.
        const double frameSeconds = double(format.rateDen) / format.rateNum;
        EXPECT_NEAR(probed.duration, frames * frameSeconds, frameSeconds) << probed.duration;
    }
}

TEST(MovieWriter, AviSoundFallsBackToPcmWhenTheEncoderRefuses)
{
    const QString dir = cv::testing::MakeTempDir(QStringLiteral("pcm"));
    MovieFormat format = MovieFormat::For(MovieKind::Avi, 352, 240, true);
    // No encoder has this name, so the writer must turn to PCM and still keep the format's 48000
    // Hz.
    format.aviAudioEncoder = QStringLiteral("no-such-encoder");
    auto writer = CreateFfmpegMovieWriter();
    ASSERT_TRUE(WriteMovie(*writer, dir + QStringLiteral("/pcm.avi"), format, 10));
    EXPECT_EQ(writer->AudioEncoderName(), QLatin1String("pcm_s16le"));
    const auto probed = Probe(dir + QStringLiteral("/pcm.avi"));
    EXPECT_EQ(probed.audio.codec, QLatin1String("pcm_s16le"));
    EXPECT_EQ(probed.audio.sampleRate, 48000);
    // 10 frames at 30 a second, give or take one frame.
    EXPECT_NEAR(probed.duration, 10 / 30.0, 1 / 30.0);
}

// mpeg4 is the default of aviVideoEncoder, so an AVI made with untouched settings depends on it.
// The list is asked for before any Create and must be filled by then.
TEST(MovieWriter, OffersLibavcodecsOwnMpeg4Encoder)
{
    auto writer = CreateFfmpegMovieWriter();
    EXPECT_TRUE(writer->VideoEncoders().contains(QLatin1String("mpeg4")));
}

TEST(MovieWriter, AMovieWithoutFramesClosesCleanly)
{
    const QString dir = cv::testing::MakeTempDir(QStringLiteral("empty"));
    auto writer = CreateFfmpegMovieWriter();
    const QString path = dir + QStringLiteral("/empty.mpg");
    ASSERT_TRUE(writer->Create(path, MovieFormat::For(MovieKind::Dvd, 720, 480, true)));
    // Closing with no frame and no sound written counts as success, and so does closing again; the
    // file made by Create stays.
    EXPECT_TRUE(writer->Close());
    EXPECT_TRUE(writer->Close());
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(writer->VideoTimeMs(), 0);
}

// One writer goes through all the refusals in turn, so a failed Create must leave it able to take
// the next call.
TEST(MovieWriter, RefusesWhatItCannotWrite)
{
    auto writer = CreateFfmpegMovieWriter();
    EXPECT_FALSE(writer->Create(QStringLiteral("/no/such/folder/m.mpg"), MovieFormat::For(MovieKind::Dvd, 720, 480, true)));
    EXPECT_FALSE(writer->LastError().isEmpty());
    // After a failed Create there is nothing to finish, and Close reports success; a frame offered
    // then is refused.
    EXPECT_TRUE(writer->Close());
    EXPECT_FALSE(writer->WriteFrame(Frame(720, 480, 0)));
    const QString dir = cv::testing::MakeTempDir(QStringLiteral("bad"));
    // A width of 0 is refused at Create, before any frame arrives.
    EXPECT_FALSE(writer->Create(dir + QStringLiteral("/tiny.mpg"), MovieFormat::For(MovieKind::Dvd, 0, 480, true)));
    MovieFormat avi = MovieFormat::For(MovieKind::Avi, 352, 240, true);
    avi.aviVideoEncoder = QStringLiteral("no-such-encoder");
    // Unlike the sound encoder, a missing video encoder has no fallback: Create fails.
    EXPECT_FALSE(writer->Create(dir + QStringLiteral("/none.avi"), avi));
}

TEST(MovieWriter, FramesOfAnotherSizeAreScaled)
{
    const QString dir = cv::testing::MakeTempDir(QStringLiteral("scaled"));
    auto writer = CreateFfmpegMovieWriter();
    const QString path = dir + QStringLiteral("/s.mpg");
    ASSERT_TRUE(writer->Create(path, MovieFormat::For(MovieKind::VideoCd, 352, 240, true)));
    EXPECT_TRUE(writer->WriteFrame(Frame(100, 80, 1)));
    // This frame has the movie's size already but indexed 8-bit pixels, so it needs a conversion
    // even though nothing is scaled.
    EXPECT_TRUE(writer->WriteFrame(QImage(352, 240, QImage::Format_Indexed8)));
    EXPECT_TRUE(writer->Close());
    // The width is still the format's, though the first frame was 100 pixels wide.
    EXPECT_EQ(Probe(path).video.width, 352);
}

// Being readable by ffprobe is not enough for a disc: the authoring tools have to accept the
// program streams too. 45 frames give each movie 1.5 s at the NTSC rate and 1.8 s at the PAL rate.
TEST(MovieWriter, DiscToolsAcceptTheDiscMovies)
{
    const QString dir = cv::testing::MakeTempDir(QStringLiteral("discs"));
    struct Disc {
        MovieKind kind;
        bool ntsc;
        int w, h;
    };
    const Disc discs[] = {{MovieKind::Dvd, true, 720, 480}, {MovieKind::Dvd, false, 720, 576},
        {MovieKind::VideoCd, true, 352, 240}, {MovieKind::SuperVideoCd, false, 480, 576}};
    int i = 0;
    for (const Disc& d : discs) {
        SCOPED_TRACE(i);
        const QString movie = dir + QStringLiteral("/d%1.mpg").arg(i);
        auto writer = CreateFfmpegMovieWriter();
        ASSERT_TRUE(WriteMovie(*writer, movie, MovieFormat::For(d.kind, d.w, d.h, d.ntsc), 45));
        QByteArray out;
        if (d.kind == MovieKind::Dvd) {
            const QString videoTs = dir + QStringLiteral("/dvd%1").arg(i);
            // dvdauthor takes the TV standard from this environment variable, and both runs below
            // get it.
            const QString standard = d.ntsc ? QStringLiteral("VIDEO_FORMAT=NTSC") : QStringLiteral("VIDEO_FORMAT=PAL");
            // The order of the two runs matters: -t puts the movie into a title set, then -T
            // writes the disc's table of contents, VIDEO_TS.IFO, from the title sets already in
            // the folder.
            ASSERT_EQ(cv::testing::RunTool(QStringLiteral("dvdauthor"),
                          {QStringLiteral("-o"), videoTs, QStringLiteral("-t"), movie}, &out, {standard}),
                0)
                << out.toStdString();
            ASSERT_EQ(cv::testing::RunTool(QStringLiteral("dvdauthor"), {QStringLiteral("-o"), videoTs, QStringLiteral("-T")},
                          &out, {standard}),
                0)
                << out.toStdString();
            EXPECT_TRUE(QFile::exists(videoTs + QStringLiteral("/VIDEO_TS/VTS_01_1.VOB")));
            EXPECT_TRUE(QFile::exists(videoTs + QStringLiteral("/VIDEO_TS/VIDEO_TS.IFO")));
        } else {
            const QString type = d.kind == MovieKind::VideoCd ? QStringLiteral("vcd2") : QStringLiteral("svcd");
            const QString bin = dir + QStringLiteral("/v%1.bin").arg(i);
            const QString cue = dir + QStringLiteral("/v%1.cue").arg(i);
            // The temporary folder is the working directory as well, so a file the tool names
            // without a path lands there.
            ASSERT_EQ(cv::testing::RunTool(QStringLiteral("vcdimager"),
                          {QStringLiteral("-t"), type, QStringLiteral("-c"), cue, QStringLiteral("-b"), bin, movie}, &out, {},
                          dir),
                0)
                << out.toStdString();
            EXPECT_GT(QFileInfo(bin).size(), 0);
            EXPECT_GT(QFileInfo(cue).size(), 0);
        }
        // i goes up only at the end because the movie, the DVD folder and the image files all take
        // their names from it.
        ++i;
    }
}

TEST(MovieWriter, EncoderThreadsFollowTheCoresTheProcessMayUse)
{
    cpu_set_t saved;
    ASSERT_EQ(sched_getaffinity(0, sizeof(saved), &saved), 0);
    int first = 0;
    // Looks for a core the process may already use: core 0 can lie outside its set, and asking for
    // a core that is not allowed would fail.
    while (first < CPU_SETSIZE && !CPU_ISSET(first, &saved))
        ++first;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    ASSERT_EQ(sched_setaffinity(0, sizeof(one), &one), 0);
    // EXPECT and not ASSERT: a wrong count must not end the test here, or the old core set would
    // not be restored and later tests would run on one core.
    EXPECT_EQ(AvailableCores(), 1);
    ASSERT_EQ(sched_setaffinity(0, sizeof(saved), &saved), 0);
    EXPECT_EQ(AvailableCores(), CPU_COUNT(&saved));
}

// Encoding behind the caller, on a thread of its own, makes the very file
// that encoding on the caller's thread makes: every kind, pictures of the
// movie's size and of another, with sound, and frames given as YUV.
TEST(MovieWriter, EncodingBehindTheCallerWritesTheSameFile)
{
    const QString dir = cv::testing::MakeTempDir(QStringLiteral("behind"));
    const struct {
        const char* name;
        MovieFormat format;
        int frameWidth;
    } cases[] = {
        {"dvd", MovieFormat::For(MovieKind::Dvd, 720, 480, true), 720},
        {"dvd scaled", MovieFormat::For(MovieKind::Dvd, 720, 576, false), 640},
        {"vcd", MovieFormat::For(MovieKind::VideoCd, 352, 240, true), 352},
        {"avi", MovieFormat::For(MovieKind::Avi, 320, 240, true), 320},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray files[2];
        for (const bool behind : {false, true}) {
            // A copy for each run, so the two differ in encodeBehind and nothing else.
            MovieFormat format = c.format;
            format.encodeBehind = behind;
            const QString path = dir + QStringLiteral("/%1-%2.mpg").arg(QString::fromLatin1(c.name)).arg(behind);
            auto writer = CreateFfmpegMovieWriter();
            ASSERT_TRUE(writer->Create(path, format)) << writer->LastError().toStdString();
            for (int n = 0; n < 40; ++n) {
                const QImage frame = Frame(c.frameWidth, format.height, n);
                // Odd frames go in as 32-bit pictures and even ones as YUV, so the writer changes
                // its way in at every frame and has to keep them in order.
                if (n % 2) {
                    ASSERT_TRUE(writer->WriteFrame(frame)) << writer->LastError().toStdString();
                } else {
                    // The same picture as YUV 4:2:0, flat colour planes.
                    const int cw = (c.frameWidth + 1) / 2, ch = (format.height + 1) / 2;
                    const QColor rgb = frame.pixelColor(0, 0);
                    // Whole-number weights for TV range brightness: black gives 16, and white
                    // gives (56100 + 128) / 256 + 16 = 235.
                    const int y = (66 * rgb.red() + 129 * rgb.green() + 25 * rgb.blue() + 128) / 256 + 16;
                    std::vector<uint8_t> luma(size_t(c.frameWidth) * format.height, uint8_t(y));
                    // The colour planes follow n, not rgb: from 100 and 150 at frame 0 to 138 and
                    // 112 at frame 38.
                    std::vector<uint8_t> u(size_t(cw) * ch, uint8_t(100 + n)), v(size_t(cw) * ch, uint8_t(150 - n));
                    YuvFrame yuv;
                    yuv.width = c.frameWidth;
                    yuv.height = format.height;
                    // The planes lend the vectors' memory, which is gone at the end of this block.
                    // A writer that encodes behind must therefore have taken the pixels before
                    // WriteFrameYuv returns.
                    yuv.planes[0] = luma.data();
                    yuv.planes[1] = u.data();
                    yuv.planes[2] = v.data();
                    yuv.strides[0] = c.frameWidth;
                    yuv.strides[1] = yuv.strides[2] = cw;
                    ASSERT_TRUE(writer->CanWriteYuv());
                    ASSERT_TRUE(writer->WriteFrameYuv(yuv)) << writer->LastError().toStdString();
                }
                // A loop, since a block of 1152 stereo frames lasts 26 ms, less than a frame's 33
                // or 40 ms: some frames need two blocks.
                while (writer->AudioTimeMs() < writer->VideoTimeMs()) {
                    SampleArray block(2304);
                    // The samples depend on i and n alone, so both runs get the same sound; they
                    // stay between -2000 and 1999.
                    for (qsizetype i = 0; i < block.size(); ++i)
                        block[i] = qint16((i * 37 + n * 101) % 4000 - 2000);
                    ASSERT_TRUE(writer->WriteAudio(block));
                }
            }
            // The time counts the frames accepted, even while the encoding thread may be some
            // frames behind: 40 frames at 30000/1001 are 1335 ms.
            EXPECT_EQ(writer->VideoTimeMs(), FrameStartMs(40, format.rateNum, format.rateDen));
            ASSERT_TRUE(writer->Close()) << writer->LastError().toStdString();
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            // behind serves as the index: 0 holds the file encoded on the caller's thread, 1 the
            // one encoded behind it.
            files[behind] = file.readAll();
        }
        // Keeps two empty or nearly empty files from passing as equal.
        EXPECT_GT(files[0].size(), 10000);
        // Compared inside EXPECT_TRUE, so a mismatch does not print the bytes of both movies.
        EXPECT_TRUE(files[0] == files[1]);
    }
}
