// Slideshows of the published sample disc played with the real players of
// Qt Multimedia on the tests' sound server: songs, silences and narrations
// of their own tones, the sink recorded all the while, the pictures cross-
// fading as the player's default has them. The player's clock is the tests'
// fake one, moved on in step with real time, so that its timers (the slide
// timer, the music timer, the volume fades' and the pictures' fades' ticks)
// and the players' own ends meet as they would on the user's computer.
#include "PictureFade.h"
#include "PlaydeckPlayer.h"
#include "QtPlayControl.h"
#include "SlideshowView.h"
#include "SoundServer.h"
#include "ViewerControls.h"
#include "ViewerMedia.h"
#include "ViewerSoundPanel.h"
#include "ViewerWindowFixture.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QMediaDevices>

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

using cv::testing::WaitWithEvents;

// A real control that notes each start of play: when (on the test's real
// time) and what.
class CountedPlayControl final : public cv::PlayControl {
public:
    struct Start {
        qint64 atMs;
        QString file;
    };

    CountedPlayControl(std::unique_ptr<cv::PlayControl> inner, QElapsedTimer& time, QList<Start>& starts)
            : m_inner(std::move(inner)), m_time(time), m_starts(starts)
    {
        connect(m_inner.get(), &cv::PlayControl::MediaEvent, this, &cv::PlayControl::MediaEvent);
        connect(
            m_inner.get(), &cv::PlayControl::TrackingPositionChanged, this, &cv::PlayControl::TrackingPositionChanged);
        connect(m_inner.get(), &cv::PlayControl::PictureChanged, this, &cv::PlayControl::PictureChanged);
    }
    void SetSourceFile(const QString& path) override
    {
        m_inner->SetSourceFile(path);
        SetSourceName(path);
    }
    void Run() override
    {
        if (m_inner->State() != StateNoMedia && m_inner->State() != StateRunning)
            m_starts.append({m_time.elapsed(), QFileInfo(SourceFile()).fileName()});
        m_inner->Run();
    }
    void Pause() override { m_inner->Pause(); }
    void Stop() override { m_inner->Stop(); }
    void SetVolume(qint32 hundredthsDb) override
    {
        m_inner->SetVolume(hundredthsDb);
        StoreVolume(hundredthsDb);
    }
    qint32 State() const override { return m_inner->State(); }
    double CurrentPosition() const override { return m_inner->CurrentPosition(); }
    double Duration() const override { return m_inner->Duration(); }
    void SetTrackingPosition(qint32 position) override { m_inner->SetTrackingPosition(position); }
    void StepForward() override { m_inner->StepForward(); }
    void StepBackward() override { m_inner->StepBackward(); }
    QImage CurrentFrame() const override { return m_inner->CurrentFrame(); }

protected:
    void MoveTo(double seconds) override
    {
        const double length = m_inner->Duration();
        m_inner->SetTrackingPosition(length > 0 ? qint32(std::lround(seconds / length * 10000.0)) : 0);
    }

private:
    std::unique_ptr<cv::PlayControl> m_inner;
    QElapsedTimer& m_time;
    QList<Start>& m_starts;
};

// A slide: a picture of the disc's first folder (its narration of
// `narration` seconds, none at 0), or a text slide on `ground` (a Windows
// colour) when picture is empty.
struct Slide {
    QString picture;
    double seconds;
    double narration = 0;
    qint32 ground = 4210752;
};

// An entry of the show's music: a track of `length` seconds at `hertz`,
// written with `seconds` as the editor writes its length; a silence of
// `seconds` when length is 0.
struct Entry {
    double seconds;
    double length = 0;
    double hertz = 0;
};

struct Show {
    const char* name;
    bool fadeIn;
    bool crossFade;
    std::vector<Slide> slides;
    std::vector<Entry> music;
};

constexpr double kPictureFadeSeconds = kSlideshowFadeMs / 1000.0;

