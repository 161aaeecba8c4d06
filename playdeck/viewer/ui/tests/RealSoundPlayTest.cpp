// The published sample disc played with the real players of Qt Multimedia
// on the tests' sound server: what the player plays is heard at the sink's
// monitor with the length and level of its file.
#include "MovieView.h"
#include "PictureDisplay.h"
#include "PictureFade.h"
#include "PlaydeckPlayer.h"
#include "SoundServer.h"
#include "ViewerMedia.h"
#include "ViewerSoundPanel.h"
#include "ViewerWindowFixture.h"
#include "frmPlaydeckMovie.h"

#include <QAudioDevice>
#include <QDeadlineTimer>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QMediaDevices>
#include <QPainter>
#include <QPixmap>
#include <QProcess>

#include <gtest/gtest.h>

// Qt's FFmpeg backend leaves the options it opens a decoder with; FFmpeg's
// libraries keep no frame pointers, so only the slower unwinder gets the
// stack of such an allocation past av_malloc to the plugin that the shared
// suppressions name (this executable alone pays for it).
extern "C" const char* __asan_default_options()
{
    return "fast_unwind_on_malloc=0";
}

namespace {

using cv::testing::RunEventsFor;
using cv::testing::WaitWithEvents;

bool Running(PlaydeckPlayer* player)
{
    return player && player->Control()->State() == cv::PlayControl::StateRunning;
}

class RealSoundPlay : public SampleDiscTest {
protected:
    RealSoundPlay() : SampleDiscTest(Splash::Ready)
    {
        cv::SetPlayControlFactory(nullptr); // Qt Multimedia's own controls
        tones = cv::testing::MakeTempDir(QStringLiteral("tones"));
    }
    // The disc's file at `relative` replaced by a tone of that length.
    void ToneAt(const QString& path, double seconds, double hertz)
    {
        QFile::remove(path);
        ASSERT_TRUE(cv::testing::MakeTone(path, seconds, hertz, 0.5));
        cv::fs::ForgetListings();
    }
    // The menu page's folder on the disc.
    QString PageFolder() const
    {
        QDirIterator it(disc.root, {"FrontPg"}, QDir::Dirs, QDirIterator::Subdirectories);
        return it.hasNext() ? it.next() + "/" : QString();
    }
    // Plays what start() starts while the sink is recorded, until done()
    // holds; what was heard, against the file's own measure at the
    // control's volume; start() starts it again for another try.
    void ExpectHeard(const QString& file, const std::function<void()>& start, const std::function<bool()>& done,
        const std::function<qint32()>& volume)
    {
        const cv::testing::ToneMeasure played = cv::testing::MeasureTone(file);
        ASSERT_TRUE(played.ok) << played.report.toStdString();
        cv::testing::ToneMeasure heard;
        double gain = 1.0;
        for (int attempt = 0; attempt < cv::testing::kMeasureAttempts; ++attempt) {
            cv::testing::SinkRecording recording;
            ASSERT_TRUE(recording.Started());
            start();
            ASSERT_TRUE(WaitWithEvents(done)) << "it did not end";
            gain = cv::VolumeGain(volume());
            RunEventsFor(300);
            heard = cv::testing::MeasureTone(recording.Stop(), true);
            ASSERT_TRUE(heard.ok) << heard.report.toStdString();
            std::printf("%s: file %.3f s rms %.4f (x %.4f), heard %.3f s rms %.4f\n",
                qPrintable(QFileInfo(file).fileName()), played.seconds, played.rms, gain, heard.seconds, heard.rms);
            if (cv::testing::Within(heard, played.seconds, played.rms * gain))
                break;
        }
        EXPECT_NEAR(heard.seconds, played.seconds, played.seconds * 0.02) << heard.report.toStdString();
        EXPECT_NEAR(heard.rms, played.rms * gain, played.rms * gain * 0.02) << heard.report.toStdString();
    }

