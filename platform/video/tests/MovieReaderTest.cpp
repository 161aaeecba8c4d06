/*
 * Checks the FFmpeg movie reader on small movies that the ffmpeg tool makes in a temporary folder,
 * so that tool has to be installed. The lengths, rates and channel counts expected of the reader
 * follow from the arguments given to ffmpeg. The tests open a file, then draw pictures or sound
 * from it, in two of them until the empty result that marks the end.
 */
#include "MovieReader.h"

#include "MovieProbe.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Makes a 25 frames a second test pattern; video and audio are lengths in seconds, and an audio
// length of 0 leaves the sound out altogether. The tone is 22050 Hz mono, so the reader has to
// change both rate and channels to deliver 44100 Hz stereo.
bool MakeAvi(const QString& path, const QString& size, double video, double audio)
{
    QStringList args {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"), QStringLiteral("-f"),
        QStringLiteral("lavfi"), QStringLiteral("-i"), QStringLiteral("testsrc=size=%1:rate=25:duration=%2").arg(size).arg(video)};
    if (audio > 0)
        args << QStringLiteral("-f") << QStringLiteral("lavfi") << QStringLiteral("-i")
             << QStringLiteral("sine=frequency=440:sample_rate=22050:duration=%1").arg(audio) << QStringLiteral("-ac")
             << QStringLiteral("1");
    // ffmpeg applies options to the file named next, so the encoders stand after the inputs and
    // before path; ahead of an input they would choose its decoder.
    args << QStringLiteral("-c:v") << QStringLiteral("mpeg4");
    if (audio > 0)
        args << QStringLiteral("-c:a") << QStringLiteral("pcm_s16le");
    args << path;
    return cv::testing::RunTool(QStringLiteral("ffmpeg"), args) == 0;
}

// An MPEG movie whose sound is stereo for its first half second and mono for
// the next: two program streams one after the other, as a cut-together file
// holds them.
bool MakeMpegWhoseSoundTurnsMono(const QString& path)
{
    // Each half gets a file of its own, path with 2 or 1 added. That ending no longer names a
    // container, hence the explicit mpeg format.
    QByteArray whole;
    for (const char* channels : {"2", "1"}) {
        const QString half = path + QLatin1String(channels);
        if (cv::testing::RunTool(QStringLiteral("ffmpeg"),
                {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"), QStringLiteral("-f"),
                    QStringLiteral("lavfi"), QStringLiteral("-i"), QStringLiteral("testsrc=size=32x32:rate=25:duration=0.5"),
                    QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                    QStringLiteral("sine=frequency=440:sample_rate=22050:duration=0.5"), QStringLiteral("-ac"),
                    QLatin1String(channels), QStringLiteral("-c:v"), QStringLiteral("mpeg1video"), QStringLiteral("-c:a"),
                    QStringLiteral("mp2"), QStringLiteral("-f"), QStringLiteral("mpeg"), half})
            != 0)
            return false;
        QFile f(half);
        if (!f.open(QIODevice::ReadOnly))
            return false;
        // An MPEG program stream has no index over the whole file, so the halves can be joined
        // byte after byte.
        whole += f.readAll();
    }
    QFile out(path);
    return out.open(QIODevice::WriteOnly) && out.write(whole) == whole.size();
}

} // namespace

TEST(MovieReader, ReadsEveryFrameAndTheSoundAtTheWritersRate)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Trip.avi"));
    ASSERT_TRUE(MakeAvi(path, QStringLiteral("640x480"), 2, 1));
    auto reader = cv::CreateFfmpegMovieReader();
    ASSERT_TRUE(reader->Open(path)) << reader->LastError().toStdString();
    EXPECT_TRUE(reader->HasAudio());
    EXPECT_EQ(reader->AudioSampleRate(), 22050);
    EXPECT_EQ(reader->AudioChannels(), 1);
    EXPECT_DOUBLE_EQ(reader->FrameRate(), 25.0);
    EXPECT_NEAR(double(reader->VideoLengthMs()), 2000, 40);
    int frames = 0;
    for (QImage f = reader->ReadFrame(); !f.isNull(); f = reader->ReadFrame()) {
        EXPECT_EQ(f.size(), QSize(640, 480));
        ++frames;
    }
    EXPECT_EQ(frames, 50);
    // The position is the end of the last frame, 50 times 40 ms, not its start at 1960 ms.
    EXPECT_EQ(reader->VideoPositionMs(), 2000);
    qint64 samples = 0;
    for (cv::SampleArray s = reader->ReadSamples(1152); !s.isEmpty(); s = reader->ReadSamples(1152))
        samples += s.size() / 2;
    // One second of sound, with 64 frames (about 1.5 ms) of leeway for the resampling.
    EXPECT_NEAR(double(samples), 44100, 64);
    EXPECT_NEAR(double(reader->AudioPositionMs()), 1000, 2);
}

TEST(MovieReader, AMovieWithoutSoundOrNotAMovie)
{
    QTemporaryDir dir;
    const QString silent = dir.filePath(QStringLiteral("silent.avi"));
    ASSERT_TRUE(MakeAvi(silent, QStringLiteral("320x240"), 1, 0));
    auto reader = cv::CreateFfmpegMovieReader();
    ASSERT_TRUE(reader->Open(silent));
    EXPECT_FALSE(reader->HasAudio());
    // Asking for sound that is not there must give an empty block and leave the pictures readable.
    EXPECT_TRUE(reader->ReadSamples(1152).isEmpty());
    EXPECT_FALSE(reader->ReadFrame().isNull());

    const QString text = dir.filePath(QStringLiteral("notes.avi"));
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a movie at all");
    // Closing flushes the text to disk before the reader looks at it.
    f.close();
    // The same reader is opened again without Close, and the file's .avi ending must not be enough
    // to make it a movie.
    EXPECT_FALSE(reader->Open(text));
    EXPECT_FALSE(reader->LastError().isEmpty());
    EXPECT_FALSE(reader->Open(dir.filePath(QStringLiteral("missing.avi"))));
}

TEST(MovieReader, SoundThatChangesItsChannelsMidwayIsConvertedThroughout)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cut together.mpg"));
    ASSERT_TRUE(MakeMpegWhoseSoundTurnsMono(path));
    auto reader = cv::CreateFfmpegMovieReader();
    ASSERT_TRUE(reader->Open(path)) << reader->LastError().toStdString();
    ASSERT_EQ(reader->AudioChannels(), 2);
    // Losing the mono half would leave about 22050 frames. The leeway below is a little over one
    // MP2 block: 1152 samples at 22050 Hz become 2304 at 44100 Hz.
    qint64 samples = 0;
    for (cv::SampleArray s = reader->ReadSamples(1152); !s.isEmpty(); s = reader->ReadSamples(1152))
        samples += s.size() / 2;
    // Both halves, the mono one spread to stereo: about a second at 44100 Hz.
    EXPECT_NEAR(double(samples), 44100, 2400);
}