// What the show's rules make of it. A slide lasts its time, or its
// narration and four seconds more when that is longer; its narration starts
// once its picture has faded in (a second; the first slide has nothing to
// fade from and shows at once). The music timer
// ticks every second from the start; an entry of S seconds yields to the
// next on the max(1, ceil(S - 1))-th tick after it began, or when its track
// ends by itself before that; the list loops until the show ends.
struct Schedule {
    struct Part {
        int entry;
        double from, to;
    };
    double showEnd = 0;
    std::vector<Part> music; // in order, the last cut by the show's end
    std::vector<std::pair<double, double>> narrations;
};

Schedule ScheduleOf(const Show& show)
{
    Schedule s;
    double at = 0;
    for (const Slide& slide : show.slides) {
        double lasts = slide.seconds;
        if (slide.narration > 0) {
            const double faded = &slide == &show.slides.front() ? 0.0 : kPictureFadeSeconds;
            s.narrations.emplace_back(at + faded, at + faded + slide.narration);
            lasts = std::max(lasts, slide.narration + 4.0);
        }
        at += lasts;
    }
    s.showEnd = at;
    double from = 0;
    for (int i = 0; from < s.showEnd; ++i) {
        const int index = i % int(show.music.size());
        const Entry& e = show.music[size_t(index)];
        const int ticks = std::max(1, int(std::ceil(e.seconds - 1.0 - 1e-9)));
        double to = std::floor(from + 1e-9) + ticks;
        if (e.length > 0 && from + e.length < to)
            to = from + e.length;
        s.music.push_back({index, from, std::min(to, s.showEnd)});
        from = to;
    }
    return s;
}

// The recording of the sink as one channel, 44.1 kHz.
class Heard {
public:
    explicit Heard(const QString& raw)
    {
        QFile f(raw);
        if (!f.open(QIODevice::ReadOnly))
            return;
        const QByteArray bytes = f.readAll();
        const auto* s = reinterpret_cast<const qint16*>(bytes.constData());
        const qsizetype frames = bytes.size() / 4;
        m_samples.resize(size_t(frames));
        for (qsizetype i = 0; i < frames; ++i)
            m_samples[size_t(i)] = float((int(s[2 * i]) + int(s[2 * i + 1])) / 65536.0);
    }
    double Seconds() const { return double(m_samples.size()) / kRate; }
    // The amplitude (0 to 1 of full scale) of a sine at `hertz` between the
    // two times.
    double Level(double from, double to, double hertz) const
    {
        const qsizetype a = std::max<qsizetype>(0, qsizetype(from * kRate));
        const qsizetype b = std::min<qsizetype>(qsizetype(m_samples.size()), qsizetype(to * kRate));
        if (b - a < 1000)
            return -1;
        const double w = 2.0 * M_PI * hertz / kRate;
        const double c = 2.0 * std::cos(w);
        double s1 = 0, s2 = 0;
        for (qsizetype i = a; i < b; ++i) {
            const double s0 = m_samples[size_t(i)] + c * s1 - s2;
            s2 = s1;
            s1 = s0;
        }
        const double power = s1 * s1 + s2 * s2 - c * s1 * s2;
        return 2.0 * std::sqrt(std::max(0.0, power)) / double(b - a);
    }

private:
    static constexpr double kRate = 44100.0;
    std::vector<float> m_samples;
};

constexpr double kNarrationHertz = 1250.0;

