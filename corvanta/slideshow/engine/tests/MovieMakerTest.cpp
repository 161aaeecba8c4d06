/*
 * Runs mdlImageFile::ssCreateMovie from a MovieJob to a finished, cancelled or failed movie and
 * checks what it leaves behind. Most cases use FakeMovieWriter, which records calls, frame sizes
 * and closes; those about the disc's shape and the fade-in write with the ffmpeg writer and
 * measure the decoded pictures and sound. MakerFixture adds the writer, a prompt and lists of
 * reported errors and button changes to EngineFixture. Slides and music must be added before the
 * movie is made, since the engine takes its run length from them.
 */
#include "EngineFixture.h"
#include "ErrorReport.h"
#include "FakeMovieWriter.h"
#include "FakePrompt.h"
#include "MovieMaker.h"

#include "../../../../platform/video/tests/MovieProbe.h"

#include <QFile>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Gathers what a movie job does besides writing: errors shows what was reported and enables the
// order in which creating was switched off and on.
struct MakerFixture : EngineFixture {
    cv::FakeMovieWriter writer;
    cv::FakePrompt prompt;
    QList<cv::ErrorReport> errors;
    QList<bool> enables;
    MakerFixture()
    {
        // The reporter is set for the whole program and holds this fixture's address, so errors
        // from any part of the job land in the list. One fixture must be gone before the next is
        // made.
        cv::SetErrorReporter([this](const cv::ErrorReport& r) { errors << r; });
    }
    ~MakerFixture()
    {
        // Without this the reporter would go on writing into a list that no longer exists.
        cv::SetErrorReporter(nullptr);
    }
    MovieJob Job(int format, bool avi = false, bool ntsc = true)
    {
        MovieJob job;
        job.format = format;
        job.avi = avi;
        job.ntsc = ntsc;
        // The callback holds the fixture's address, so a job must not be used after its fixture is
        // gone.
        job.enableCreate = [this](bool on) { enables << on; };
        return job;
    }
};

// A 44100 Hz stereo WAV holding a sine tone.
void Sine(const QString& path, qint64 ms, double hz, double amplitude)
{
    cv::AudioFile out;
    out.SetFormatPCM(44100, 2);
    out.CreateFile(path);
    const qint64 frames = ms * 441 / 10;
    cv::SampleArray block;
    for (qint64 i = 0; i < frames; ++i) {
        // The phase comes from the sample's number, not from a running sum, so rounding does not
        // add up and the tone has no break between blocks. The amplitude must stay within 32767 to
        // fit the sample.
        const auto v = qint16(std::lround(amplitude * std::sin(2 * M_PI * hz * double(i) / 44100.0)));
        block << v << v;
        // The block counts both channels, so 88200 values are one second. The second condition
        // writes the shorter rest at the end, which would otherwise be lost.
        if (block.size() >= 88200 || i + 1 == frames) {
            out.WriteFile(block);
            block.clear();
        }
    }
    out.CloseFile();
}

// Root mean square of a stretch of 16-bit mono sound at 44100 Hz. It measures loudness whatever
// the phase: a sine of amplitude 10000 gives about 7071.
double Rms(const QByteArray& mono, double fromSeconds, double toSeconds)
{
    const auto* s = reinterpret_cast<const qint16*>(mono.constData());
    const qsizetype n = mono.size() / 2;
    // Both ends are held within the sound, so a stretch past its end is shortened, and one that
    // lies wholly beyond it gives 0.
    const qsizetype a = std::min(n, qsizetype(fromSeconds * 44100));
    const qsizetype b = std::min(n, qsizetype(toSeconds * 44100));
    double sum = 0;
    for (qsizetype i = a; i < b; ++i)
        sum += double(s[i]) * s[i];
    return b > a ? std::sqrt(sum / double(b - a)) : 0;
}

