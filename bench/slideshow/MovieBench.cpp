// A slideshow of 60 picture slides with music made into an NTSC DVD movie:
// frames a second and the ratio to real time on 2 and on 8 cores (the
// process's CPU affinity set as taskset sets it), and the movie writer's
// encoding time against the ffmpeg program encoding the same frames (dumped
// raw, with the mixed sound as a WAV) with -target ntsc-dvd.
//   bench_slideshow_movie [slides] [seconds a slide]
#include "EngineFixture.h"
#include "MovieMaker.h"
#include "MovieWriter.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <sched.h>

#include <cstdio>

namespace cv::testing {
void PrepareTestHome(QTemporaryDir& dir);
}

namespace {

// Times the real writer's calls and, when asked, keeps the frames and the
// sound it is given.
class TimedWriter final : public cv::MovieWriter {
public:
    // Either pointer may be null, which turns that capture off. Neither is owned, so the file and
    // the array must outlive the writer.
    explicit TimedWriter(QFile* frames, cv::SampleArray* sound)
        : m_real(cv::CreateFfmpegMovieWriter())
        , m_frames(frames)
        , m_sound(sound)
    {
    }
    // Summed over Create, WriteFrame, WriteAudio and Close of the real writer. What the movie
    // maker does between those calls is not in it.
    qint64 encodeNs = 0;
    QStringList VideoEncoders() const override { return m_real->VideoEncoders(); }
    bool Create(const QString& path, const cv::MovieFormat& f) override { return Timed([&] { return m_real->Create(path, f); }); }
    bool WriteFrame(const QImage& frame) override
    {
        // Done outside Timed, so converting and dumping never count as encoding. On a
        // little-endian machine an RGB32 pixel lies in memory as blue, green, red, filler, which
        // is the bgra that ffmpeg is told to read. Rows follow each other without header or
        // padding: a 720 x 480 frame is 720 * 480 * 4 = 1,382,400 bytes.
        if (m_frames) {
            const QImage rgb = frame.convertToFormat(QImage::Format_RGB32);
            for (int y = 0; y < rgb.height(); ++y)
                m_frames->write(reinterpret_cast<const char*>(rgb.constScanLine(y)), rgb.width() * 4);
        }
        return Timed([&] { return m_real->WriteFrame(frame); });
    }
    bool WriteAudio(const cv::SampleArray& s) override
    {
        if (m_sound)
            m_sound->append(s);
        return Timed([&] { return m_real->WriteAudio(s); });
    }
    qint64 AudioTimeMs() const override { return m_real->AudioTimeMs(); }
    qint64 VideoTimeMs() const override { return m_real->VideoTimeMs(); }
    bool Close() override { return Timed([&] { return m_real->Close(); }); }
    QString VideoEncoderName() const override { return m_real->VideoEncoderName(); }
    QString AudioEncoderName() const override { return m_real->AudioEncoderName(); }
    QString LastError() const override { return m_real->LastError(); }

private:
    // Adds the call's time whether it succeeds or fails, and passes its result on unchanged so the
    // movie maker sees what the real writer answered.
    template<class F> bool Timed(F f)
    {
        QElapsedTimer t;
        t.start();
        const bool ok = f();
        encodeNs += t.nsecsElapsed();
        return ok;
    }
    std::unique_ptr<cv::MovieWriter> m_real;
    QFile* m_frames;
    cv::SampleArray* m_sound;
};

// Allows CPUs 0 to cores - 1. Pid 0 means the calling thread; threads and processes it starts
// later inherit the mask.
bool UseCores(int cores)
{
    cpu_set_t set;
    CPU_ZERO(&set);
    for (int i = 0; i < cores; ++i)
        CPU_SET(i, &set);
    return sched_setaffinity(0, sizeof(set), &set) == 0;
}

// Both times are in seconds: the whole call on the clock, and the part of it spent inside the real
// writer.
struct Run {
    double seconds = 0, encodeSeconds = 0;
    qint64 frames = 0;
};

// A new writer for each movie, so encodeNs starts from zero. A failed movie is reported on stderr,
// and its figures are returned all the same.
Run MakeMovie(EngineFixture& f, QFile* frames, cv::SampleArray* sound)
{
    TimedWriter writer(frames, sound);
    MovieJob job;
    job.format = 2;
    job.ntsc = true;
    QElapsedTimer t;
    t.start();
    const MovieOutcome outcome = mdlImageFile::ssCreateMovie(f.engine, writer, job);
    Run r;
    r.seconds = double(t.nsecsElapsed()) / 1e9;
    r.encodeSeconds = double(writer.encodeNs) / 1e9;
    r.frames = f.engine.ssFrameCount;
    if (outcome != MovieOutcome::Done)
        std::fprintf(stderr, "the movie failed: %s\n", qPrintable(writer.LastError()));
    return r;
}

} // namespace