class RealSlideshowSound : public SampleDiscTest {
protected:
    RealSlideshowSound() : SampleDiscTest(Splash::Ready)
    {
        cv::SetPlayControlFactory([this]() -> std::unique_ptr<cv::PlayControl> {
            std::unique_ptr<cv::PlayControl> inner = cv::QtPlayControl::Create();
            if (!inner)
                return nullptr;
            return std::make_unique<CountedPlayControl>(std::move(inner), time, starts);
        });
        // The item shown again after a show says nothing by itself.
        settings->write("Corvanta Presentation Viewer", "Preferences", "PlayNarrations", "0");
        // No menu page sound of its own to hear.
        QDirIterator it(disc.root, {"BackgroundMusic.*", "Welcome.*"}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            QFile::remove(it.next());
        cv::fs::ForgetListings();
        time.start();
    }

    // Runs the events and moves the fake clock on with the real one until
    // the condition holds; false after `limitMs`.
    bool RunInStep(const std::function<bool()>& until, qint64 limitMs)
    {
        QElapsedTimer t;
        t.start();
        qint64 last = 0;
        while (!until()) {
            if (t.elapsed() > limitMs)
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            const qint64 now = t.elapsed();
            if (now > last) {
                clock.Advance(now - last);
                last = now;
            }
        }
        return true;
    }
    void RunFor(qint64 ms)
    {
        RunInStep([] { return false; }, ms);
    }

    // Writes the show, its tracks and its narrations onto the disc; the
    // show's path.
    QString Write(const Show& show)
    {
        const QString first = disc.root + "Files/FILES00000001/";
        auto field = [](const char* name, const QString& value) -> QByteArray {
            return QByteArray("\t") + name + " &{" + value.toUtf8() + "}&\r\n";
        };
        auto yes = [](bool on) { return on ? QStringLiteral("Yes") : QStringLiteral("No"); };
        QByteArray text = "!~{Settings\r\n" + field("title", show.name) + field("defaultSlideDuration", "4")
            + field("autoplaysounds", "Yes") + field("fadein", yes(show.fadeIn))
            + field("fadebackground", yes(show.crossFade)) + "Settings}~!\r\n!~{Pictures\r\n";
        for (const QString& name : {QStringLiteral("wedding.jpg"), QStringLiteral("picnic.jpg")})
            QFile::remove(first + "Sounds/" + name + ".wav");
        for (const Slide& slide : show.slides) {
            const QString seconds = QString::number(slide.seconds);
            if (slide.picture.isEmpty()) {
                text += "!~{Text Slide\r\n" + field("duration", seconds) + "!~{Text Slide Data\r\n"
                    + field("text", "A text slide") + field("font", "Arial") + field("font size", "-1")
                    + field("font color", "16777215") + field("background color", QString::number(slide.ground))
                    + "Text Slide Data}~!\r\nText Slide}~!\r\n";
                continue;
            }
            text += "!~{Picture\r\n" + field("folderFilename", "FILES00000001\\" + slide.picture)
                + field("duration", seconds) + "Picture}~!\r\n";
            if (slide.narration > 0)
                EXPECT_TRUE(cv::testing::MakeTone(
                    first + "Sounds/" + slide.picture + ".wav", slide.narration, kNarrationHertz, 0.3));
        }
        text += "Pictures}~!\r\n!~{Music\r\n";
        for (size_t i = 0; i < show.music.size(); ++i) {
            const Entry& e = show.music[i];
            if (e.length <= 0) {
                text += "!~{Silence\r\n" + field("seconds", QString::number(e.seconds)) + "Silence}~!\r\n";
                continue;
            }
            const QString file = QStringLiteral("%1_song%2.wav").arg(show.name).arg(i);
            EXPECT_TRUE(cv::testing::MakeTone(first + file, e.length, e.hertz, 0.4));
            text += "!~{Music File\r\n" + field("folderFilename", "FILES00000001\\" + file)
                + field("seconds", QString::number(e.seconds)) + "Music File}~!\r\n";
        }
        text += "Music}~!\r\n";
        const QString path = first + show.name + ".kslid";
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        f.close();
        cv::fs::ForgetListings();
        return path;
    }

    QStringList SongsStarted(qsizetype from = 0) const
    {
        QStringList songs;
        for (qsizetype i = from; i < starts.size(); ++i)
            if (starts[i].file.contains("_song"))
                songs << starts[i].file;
        return songs;
    }
    static bool Silent(PlaydeckPlayer* player)
    {
        return !player || player->Control()->State() != cv::PlayControl::StateRunning;
    }
    bool MusicSilent() const
    {
        frmMusicControls* m = frmMusicControls::Instance();
        return m && Silent(m->leadPlayerSlideshow1) && Silent(m->leadPlayerSlideshow2);
    }

    QElapsedTimer time;
    QList<CountedPlayControl::Start> starts;
};

} // namespace