// A 3:2 picture of a white disc on black: the slide's own black background
// hides where the picture ends, so only the disc shows.
void RoundPicture(const QString& path)
{
    QImage image(900, 600, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    // The disc is 540 across and centred: 180 is left free on both sides and 30 above and below.
    p.drawEllipse(QRectF(180, 30, 540, 540));
    // Painting must be finished before the image is saved.
    p.end();
    image.save(path);
}

// "8:9" as a number.
double Ratio(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char(':'));
    // Text that is not two parts, or has no positive second number, gives 0; the check that the
    // sample aspect is above 0 then stops the test.
    return parts.size() == 2 && parts[1].toDouble() > 0 ? parts[0].toDouble() / parts[1].toDouble() : 0;
}

} // namespace

// The golden shape: each disc movie of the same slideshow, decoded by ffmpeg
// and stretched by its stream's sample aspect as a TV shows it, holds a disc
// as wide as it is high.
TEST(MovieMaker, ARoundPictureStaysRoundOnTheTvInEveryDiscFormat)
{
    struct Case {
        int format;
        bool ntsc;
        QSize frame;
    } cases[] = {
        {0, true, {352, 240}}, {0, false, {352, 288}}, {1, true, {480, 480}},
        {1, false, {480, 576}}, {2, true, {720, 480}}, {2, false, {720, 576}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "format " << c.format << (c.ntsc ? " NTSC" : " PAL"));
        // A new fixture for each case, so that slides and engine state do not carry over.
        MakerFixture f;
        RoundPicture(f.files.Path(QStringLiteral("round.png")));
        f.show.AddSlide(f.files.Stored(QStringLiteral("round.png")), 1, 0);
        auto writer = cv::CreateFfmpegMovieWriter();
        ASSERT_EQ(mdlImageFile::ssCreateMovie(f.engine, *writer, f.Job(c.format, false, c.ntsc)), MovieOutcome::Done);
        const QString path = MovieFiles::WorkingFile(QStringLiteral("mpg"));
        EXPECT_EQ(cv::testing::DecodeErrors(path), QString());
        const auto probed = cv::testing::Probe(path);
        ASSERT_TRUE(probed.ok);
        // Must stop the test on failure, because the size is used below to cut the decoded bytes
        // into frames.
        ASSERT_EQ(QSize(probed.video.width, probed.video.height), c.frame);
        // MPEG-1 keeps the pixel shape as the nearest of a table of codes.
        EXPECT_NEAR(Ratio(probed.video.aspect), 4.0 / 3.0, 0.015) << probed.video.aspect.toStdString();
        const double sampleAspect = Ratio(probed.video.sampleAspect);
        ASSERT_GT(sampleAspect, 0) << probed.video.sampleAspect.toStdString();
        if (c.format == 2) {
            // The sound every DVD title and menu carries.
            EXPECT_EQ(probed.audio.codec, QLatin1String("ac3"));
            EXPECT_EQ(probed.audio.sampleRate, 48000);
        }

        const QByteArray frames = cv::testing::DecodeGreyFrames(path);
        const qsizetype frameBytes = qsizetype(c.frame.width()) * c.frame.height();
        ASSERT_GE(frames.size() / frameBytes, 10);
        // Takes the third frame from the end, where the slide has been up for most of its second.
        // At least 10 frames were required above, so the offset cannot be negative.
        const auto* grey = reinterpret_cast<const uchar*>(frames.constData()) + (frames.size() / frameBytes - 3) * frameBytes;
        // The bounds start inside out, so the first bright pixel sets all four. With no bright
        // pixel right stays at -1 and the check after the loops fails.
        int left = c.frame.width(), right = -1, top = c.frame.height(), bottom = -1;
        for (int y = 0; y < c.frame.height(); ++y)
            for (int x = 0; x < c.frame.width(); ++x)
                if (grey[qsizetype(y) * c.frame.width() + x] > 128) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        ASSERT_GE(right, left);
        const double height = bottom - top + 1;
        // Stretches the width as a player does: at 720 x 480 with 8:9, a disc 432 pixels wide is
        // shown 384 wide and must be 384 high.
        const double shownWidth = (right - left + 1) * sampleAspect;
        // The 3:2 picture fills the frame's width: the disc is 60 % of its height.
        EXPECT_GT(height, c.frame.height() * 0.5);
        EXPECT_NEAR(shownWidth / height, 1.0, 0.02) << "disc " << (right - left + 1) << " x " << height
                                                    << " pixels of sample aspect " << sampleAspect;
    }
}

