/*
 * Surrounds a ShowEngine with doubles held in memory, so that a test can feed it rows and read
 * back what it shows, writes and follows. A test fills MemoryShow with slides and music, puts real
 * pictures and WAV files into the temporary folder of ShowFiles, and then runs the engine on the
 * fake clock or through RunMovie. The engine's output ends up in RecordingDisplay and
 * RecordingMovie, whose public fields the test inspects. EngineFixture owns these parts and
 * connects them.
 */
#pragma once

#include "AudioFile.h"
#include "FakeClock.h"
#include "ShowEngine.h"
#include "ShowSinks.h"
#include "SlideshowSource.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QHash>
#include <QStringList>

#include <map>
#include <vector>

// A slideshow held in memory: rows of cells by key.
class MemoryShow final : public SlideshowSource {
public:
    std::vector<QHash<QString, QString>> slides, music;
    QHash<QString, QString> options;
    qint16 transition = 1;
    qint32 transitionMs = 1500;
    qint16 duration = 5;

    int SlideCount() const override { return int(slides.size()); }
    QString SlideCell(int row, const QString& key) const override
    {
        // Rows count from 1 while the vector counts from 0. A row outside the show gives an empty
        // string, as does a key the row lacks.
        return row >= 1 && row <= SlideCount() ? slides[size_t(row - 1)].value(key) : QString();
    }
    int MusicCount() const override { return int(music.size()); }
    QString MusicCell(int row, const QString& key) const override
    {
        return row >= 1 && row <= MusicCount() ? music[size_t(row - 1)].value(key) : QString();
    }
    QString OptionValue(const QString& key) const override { return options.value(key); }
    qint16 DefaultTransition() const override { return transition; }
    qint32 DefaultTransitionMilliseconds() const override { return transitionMs; }
    qint16 DefaultTransitionRate() const override { return 0; }
    qint16 DefaultTransitionBounce() const override { return 0; }
    qint16 DefaultDuration() const override { return duration; }
    qint32 DefaultBackground() const override { return 0; }
    qint32 DefaultTitleColor() const override { return 0xFFFFFF; }

    void AddSlide(const QString& folderFilename, int seconds, int transitionNumber = -1, int transitionTime = 1500)
    {
        // Numbers are stored as text because SlideCell hands out strings.
        slides.push_back({{QStringLiteral("folderFilename"), folderFilename},
            {QStringLiteral("durationseconds"), QString::number(seconds)},
            {QStringLiteral("transition"), QString::number(transitionNumber)},
            {QStringLiteral("transitionTime"), QString::number(transitionTime)},
            {QStringLiteral("transitionRate"), QStringLiteral("0")}, {QStringLiteral("transitionBounce"), QStringLiteral("0")},
            {QStringLiteral("backgroundcolor"), QStringLiteral("-1")}, {QStringLiteral("displayTitle"), QStringLiteral("0")}});
    }
    void AddMusic(const QString& folderFilename, qint64 ms)
    {
        music.push_back({{QStringLiteral("folderFilename"), folderFilename},
            {QStringLiteral("durationmilliseconds"), QString::number(ms)}});
    }
};

// Records what the engine shows.
class RecordingDisplay final : public ShowDisplay {
public:
    QSize size{64, 48};
    QImage last;
    int pictures = 0;
    QStringList modes, times;
    std::vector<int> followedSlides, followedMusic;

    QSize DisplaySize() const override { return size; }
    void ShowPicture(const QImage& picture) override
    {
        last = picture;
        ++pictures;
    }
    void ClearPicture() override { last = QImage(); }
    void SetPromptVisible(bool) override { }
    void SetTimeText(const QString& text) override { times << text; }
    void PaintProgress(double) override { }
    void SetPlayMode(const QString& mode) override { modes << mode; }
    void ClearVisualisation() override { }
    void FollowSlide(int row) override { followedSlides.push_back(row); }
    void FollowMusic(int row) override { followedMusic.push_back(row); }
    void PaintMovieProgress(double) override { }
    void SetMovieTimes(const QString&, const QString&) override { }
    void SetMovieStatus(const QString&) override { }
    void SetFrames(const QString&) override { }
};