// Each show plays to its end: its songs start in their order, as often as
// its schedule says (no song skipped, none started twice), the show ends
// when its slides are over and all its sound with it; the sink hears each
// song, and nothing of them in a silence, where the schedule puts them.
TEST_F(RealSlideshowSound, EachShowPlaysItsSongsSilencesAndNarrationsAsItsScheduleSays)
{
    ASSERT_TRUE(disc.staged);
    ASSERT_FALSE(QMediaDevices::audioOutputs().isEmpty());
    const Show shows[] = {
        // A song shorter than the four-second cross-fade, between longer ones.
        {"short", true, true, {{"", 5.0}, {"", 5.0}, {"", 2.5}}, {{6, 5.5, 330}, {2, 1.6, 440}, {7, 6.6, 550}}},
        // Songs of one to ten seconds, cut without fades.
        {"several", false, false, {{"", 6.0}, {"", 6.0}, {"", 7.5}},
            {{3, 1.2, 330}, {3, 2.6, 440}, {10, 9.5, 550}, {5, 4.5, 660}}},
        // Narrations shorter and longer than their slides, over the music.
        {"narrated", false, false, {{"wedding.jpg", 6.0, 1.5}, {"picnic.jpg", 2.0, 2.5}, {"", 1.5}},
            {{8, 7.4, 330}, {4, 3.7, 440}}},
        // Silences between songs and at the start.
        {"silences", false, false, {{"", 5.0}, {"", 5.5}}, {{2, 0, 0}, {3, 2.7, 440}, {3, 0, 0}, {4, 3.6, 660}}},
    };
    frmPlaydeckProject* viewer = OpenViewer(QString(), QSize(900, 600));
    ASSERT_TRUE(viewer);
    ASSERT_FALSE(Playdeck::NoMultimedia);
    for (const Show& show : shows) {
        SCOPED_TRACE(show.name);
        const QString path = Write(show);
        const Schedule schedule = ScheduleOf(show);
        QStringList expected;
        for (const Schedule::Part& part : schedule.music)
            if (show.music[size_t(part.entry)].length > 0)
                expected << QStringLiteral("%1_song%2.wav").arg(show.name).arg(part.entry);
        // A busy machine can hold a track's end up past a tick of the
        // show's own: the whole play is tried again a bounded number of times.
        bool heardRight = false;
        QStringList songs;
        double ended = 0;
        for (int attempt = 0; attempt < cv::testing::kMeasureAttempts && !heardRight; ++attempt) {
            ASSERT_TRUE(RunInStep([&] { return MusicSilent(); }, 10000));
            cv::testing::SinkRecording recording;
            ASSERT_TRUE(recording.Started());
            const qint64 recorded = time.elapsed();
            const qsizetype before = starts.size();
            const qint64 launched = time.elapsed();
            SlideshowView::LaunchSlideshow(*viewer, path, QString());
            ASSERT_TRUE(viewer->SlideshowMode);
            ASSERT_TRUE(RunInStep([&] { return !viewer->SlideshowMode; }, qint64(schedule.showEnd * 1000) + 20000));
            ended = (time.elapsed() - launched) / 1000.0;
            // Over when its slides are: its sound fades out and stops.
            ASSERT_TRUE(RunInStep([&] { return MusicSilent(); }, 5000));
            RunFor(300);
            songs = SongsStarted(before);
            const Heard heard(recording.Stop());
            bool right = songs == expected && std::abs(ended - schedule.showEnd) < 0.6;
            if (!right)
                std::printf(
                    "%s attempt %d: %s ended at %.2f s\n", show.name, attempt, qPrintable(songs.join(' ')), ended);

            // Each song alone in its part, past its fade in and clear of its
            // ends (the output's latency and a busy machine's hold-ups), and
            // none in a silence; the narrations over them.
            const double offset = (launched - recorded) / 1000.0;
            for (const Schedule::Part& part : schedule.music) {
                const Entry& e = show.music[size_t(part.entry)];
                const bool fades = (part.entry == 0 ? show.fadeIn : show.crossFade) && e.length > 0;
                const double from = part.from + (fades ? 4.2 : 0.4), to = part.to - 0.4;
                if (to - from < 0.3)
                    continue;
                for (size_t other = 0; other < show.music.size(); ++other) {
                    const Entry& o = show.music[other];
                    if (o.length <= 0)
                        continue;
                    const double level = heard.Level(offset + from, offset + to, o.hertz);
                    const bool wanted = int(other) == part.entry;
                    const bool ok = wanted ? level > 0.2 : level < 0.02;
                    if (!ok)
                        std::printf("%s attempt %d: %.0f Hz at level %.3f in %.1f-%.1f s (entry %d)\n", show.name,
                            attempt, o.hertz, level, from, to, part.entry);
                    right = right && ok;
                }
            }
            for (const auto& [from, to] : schedule.narrations) {
                const double level = heard.Level(offset + from + 0.4, offset + to - 0.3, kNarrationHertz);
                if (level < 0.1)
                    std::printf(
                        "%s attempt %d: narration level %.3f at %.1f-%.1f s\n", show.name, attempt, level, from, to);
                right = right && level > 0.1;
            }
            heardRight = right;
        }
        EXPECT_EQ(songs, expected);
        EXPECT_NEAR(ended, schedule.showEnd, 0.6);
        EXPECT_TRUE(heardRight) << "the sink did not hear the show as its schedule says";
    }
}