TEST(MovieMaker, SizesAndWordsFollowTheOptionsAndTheVideoType)
{
    EXPECT_EQ(MovieFiles::FrameSize(0, true), QSize(352, 240));
    EXPECT_EQ(MovieFiles::FrameSize(0, false), QSize(352, 288));
    EXPECT_EQ(MovieFiles::FrameSize(1, true), QSize(480, 480));
    EXPECT_EQ(MovieFiles::FrameSize(1, false), QSize(480, 576));
    EXPECT_EQ(MovieFiles::FrameSize(2, true), QSize(720, 480));
    EXPECT_EQ(MovieFiles::FrameSize(2, false), QSize(720, 576));
    EXPECT_EQ(MovieFiles::FrameSize(3, true), QSize(1000, 700));
    EXPECT_EQ(MovieFiles::FrameSize(3, false), QSize(1000, 700));
    EXPECT_EQ(MovieFiles::SizeWord(0), QLatin1String("VCD"));
    EXPECT_EQ(MovieFiles::SizeWord(1), QLatin1String("SVCD"));
    EXPECT_EQ(MovieFiles::SizeWord(2), QLatin1String("DVD"));
    EXPECT_EQ(MovieFiles::SizeWord(3), QLatin1String("CUSTOM"));
    MovieJob job;
    job.format = 2;
    // The AVI switch outranks the disc format: format 2 gives Avi here and Dvd once the switch is
    // off.
    job.avi = true;
    EXPECT_EQ(MovieFiles::FormatFor(job).kind, cv::MovieKind::Avi);
    EXPECT_EQ(MovieFiles::FormatFor(job).rateNum, 30);
    job.avi = false;
    job.ntsc = false;
    EXPECT_EQ(MovieFiles::FormatFor(job).kind, cv::MovieKind::Dvd);
    EXPECT_EQ(MovieFiles::FormatFor(job).rateNum, 25);
    EXPECT_EQ(MovieFiles::FormatFor(job).height, 576);
}

TEST(MovieMaker, WritesOneFrameForEachFrameTimeOfTheRunLength)
{
    MakerFixture f;
    f.show.AddSlide(QStringLiteral("Text Slide"), 2, 0);
    EXPECT_EQ(mdlImageFile::ssCreateMovie(f.engine, f.writer, f.Job(2)), MovieOutcome::Done);
    // 2 s at 30000/1001: frames stand at round(n x 1001 / 30) ms, n = 0..59.
    EXPECT_EQ(f.writer.frames, 60);
    EXPECT_EQ(f.writer.closeCount, 1);
    EXPECT_EQ(f.writer.format.width, 720);
    EXPECT_EQ(f.writer.format.rateDen, 1001);
    // Composed in square pixels at the 4:3 size the frame is seen at; the
    // writer scales each to 720 x 480.
    for (const QSize& s : f.writer.frameSizes)
        ASSERT_EQ(s, QSize(640, 480));
    EXPECT_NEAR(double(f.writer.AudioTimeMs()), double(f.writer.VideoTimeMs()), 100);
    EXPECT_TRUE(QFile::exists(MovieFiles::WorkingFile(QStringLiteral("mpg"))));
    // Creating is switched off while the job runs and on again at its end.
    EXPECT_EQ(f.enables, (QList<bool> {false, true}));
    EXPECT_TRUE(f.errors.isEmpty());
    EXPECT_TRUE(f.prompt.Requests().isEmpty());
}

TEST(MovieMaker, PalMoviesRunAtTwentyFiveFrames)
{
    MakerFixture f;
    f.show.AddSlide(QStringLiteral("Text Slide"), 2, 0);
    EXPECT_EQ(mdlImageFile::ssCreateMovie(f.engine, f.writer, f.Job(0, false, false)), MovieOutcome::Done);
    // At 40 ms a frame, frame 49 stands at 1960 ms and frame 50 would stand at the end itself.
    EXPECT_EQ(f.writer.frames, 50);
    EXPECT_EQ(f.writer.format.height, 288);
}