// A movie writer that keeps the sound track and counts frames (30 a second).
class RecordingMovie final : public ShowMovieSink {
public:
    std::vector<QImage> frames;
    int frameCount = 0;
    cv::SampleArray track;
    std::vector<qsizetype> bufferSizes;
    // Off by default to spare memory: a movie of 120 s would hold 3600 images.
    bool keepFrames = false;

    void WriteFrame(const QImage& frame) override
    {
        ++frameCount;
        if (keepFrames)
            frames.push_back(frame);
    }
    void WriteAudio(const cv::SampleArray& samples) override
    {
        track.append(samples);
        bufferSizes.push_back(samples.size());
    }
    // The track interleaves left and right, so half its size is the number of sample pairs: 88200
    // values are 44100 pairs or 1000 ms. Part milliseconds are cut off.
    qint64 AudioTimeMs() const override { return track.size() / 2 * 1000 / 44100; }
    qint64 VideoTimeMs() const override { return qint64(frameCount) * 1000 / 30; }
    // The left channel's value at a time of the movie clock: frame n stands
    // at round(n x 1000 / 30) ms, so clock and track keep together.
    int At(qint64 clockMs) const
    {
        const double trackMs = double(clockMs);
        // The pair number is made whole before it is doubled, which keeps the index even and so on
        // the left channel: 1000 ms gives pair 44100 and index 88200. Past the end the answer is
        // -99999, which no 16-bit sample can equal.
        const qsizetype i = qsizetype(trackMs * 44.1) * 2;
        return i < track.size() ? track[i] : -99999;
    }
};

// A project Files folder with one item folder.
struct ShowFiles {
    // Ends in a slash because Path and the constructor append the folder name directly.
    QString files = cv::testing::MakeTempDir(QStringLiteral("show")) + QStringLiteral("/");
    QString folder = QStringLiteral("FILES00000001");
    ShowFiles() { QDir().mkpath(files + folder + QStringLiteral("/Sounds")); }
    // The form kept in slide and music cells, with a backslash and relative to the Files folder;
    // Path gives the place of the same file on disk.
    QString Stored(const QString& name) const { return folder + QLatin1Char('\\') + name; }
    QString Path(const QString& name) const { return files + folder + QLatin1Char('/') + name; }
    void Picture(const QString& name, const QColor& colour, int w = 80, int h = 60) const
    {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(colour);
        image.save(Path(name));
    }
    // A 44100 Hz stereo WAV holding one value.
    void Tone(const QString& path, qint64 ms, qint16 value) const
    {
        cv::AudioFile out;
        out.SetFormatPCM(44100, 2);
        out.CreateFile(path);
        // 44.1 sample pairs a millisecond, in whole numbers: 1500 ms gives 66150.
        const qint64 frames = ms * 441 / 10;
        for (qint64 done = 0; done < frames; done += 44100) {
            // Blocks hold at most one second; 66150 pairs are written as 44100 and then 22050. A
            // length of 0 writes no block.
            const qint64 n = std::min<qint64>(44100, frames - done);
            out.WriteFile(cv::SampleArray(n * 2, value));
        }
        out.CloseFile();
    }
};

// The engine is declared last, so it is destroyed first, while the show, display and movie it was
// given still exist. Keep it below them.
struct EngineFixture {
    cv::FakeClock clock;
    MemoryShow show;
    RecordingDisplay display;
    RecordingMovie movie;
    ShowFiles files;
    ShowEngine engine;
    EngineFixture()
    {
        engine.ssFilesFolder = files.files;
        engine.SetDisplay(&display);
        engine.SetMovieSink(&movie);
        // A fixed seed keeps what the engine draws from it the same from run to run.
        engine.SetSeed(7);
        engine.ssInitializeSlideshowVars(show);
        engine.ssResetDisplay();
    }
    void RunMovie(int w, int h)
    {
        engine.ssPrepareMovie(w, h);
        // The loop has no body because the call itself makes the next frame and tells whether to
        // go on. Rows and options must be in place before RunMovie.
        while (engine.ssMovieFrame()) {
        }
    }
};