// Next, Quit and Esc pressed at random moments while the music fades in
// or cross-fades each take effect at once: the next slide shows, or the
// show ends, no further song starts, and its sound is gone well before the
// fade would have been over.
TEST_F(RealSlideshowSound, NextQuitAndEscDuringFadesTakeEffectBeforeTheFadeWouldEnd)
{
    ASSERT_TRUE(disc.staged);
    const Show show {
        "fades", true, true, {{"", 3.0}, {"", 3.0}, {"", 3.0}, {"", 3.0}, {"", 3.0}}, {{6, 5.8, 330}, {6, 5.8, 440}}};
    const QString path = Write(show);
    frmPlaydeckProject* viewer = OpenViewer(QString(), QSize(900, 600));
    ASSERT_TRUE(viewer);
    SlideshowView& view = SlideshowView::Of(*viewer);
    const unsigned seed = std::random_device {}();
    std::printf("seed %u\n", seed);
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> during(0.3, 2.0);
    const struct {
        ShowPress press;
        double fadeStart; // the first song fades in from 0, the second cross-fades from 5
    } cases[] = {{ShowPress::Next, 0}, {ShowPress::Next, 5}, {ShowPress::Quit, 0}, {ShowPress::Quit, 5},
        {ShowPress::Esc, 0}, {ShowPress::Esc, 5}};
    for (const auto& c : cases) {
        const double moment = c.fadeStart + during(random);
        SCOPED_TRACE(::testing::Message() << "press " << int(c.press) << " at " << moment << " s");
        ASSERT_TRUE(RunInStep([&] { return !viewer->SlideshowMode && MusicSilent(); }, 10000));
        const qint64 launched = time.elapsed();
        SlideshowView::LaunchSlideshow(*viewer, path, QString());
        ASSERT_TRUE(viewer->SlideshowMode);
        RunFor(qint64(moment * 1000));
        const qsizetype before = starts.size();
        const int slide = view.Show().CurrentSlide;
        PressInShow(view, c.press);
        if (c.press == ShowPress::Next) {
            EXPECT_EQ(view.Show().CurrentSlide, slide + 1);
            EXPECT_TRUE(viewer->SlideshowMode);
            // The fade goes on as it would have: the song comes up whole.
            frmMusicControls* m = frmMusicControls::Instance();
            PlaydeckPlayer* playing = m->leadPlayerSlideshow1->IsRunning() && !m->leadPlayerSlideshow2->IsRunning()
                ? m->leadPlayerSlideshow1
                : m->leadPlayerSlideshow2;
            RunFor(qint64((c.fadeStart + 4.3 - moment) * 1000));
            EXPECT_EQ(playing->VolumePercent, 100);
            EXPECT_EQ(starts.size(), before);
            view.cmdQuitSlideshow->clicked();
            continue;
        }
        const double pressed = (time.elapsed() - launched) / 1000.0;
        EXPECT_FALSE(viewer->SlideshowMode);
        EXPECT_FALSE(viewer->Media().Sound().tmrSlideshowPlayNextMusic().Enabled());
        ASSERT_TRUE(RunInStep([&] { return MusicSilent(); }, 10000));
        const double silent = (time.elapsed() - launched) / 1000.0;
        EXPECT_LT(silent, c.fadeStart + 4.0) << "pressed at " << pressed;
        RunFor(1500);
        EXPECT_EQ(starts.size(), before);
    }
}