TEST(MovieMaker, RunLengthZeroMakesAClosedMovieWithoutFrames)
{
    // No slide is added, so the run length is 0. The file must still be opened and closed, with no
    // frame or sound call between.
    MakerFixture f;
    EXPECT_EQ(mdlImageFile::ssCreateMovie(f.engine, f.writer, f.Job(2)), MovieOutcome::Done);
    EXPECT_EQ(f.writer.frames, 0);
    EXPECT_EQ(f.writer.calls, (QStringList {QStringLiteral("Create"), QStringLiteral("Close")}));
    EXPECT_TRUE(QFile::exists(MovieFiles::WorkingFile(QStringLiteral("mpg"))));
}

TEST(MovieMaker, CancelOrAWriterFailureClosesAndRemovesTheWorkingFile)
{
    {
        MakerFixture f;
        f.show.AddSlide(QStringLiteral("Text Slide"), 3, 0);
        MovieJob job = f.Job(0);
        int asked = 0;
        // Answers no five times and yes at the sixth. With five frames written, this shows that
        // the question comes once before each frame.
        job.cancelled = [&] { return ++asked > 5; };
        EXPECT_EQ(mdlImageFile::ssCreateMovie(f.engine, f.writer, job), MovieOutcome::Cancelled);
        EXPECT_EQ(f.writer.frames, 5);
        EXPECT_EQ(f.writer.closeCount, 1);
        EXPECT_FALSE(QFile::exists(MovieFiles::WorkingFile(QStringLiteral("mpg"))));
        // Cancelling is the user's choice and not an error, so nothing is reported.
        EXPECT_TRUE(f.errors.isEmpty());
        EXPECT_EQ(f.enables.last(), true);
    }
    {
        MakerFixture f;
        f.show.AddSlide(QStringLiteral("Text Slide"), 3, 0);
        // The seventh frame fails, so six are counted. The writer must still be closed once before
        // the partial file is removed.
        f.writer.failAtFrame = 7;
        EXPECT_EQ(mdlImageFile::ssCreateMovie(f.engine, f.writer, f.Job(1, true)), MovieOutcome::Failed);
        EXPECT_EQ(f.writer.frames, 6);
        EXPECT_EQ(f.writer.closeCount, 1);
        EXPECT_FALSE(QFile::exists(MovieFiles::WorkingFile(QStringLiteral("avi"))));
        ASSERT_EQ(f.errors.size(), 1);
        EXPECT_EQ(f.errors[0].procedure, QLatin1String("ssCreateMovie"));
        EXPECT_TRUE(f.errors[0].extra.startsWith(QLatin1String("errStep: ")));
        EXPECT_EQ(f.errors[0].description, QLatin1String("The disk is full."));
        // Creating is possible again after a failure too.
        EXPECT_EQ(f.enables.last(), true);
    }
    {
        MakerFixture f;
        // Here the failure comes before the first frame, and it must still give one report and
        // leave no file.
        f.writer.failCreate = true;
        EXPECT_EQ(mdlImageFile::ssCreateMovie(f.engine, f.writer, f.Job(2)), MovieOutcome::Failed);
        EXPECT_EQ(f.errors.size(), 1);
        EXPECT_FALSE(QFile::exists(MovieFiles::WorkingFile(QStringLiteral("mpg"))));
    }
}