int main(int argc, char** argv)
{
    // Must come before the application object, which picks its platform plugin when it is
    // constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir home;
    cv::testing::PrepareTestHome(home);
    // atoi gives 0 for text that is no number, and max lifts that to 1.
    const int slides = argc > 1 ? std::max(1, atoi(argv[1])) : 60;
    const int seconds = argc > 2 ? std::max(1, atoi(argv[2])) : 1;

    EngineFixture f;
    for (int i = 0; i < slides; ++i) {
        const QString name = QStringLiteral("p%1.jpg").arg(i);
        QImage picture(1600, 1200, QImage::Format_RGB32);
        // The slide number shifts each channel, so neighbouring slides differ: pixel (0, 0) is (0,
        // 0, 0) on slide 0 and (40, 17, 1) on slide 1.
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                picture.setPixel(x, y, qRgb((x + i * 40) & 0xFF, (y + i * 17) & 0xFF, ((x ^ y) + i) & 0xFF));
        picture.save(f.files.Path(name), "JPG", 90);
        // The third argument runs from 1 to 50 and starts again: slide 49 gets 50, slide 50 gets
        // 1.
        f.show.AddSlide(f.files.Stored(name), seconds, 1 + i % 50, 500);
    }
    // Widened before multiplying, so a long show does not overflow int. The defaults give 60 * 1 *
    // 1000 = 60,000 ms, and the music is asked for one second longer.
    const qint64 runMs = qint64(slides) * seconds * 1000;
    f.files.Tone(f.files.Path(QStringLiteral("song.wav")), runMs + 1000, 4000);
    f.show.AddMusic(f.files.Stored(QStringLiteral("song.wav")), runMs + 1000);
    const double showSeconds = double(runMs) / 1000.0;

    std::printf("NTSC DVD movie of %d slides, %.0f s of show (load: see uptime)\n", slides, showSeconds);
    const QString dumpFrames = home.path() + QStringLiteral("/frames.raw");
    QFile frames(dumpFrames);
    cv::SampleArray sound;
    Run encodeOnly {};
    for (int cores : {2, 8}) {
        if (!UseCores(cores)) {
            std::printf("%d cores: affinity refused\n", cores);
            continue;
        }
        // Only one run may dump: sound is appended to, so a second run would double it.
        const bool dump = cores == 2;
        if (dump && !frames.open(QIODevice::WriteOnly))
            return 1;
        const Run r = MakeMovie(f, dump ? &frames : nullptr, dump ? &sound : nullptr);
        // Flushes the last buffered rows; ffmpeg reads this file by its path later.
        if (dump)
            frames.close();
        // The dump's own writing is not the movie's: leave it out of the 2-core figure.
        std::printf("%d cores: %lld frames in %.2f s = %.1f frames/s, %.2f x real time (writer %.2f s)%s\n", cores,
            static_cast<long long>(r.frames), r.seconds, double(r.frames) / r.seconds, showSeconds / r.seconds,
            r.encodeSeconds, dump ? " [frames dumped meanwhile]" : "");
        if (cores == 2)
            encodeOnly = r;
    }

    // ffmpeg on the same frames and sound, on the same 2 cores.
    cv::AudioFile wav;
    wav.SetFormatPCM(44100, 2);
    const QString wavPath = home.path() + QStringLiteral("/mixed.wav");
    wav.CreateFile(wavPath);
    wav.WriteFile(sound);
    wav.CloseFile();
    const QString out = home.path() + QStringLiteral("/ffmpeg.mpg");
    QProcess ffmpeg;
    QElapsedTimer t;
    t.start();
    // taskset sets the cores anew, as the child would otherwise inherit the mask left by the
    // 8-core run. Raw video carries no header, so pixel format, size and rate have to stand before
    // its -i. The mp2 options replace the AC-3 sound that the DVD target would choose.
    ffmpeg.start(QStringLiteral("taskset"),
        {QStringLiteral("-c"), QStringLiteral("0-1"), QStringLiteral("ffmpeg"), QStringLiteral("-v"),
            QStringLiteral("error"), QStringLiteral("-y"), QStringLiteral("-f"), QStringLiteral("rawvideo"),
            QStringLiteral("-pix_fmt"), QStringLiteral("bgra"), QStringLiteral("-s"), QStringLiteral("720x480"),
            QStringLiteral("-r"), QStringLiteral("30000/1001"), QStringLiteral("-i"), dumpFrames, QStringLiteral("-i"),
            wavPath, QStringLiteral("-target"), QStringLiteral("ntsc-dvd"), QStringLiteral("-c:a"), QStringLiteral("mp2"),
            QStringLiteral("-b:a"), QStringLiteral("224k"), QStringLiteral("-b:v"), QStringLiteral("6000k"), out});
    // No time limit; the default of 30 seconds could end the wait before a long encode is done.
    ffmpeg.waitForFinished(-1);
    const double ffSeconds = double(t.nsecsElapsed()) / 1e9;
    // The time includes starting taskset and ffmpeg and reading the dump. The exit code is printed
    // because the figures mean something only when it is 0.
    std::printf("ffmpeg -target ntsc-dvd on the dumped frames (2 cores): %.2f s = %.1f frames/s (exit %d)\n", ffSeconds,
        double(encodeOnly.frames) / ffSeconds, ffmpeg.exitCode());
    // Below 1 the movie writer is the faster: 6 s against 8 s prints 0.75.
    std::printf("movie writer's encoding / ffmpeg's: %.2f\n", encodeOnly.encodeSeconds / ffSeconds);
    QFile::remove(dumpFrames);
    return 0;
}