// The pictures' fades and the music's fades run side by side: while a slide
// fades in, the song fading in (or across) goes on rising. Next, Quit and
// Esc pressed at a random moment of a picture's fade act before that fade
// would have ended: next shows its slide at once, with the picture it
// interrupts whole, and times it from the key; quit and escape end the
// show on the picture whole, its sound gone within its half second's fade
// out. The songs start as the show's schedule says, none for a key.
TEST_F(RealSlideshowSound, PictureFadesRunBesideTheMusicsFadesAndKeysInThemActAtOnce)
{
    ASSERT_TRUE(disc.staged);
    const qint32 grounds[] = {0x0000C0, 0x00C000, 0xC00000, 0x00C0C0, 0xC000C0};
    Show show {"picturefades", true, true, {}, {{6, 5.8, 330}, {6, 5.8, 440}}};
    for (qint32 ground : grounds)
        show.slides.push_back({QString(), 3.0, 0, ground});
    const QString path = Write(show);
    frmPlaydeckProject* viewer = OpenViewer(QString(), QSize(900, 600));
    ASSERT_TRUE(viewer);
    ASSERT_TRUE(viewer->mnuFadePictures->isChecked()); // the player's default
    SlideshowView& view = SlideshowView::Of(*viewer);
    // The ground of the picture shown, and of each picture painted.
    const auto ground = [&view]() -> qint32 {
        const QImage& shown = view.ShownPicture();
        if (shown.isNull())
            return -1;
        const QRgb c = shown.pixel(1, 1);
        return qint32(qRed(c) | qGreen(c) << 8 | qBlue(c) << 16);
    };
    PaintLog<qint32> log(*view.pctPicture, ground);
    frmMusicControls* music = frmMusicControls::Instance();
    ASSERT_TRUE(music);
    const auto volumes = [music] {
        return std::pair {music->leadPlayerSlideshow1->VolumePercent, music->leadPlayerSlideshow2->VolumePercent};
    };

    const unsigned seed = std::random_device {}();
    std::printf("seed %u\n", seed);
    std::mt19937 random(seed);
    // Late enough in the fade that the song has risen by a few percent.
    std::uniform_real_distribution<double> into(0.3, 0.85);
    const struct {
        ShowPress press;
        int slide; // the slide fading in: the second from 3 s (the first song fades in), the third from 6 s
                   // (the second song fades across from 5 s)
        int songs; // started by the show's end
    } cases[] = {{ShowPress::Next, 2, 2}, {ShowPress::Next, 3, 2}, {ShowPress::Quit, 2, 1}, {ShowPress::Quit, 3, 2},
        {ShowPress::Esc, 2, 1}, {ShowPress::Esc, 3, 2}};
    for (const auto& c : cases) {
        bool pressedInFade = false;
        for (int attempt = 0; attempt < cv::testing::kMeasureAttempts && !pressedInFade; ++attempt) {
            const double moment = into(random);
            SCOPED_TRACE(::testing::Message()
                << "press " << int(c.press) << " " << moment << " s into slide " << c.slide << "'s fade");
            ASSERT_TRUE(RunInStep([&] { return !viewer->SlideshowMode && MusicSilent(); }, 10000));
            const qsizetype before = starts.size();
            const qint64 launched = time.elapsed();
            SlideshowView::LaunchSlideshow(*viewer, path, QString());
            ASSERT_TRUE(viewer->SlideshowMode);
            EXPECT_FALSE(view.PictureFading()); // the first slide shows at once
            ASSERT_TRUE(RunInStep(
                [&] { return view.Show().CurrentSlide == c.slide && view.PictureFading(); }, 3000 * c.slide + 5000));
            const qint64 fadeBegan = time.elapsed();
            const auto volumesThen = volumes();
            RunFor(qint64(moment * 1000));
            if (!view.PictureFading()) {
                // A machine too busy to come back within the fade: tried again.
                std::printf(
                    "the fade was over before %.2f s of it had passed\n", (time.elapsed() - fadeBegan) / 1000.0);
                view.cmdQuitSlideshow->clicked();
                continue;
            }
            pressedInFade = true;
            // The song's fade went on through the picture's.
            const auto volumesNow = volumes();
            EXPECT_GE(
                std::abs(volumesNow.first - volumesThen.first) + std::abs(volumesNow.second - volumesThen.second), 5)
                << volumesThen.first << "," << volumesThen.second << " -> " << volumesNow.first << ","
                << volumesNow.second;
            const qsizetype startsBefore = starts.size();
            const qint32 interrupted = grounds[c.slide - 1];
            PressInShow(view, c.press);
            const qint64 pressed = time.elapsed();
            EXPECT_LT(pressed - fadeBegan, kSlideshowFadeMs) << "the key took effect after the fade would have ended";
            EXPECT_EQ(starts.size(), startsBefore); // no song for a key
            ASSERT_FALSE(log.painted.isEmpty());
            EXPECT_EQ(log.painted.last(), interrupted); // the picture interrupted, whole
            if (c.press == ShowPress::Next) {
                EXPECT_EQ(view.Show().CurrentSlide, c.slide + 1);
                EXPECT_TRUE(viewer->SlideshowMode);
                EXPECT_TRUE(view.PictureFading()); // the next slide fades in from it
                // The next slide whole once its fade is over, and its three
                // seconds counted from the key.
                ASSERT_TRUE(RunInStep([&] { return !view.PictureFading(); }, 10000));
                EXPECT_EQ(ground(), grounds[c.slide]);
                ASSERT_TRUE(RunInStep([&] { return view.Show().CurrentSlide == c.slide + 2; }, 10000));
                EXPECT_NEAR((time.elapsed() - pressed) / 1000.0, 3.0, 0.3);
                view.cmdQuitSlideshow->clicked();
            } else {
                EXPECT_FALSE(viewer->SlideshowMode);
                EXPECT_FALSE(view.PictureFading());
                EXPECT_FALSE(view.Presenter().tmrSlideshow().Enabled());
                EXPECT_FALSE(viewer->Media().Sound().tmrSlideshowPlayNextMusic().Enabled());
                ASSERT_TRUE(RunInStep([&] { return MusicSilent(); }, 10000));
                EXPECT_LT((time.elapsed() - pressed) / 1000.0, 0.5 + 1.0) << "the sound outlasted its fade out";
            }
            const qsizetype ended = starts.size();
            RunFor(1500);
            EXPECT_EQ(starts.size(), ended); // nothing starts after the show
            EXPECT_EQ(SongsStarted(before).size(), c.songs) << SongsStarted(before).join(' ').toStdString();
            std::printf("press %d at %.2f s into slide %d's fade, %.2f s after the launch: %d frames painted\n",
                int(c.press), (pressed - fadeBegan) / 1000.0, c.slide, (pressed - launched) / 1000.0,
                view.FadeFrames());
        }
        EXPECT_TRUE(pressedInFade) << "no attempt pressed inside the fade";
    }
}