TEST(MovieMaker, WithoutAnMpeg4EncoderOnlyTheEncoderListIsWritten)
{
    MakerFixture f;
    f.show.AddSlide(QStringLiteral("Text Slide"), 1, 0);
    f.writer.encoders.clear();
    // Removed first, so that finding the list afterwards proves this run wrote it.
    QFile::remove(MovieFiles::CodecListFile());
    EXPECT_EQ(mdlImageFile::ssCreateMovie(f.engine, f.writer, f.Job(2, true)), MovieOutcome::Failed);
    // The encoder is looked for before the writer is touched, so not even Create is called.
    EXPECT_TRUE(f.writer.calls.isEmpty());
    EXPECT_TRUE(QFile::exists(MovieFiles::CodecListFile()));
    EXPECT_FALSE(QFile::exists(MovieFiles::WorkingFile(QStringLiteral("avi"))));
    ASSERT_EQ(f.prompt.Requests().size(), 1);
    EXPECT_TRUE(f.prompt.Requests()[0].text.contains(QLatin1String("libavcodec")));
    EXPECT_EQ(f.enables, (QList<bool> {false, true}));
    QString chosen;
    // The order of the list does not decide: mpeg4 is chosen although libxvid stands before it.
    f.writer.encoders = {QStringLiteral("libxvid"), QStringLiteral("mpeg4")};
    EXPECT_TRUE(mdlImageFile::SelectMPEG4Codec(f.writer, chosen));
    EXPECT_EQ(chosen, QLatin1String("mpeg4"));
}

TEST(MovieMaker, AFadingInToneStartsNearSilenceAndIsFullAfterTwoSeconds)
{
    MakerFixture f;
    f.show.options[QStringLiteral("fadein")] = QStringLiteral("Yes");
    f.show.AddSlide(QStringLiteral("Text Slide"), 4, 0);
    // The tone is longer than the 4 s slide, so it cannot run out inside the stretches measured
    // below.
    Sine(f.files.Path(QStringLiteral("tone.wav")), 6000, 1000, 10000);
    f.show.AddMusic(f.files.Stored(QStringLiteral("tone.wav")), 6000);
    auto writer = cv::CreateFfmpegMovieWriter();
    EXPECT_EQ(mdlImageFile::ssCreateMovie(f.engine, *writer, f.Job(0)), MovieOutcome::Done);
    const QString path = MovieFiles::WorkingFile(QStringLiteral("mpg"));
    const auto probed = cv::testing::Probe(path);
    ASSERT_TRUE(probed.ok);
    EXPECT_EQ(probed.video.codec, QLatin1String("mpeg1video"));
    const double frame = 1001.0 / 30000.0;
    EXPECT_NEAR(probed.duration, 4.0, frame);
    const QByteArray sound = cv::testing::DecodeSound(path);
    // The loudness of the unfaded sine, about 7071. The first 100 ms must stay below a tenth of
    // it, and the stretch after the fade within a tenth either side.
    const double full = 10000 / std::sqrt(2.0);
    EXPECT_LT(Rms(sound, 0.0, 0.1), full * 0.1);
    EXPECT_GT(Rms(sound, 2.1, 3.5), full * 0.9);
    EXPECT_LT(Rms(sound, 2.1, 3.5), full * 1.1);
}

TEST(MovieMaker, MovieMessagesShowAroundTheClosingOnlyWhenAsked)
{
    for (const bool asked : {false, true}) {
        MakerFixture f;
        f.show.AddSlide(QStringLiteral("Text Slide"), 1, 0);
        // The command line is kept outside the fixture, so each round sets its own and the test
        // empties it at the end.
        MovieFiles::SetCommandLine(asked ? QStringList {QStringLiteral("corvanta"), QStringLiteral("/movieMessages")}
                                         : QStringList {QStringLiteral("corvanta")});
        int closesBefore = -1;
        // One answer for each of the three messages; the round that does not ask leaves them
        // unused.
        f.prompt.QueueAnswers({cv::PromptAnswer::Ok, cv::PromptAnswer::Ok, cv::PromptAnswer::Ok});
        EXPECT_EQ(mdlImageFile::ssCreateMovie(f.engine, f.writer, f.Job(0)), MovieOutcome::Done);
        closesBefore = f.writer.closeCount;
        EXPECT_EQ(closesBefore, 1);
        if (asked)
            EXPECT_EQ(f.prompt.Texts(), (QStringList {QStringLiteral("Movie Message 1"), QStringLiteral("Movie Message 2"),
                                            QStringLiteral("Movie Message 3")}));
        else
            EXPECT_TRUE(f.prompt.Requests().isEmpty());
    }
    MovieFiles::SetCommandLine({});
}