    QString tones;
};

TEST_F(RealSoundPlay, TheMenuPagesMusicIsHeard)
{
    ASSERT_TRUE(disc.staged);
    ASSERT_FALSE(QMediaDevices::audioOutputs().isEmpty());
    const QString page = PageFolder();
    ASSERT_FALSE(page.isEmpty());
    const QString music = page + "BackgroundMusic.wav";
    ToneAt(music, 2.5, 330);
    std::unique_ptr<frmPlaydeckFrontPage> frontPage;
    ExpectHeard(
        music,
        [&] {
            if (!frontPage)
                frontPage = menuSplash->Form_Load({"Playdeck"}, disc.prjFiles);
            else
                frontPage->Logic().StartBackgroundMusic(QString());
        },
        [&] {
            frmMusicControls* players = frmMusicControls::Instance();
            return frontPage && players && !Running(players->leadPlayBackground);
        },
        [] { return frmMusicControls::Instance()->leadPlayBackground->Control()->Volume(); });
    ASSERT_TRUE(frontPage);
    EXPECT_FALSE(Playdeck::NoMultimedia);
    EXPECT_TRUE(frontPage->Logic().BackgroundMusicStarted);
    menuPage = std::move(frontPage);
}

TEST_F(RealSoundPlay, APicturesNarrationIsHeard)
{
    ASSERT_TRUE(disc.staged);
    const QString narration = disc.root + disc.narration;
    ToneAt(narration, 1.5, 550);
    frmPlaydeckProject* viewer = OpenViewer(QString(), QSize(900, 600));
    ASSERT_TRUE(viewer);
    ASSERT_FALSE(Playdeck::NoMultimedia);
    frmMusicControls* players = frmMusicControls::Instance();
    ASSERT_TRUE(players);
    int row = 0;
    for (int r = 1; r <= viewer->Grid().RowCount(); ++r) {
        if (viewer->Grid().Row(r).filename == "picnic.jpg")
            row = r;
    }
    ASSERT_GT(row, 0);
    bool shown = false;
    ExpectHeard(
        narration,
        [&] {
            if (!shown) {
                shown = true;
                viewer->Grid().SetCurrentRow(row);
                viewer->ShowItem(row);
                // The narration starts once the picture has faded in.
                if (viewer->Picture().Fading())
                    clock.Advance(kBrowsingFadeMs);
            } else {
                players->leadNarration->Control()->Run(); // once more from the start
            }
        },
        [&] { return !Running(players->leadNarration); },
        [&] { return players->leadNarration->Control()->Volume(); });
    EXPECT_TRUE(players->leadNarration->Control()->SourceFile().endsWith("picnic.jpg.wav"));
}

TEST_F(RealSoundPlay, AMoviesSoundIsHeard)
{
    ASSERT_TRUE(disc.staged);
    // The sample's movie with a sound track of its own.
    const QString movie = disc.root + disc.movie;
    const QString track = tones + "/track.wav";
    ASSERT_TRUE(cv::testing::MakeTone(track, 2.0, 440.0, 0.5));
    QFile::remove(movie);
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", {"-v", "error", "-y", "-f", "lavfi", "-i", "testsrc=size=160x120:rate=25:duration=2", "-i",
                               track, "-c:v", "mpeg1video", "-c:a", "mp2", "-b:a", "256k", "-f", "mpeg", movie});
    ASSERT_TRUE(ffmpeg.waitForFinished(120000));
    ASSERT_EQ(ffmpeg.exitCode(), 0) << ffmpeg.readAllStandardError().toStdString();
    cv::fs::ForgetListings();
    frmPlaydeckProject* viewer = OpenViewer(QString(), QSize(900, 600));
    ASSERT_TRUE(viewer);
    ViewerMedia& media = viewer->Media();
    frmPlaydeckMovie* window = nullptr;
    ExpectHeard(
        track,
        [&] {
            ASSERT_TRUE(media.LaunchMovie(movie));
            window = media.MovieWindow();
        },
        [&] { return window && window->LeadSlideshowMovie()->State() != cv::PlayControl::StateRunning; },
        [&] { return window->LeadSlideshowMovie()->Volume(); });
    ASSERT_TRUE(window);
    Grab(*window, "real-sound-movie");
}

// A movie of wide samples in 4:2:2 plays in the viewer's movie window at
// its display shape (720 x 576 samples shown 16:9), its colours those
// ffmpeg decodes.
TEST_F(RealSoundPlay, AMovieOfWideSamplesShowsAtItsDisplayShape)
{
    ASSERT_TRUE(disc.staged);
    const QString movie = disc.root + disc.movie;
    QFile::remove(movie);
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", {"-v", "error", "-y", "-f", "lavfi", "-i", "testsrc2=size=720x576:rate=25:duration=0.04",
                               "-vf", "loop=loop=74:size=1:start=0,setsar=64/45", "-c:v", "mpeg2video", "-pix_fmt",
                               "yuv422p", "-q:v", "2", "-colorspace", "smpte170m", "-color_range", "tv", "-f", "mpeg",
                               movie});
    ASSERT_TRUE(ffmpeg.waitForFinished(120000));
    ASSERT_EQ(ffmpeg.exitCode(), 0) << ffmpeg.readAllStandardError().toStdString();
    cv::fs::ForgetListings();
    frmPlaydeckProject* viewer = OpenViewer(QString(), QSize(1000, 700));
    ASSERT_TRUE(viewer);
    ViewerMedia& media = viewer->Media();
    ASSERT_TRUE(media.LaunchMovie(movie));
    frmPlaydeckMovie* window = media.MovieWindow();
    ASSERT_TRUE(window);
    cv::PlayControl* control = window->LeadSlideshowMovie();
    ASSERT_TRUE(WaitWithEvents([&] { return !control->CurrentFrame().isNull(); }));
    RunEventsFor(500);
    control->Pause();
    RunEventsFor(200);
    EXPECT_EQ(control->CurrentFrame().size(), QSize(1024, 576));
    auto* view = window->findChild<MovieView*>();
    ASSERT_TRUE(view);
    const QRect picture = view->PictureRect();
    EXPECT_NEAR(double(picture.width()) / picture.height(), 16.0 / 9.0, 0.02);

    // The viewer with its movie window over it, as the user sees them.
    QPixmap seen = viewer->grab();
    {
        QPainter p(&seen);
        p.drawPixmap(window->geometry().topLeft() - viewer->geometry().topLeft(), window->grab());
    }
    const QString folder = qEnvironmentVariableIsSet("CV_GRAB_DIR") ? qEnvironmentVariable("CV_GRAB_DIR")
                                                                    : cv::testing::MakeTempDir("grab");
    seen.save(folder + "/real-video-wide-samples-in-viewer.png");
}

} // namespace
