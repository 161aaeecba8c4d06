/*
 * Plays a slide show with transitions, music and narration, live on a display or frame by frame
 * into a movie. After ssInitializeSlideshowVars has bound a source, ssStartSlideshow starts a
 * timer, or ssPrepareMovie sets up a run in which the caller repeats ssMovieFrame until it returns
 * false. Both ways lead through ssMainTimer, which compares Now() with the absolute end times of
 * transition, slide, song and show. Pictures are prepared one slide ahead, so the load step must
 * follow each slide change exactly once per picture size.
 */
#include "ShowEngine.h"

#include "AudioTransform.h"
#include "Clock.h"
#include "ErrorReport.h"
#include "FileSystem.h"
#include "MessagePump.h"
#include "MovieWriter.h"
#include "Module3.h"
#include "SlideDrawings.h"
#include "SlideshowDocument.h"
#include "SlideshowNumbers.h"
#include "SlideshowSource.h"
#include "mdlAudio.h"
#include "mdlCommonToPlaydeck.h"
#include "mdlFileFormat.h"
#include "mdlImageFile.h"
#include "mdlKNVL.h"
#include "mdlKNVLFonts.h"
#include "menu/canvas/mdlImageFile.h"

#include <QDateTime>
#include <QFile>
#include <QLocale>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kTickMs = 10;
constexpr int kLeadMs = 4000; // cross-fade and fade-out lead
// About 2.8 hours: added to the current time once the last song is over, so that the music check
// stays quiet for that long.
constexpr qint64 kMusicOverMs = 10000000;
constexpr int kRate = 44100;
constexpr int kChannels = 2;
// 44100 / 10 = 4410 frames, the unit in which movie sound is read, mixed and written.
constexpr int kBufferFrames = kRate / 10; // 100 ms
constexpr int kLargestSide = 16383;

// An error inside one step of the tick: it ends that step, reported with its number.
struct StepFailed {
    int step;
    QString what;
};

bool IsYes(const QString& v)
{
    return v == QLatin1String("Yes");
}

// "True" in any letter case or a whole number other than 0 counts as true; "0", an empty text and
// other words count as false.
bool CountsAsTrue(const QString& v)
{
    const QString t = v.trimmed();
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    const auto n = slideshow::ToWholeNumber(t, -2147483647LL, 2147483647LL);
    return n && *n != 0;
}

} // namespace

ShowEngine::ShowEngine()
    : m_display(&m_standInDisplay), m_output(&m_standInOutput), m_faceLabels(&m_standInReader),
      m_musicFile(std::make_unique<cv::AudioFile>()), m_otherMusicFile(std::make_unique<cv::AudioFile>()),
      m_random(quint32(QDateTime::currentMSecsSinceEpoch()))
{
    // Both song files and the narration deliver the same rate and channel count, since the mixing
    // steps combine two blocks only when their sample counts are equal.
    for (cv::AudioFile* f : {m_musicFile.get(), m_otherMusicFile.get(), &m_narrationFile})
        f->SetDeliveryFormat(kRate, kChannels);
    // 4410 frames times 2 channels gives 8820 zero samples, written to the movie when neither song
    // nor narration has sound.
    ssSilenceBuffer = cv::SampleArray(kBufferFrames * kChannels, 0);
}

ShowEngine::~ShowEngine() = default;

// --- Binding -------------------------------------------------------------------

void ShowEngine::ssInitializeSlideshowVars(const SlideshowSource& source)
{
    // The engine keeps a plain pointer and does not own the source, which has to stay alive until
    // ssRelease or the next binding.
    m_source = &source;
    if (ssFilesFolder.isEmpty())
        ssFilesFolder = SlideshowDocument::FilesFolder();
    // The timer is created once and kept, so binding another source does not add a second tick. It
    // is not started here.
    if (!m_tick) {
        m_tick = cv::CurrentClock().CreateTimer();
        m_tick->OnTick([this] { ssMainTimer(); });
    }
    m_display->PaintProgress(0);
    ssRunLength = 0;
}

void ShowEngine::ssRelease()
{
    // The tick is switched off before the source is dropped, so that no timer step runs on a
    // half-released show.
    if (m_tick)
        m_tick->SetEnabled(false);
    ssEndTestRunPlay();
    m_source = nullptr;
}

void ShowEngine::SetDisplay(ShowDisplay* display)
{
    m_display = display ? display : &m_standInDisplay;
}

void ShowEngine::SetAudioOutput(ShowAudioOutput* output)
{
    // The old output loses its callback first; otherwise it could go on drawing blocks from the
    // song file that now feeds the new one.
    if (m_output)
        m_output->bufferWanted = nullptr;
    m_output = output ? output : &m_standInOutput;
    m_output->bufferWanted = [this] { ssFeedTestRunBuffer(); };
}

void ShowEngine::SetMovieSink(ShowMovieSink* sink)
{
    m_movie = sink;
}

void ShowEngine::SetFaceLabelReader(const FaceLabelReader* reader)
{
    m_faceLabels = reader ? reader : &m_standInReader;
}

void ShowEngine::ssResetDisplay()
{
    // Without a timer neither a binding nor a start has taken place yet, and there is nothing to
    // reset.
    if (!m_tick)
        return;
    m_tick->SetEnabled(false);
    m_tick->SetInterval(kTickMs);
    m_display->ClearPicture();
    m_display->SetPromptVisible(true);
    ssLoadSettings();
}

void ShowEngine::ssLoadSettings()
{
    if (!m_source)
        return;
    // In seconds; a source without a positive default gets 5.
    ssDefaultDuration = m_source->DefaultDuration() > 0 ? m_source->DefaultDuration() : 5;
    ssDefaultBackColor = m_source->DefaultBackground();
    ssDefaultTransition = m_source->DefaultTransition();
    ssRandom = IsYes(m_source->OptionValue(QStringLiteral("random")));
    ssAutoPlaySounds = IsYes(m_source->OptionValue(QStringLiteral("autoplaysounds")));
    ssFadeBackground = IsYes(m_source->OptionValue(QStringLiteral("fadebackground")));
    ssFadeIn = IsYes(m_source->OptionValue(QStringLiteral("fadein")));
    ssFadeOut = IsYes(m_source->OptionValue(QStringLiteral("fadeout")));
    ssDisplayTitles = IsYes(m_source->OptionValue(QStringLiteral("displayTitles")));
    ssTitleColor = m_source->DefaultTitleColor();
    // Whole seconds per slide; the music does not enter the run length.
    ssRunLength = 0;
    for (int row = 1; row <= m_source->SlideCount(); ++row) {
        // Zero, negative and unreadable durations take the default. With a default of 5, cells of
        // 3, empty and 7 give 3 + 5 + 7 = 15 seconds, a run length of 15000. ssGoToNextPicture
        // applies the same rule, so that the slides add up to this length.
        const qint64 d = slideshow::ToInt32(SlideCell(row, "durationseconds")).value_or(0);
        ssRunLength += (d > 0 ? d : ssDefaultDuration) * 1000;
    }
    // The sum is 64 bits wide but the time text takes 32, hence the upper limit before the cast.
    m_display->SetTimeText(mdlAudio::MillisecondsToTimeText(qint32(std::min<qint64>(ssRunLength, INT32_MAX)), false));
}

// --- Helpers -------------------------------------------------------------------

qint64 ShowEngine::Now() const
{
    // A movie runs on its own clock, which moves by one frame per step. Slow drawing or encoding
    // therefore does not shorten slides or transitions in the result.
    return ssMovieMode ? ssMovieClock : cv::CurrentClock().MonotonicMs();
}

QString ShowEngine::SlideCell(int row, const char* key) const
{
    return m_source ? m_source->SlideCell(row, QString::fromLatin1(key)) : QString();
}

QString ShowEngine::MusicCell(int row, const char* key) const
{
    return m_source ? m_source->MusicCell(row, QString::fromLatin1(key)) : QString();
}

qint64 ShowEngine::CellNumber(const QString& text) const
{
    // A cell that is no number counts as 0.
    return slideshow::ToInt32(text).value_or(0);
}

QImage ShowEngine::Black(int width, int height) const
{
    // Sides below 1 are raised to 1, because a QImage with an empty side is a null image that
    // cannot be filled.
    QImage black(std::max(1, width), std::max(1, height), QImage::Format_RGB32);
    black.fill(Qt::black);
    return black;
}

void ShowEngine::ShowFrame(const QImage& frame)
{
    m_display->ShowPicture(frame);
}

void ShowEngine::WriteMovieFrame(const QImage& frame)
{
    if (m_movie)
        m_movie->WriteFrame(frame);
    // Counts frames even when no sink is set; ssMainTimer shows this number as movie progress.
    ++ssFrameCount;
}

void ShowEngine::ssWriteTrace(const QString& text) const
{
    // A developer's aid: only while the variable is set.
    if (qEnvironmentVariableIsEmpty("CORVANTA_SLIDESHOW_TRACE"))
        return;
    QFile file(Module3::GetDataFolder(1) + QStringLiteral("slideshow-trace.txt"));
    if (file.open(QIODevice::Append | QIODevice::Text))
        file.write((text + QLatin1Char('\n')).toUtf8());
}

// --- Start, pause, end -------------------------------------------------------------

void ShowEngine::ssStartSlideshow()
{
    // A start during a pause resumes the show where it stood instead of rewinding to the first
    // slide.
    const bool wasPaused = ssPaused;
    ssMovieMode = false;
    if (wasPaused) {
        ssTogglePause();
        return;
    }
    // Must come before the slide order and the show's end time are set up, which use ssRandom and
    // ssRunLength from here.
    ssLoadSettings();
    ssMusicPlaying = ssSilencePlaying = false;
    ssCurrentRow = ssSlideIndex = ssMusicIndex = 0;
    ssSlideCount = m_source ? m_source->SlideCount() : 0;
    m_display->SetPromptVisible(false);
    m_display->SetTimeText(QStringLiteral("0:00"));
    ssInTransition = false;
    ssNarrationFile.clear();
    ssNextNarrationFile.clear();
    ssBuildSlideOrder(ssSlideOrder, ssSlideCount, ssRandom);
    m_display->SetPlayMode(QStringLiteral("play"));
    const QSize size = m_display->DisplaySize();
    ssDisplayWidth = std::clamp(size.width(), 1, kLargestSide);
    ssDisplayHeight = std::clamp(size.height(), 1, kLargestSide);
    // At exactly 180 by 135 the pictures are taken from their thumbnails where these exist.
    ssSmallDisplay = ssDisplayWidth == 180 && ssDisplayHeight == 135;
    ssFrameImage = Black(ssDisplayWidth, ssDisplayHeight);
    ssNextImage = Black(ssDisplayWidth, ssDisplayHeight);
    // With ssSlideIndex still 0 this loads the first slide as next and moves the black image into
    // current, so the first transition starts from black.
    ssLoadNextPicIntoImage2(false);
    // Read after the first picture is loaded, so that the loading time is not taken from the show.
    ssStartTime = cv::CurrentClock().MonotonicMs();
    ssTimeShownAt = ssLastProgressPaint = ssStartTime;
    m_display->PaintProgress(0);
    // Both times are already due, so the first tick brings up the first slide and starts the first
    // song.
    ssSlideEndTime = ssMusicNextTime = ssStartTime;
    ssShowEndTime = ssStartTime + ssRunLength;
    if (!m_tick) {
        m_tick = cv::CurrentClock().CreateTimer();
        m_tick->OnTick([this] { ssMainTimer(); });
    }
    m_tick->Start(kTickMs);
}

void ShowEngine::ssTogglePause()
{
    const qint64 now = cv::CurrentClock().MonotonicMs();
    if (!ssPaused) {
        ssPauseStartedAt = now;
        m_display->SetPlayMode(QStringLiteral("pause"));
        // The device stops but the song file stays open, so that resuming continues with the same
        // file.
        if (ssMusicPlaying) {
            m_display->ClearVisualisation();
            m_output->StopDevice();
        }
        ssPaused = true;
        return;
    }
    m_display->SetPlayMode(QStringLiteral("play"));
    // Every deadline moves by the length of the pause. Paused at 5000 and resumed at 8000, a slide
    // due to end at 6000 now ends at 9000 and keeps its remaining 1000 ms. A new absolute time
    // used by the tick has to join this list, or it would run out during a pause.
    const qint64 d = now - ssPauseStartedAt;
    for (qint64* t : {&ssStartTime, &ssShowEndTime, &ssSlideEndTime, &ssTransitionStart, &ssTransitionEnd,
             &ssMusicNextTime, &ssTimeShownAt})
        *t += d;
    if (ssMusicPlaying)
        m_output->StartDevice();
    ssPaused = false;
}

void ShowEngine::ssEndSlideshow()
{
    ssEndTestRunPlay();
    if (m_tick)
        m_tick->SetEnabled(false);
    m_display->SetPromptVisible(true);
    // Brings back the planned run length, which narrations may have stretched in ssShowEndTime,
    // and replaces the elapsed time on the display with it.
    ssLoadSettings();
    m_display->ClearPicture();
    m_display->SetPlayMode(QStringLiteral("stop"));
    m_display->PaintProgress(0);
    if (ssMovieMode)
        m_display->PaintMovieProgress(0);
    ssPaused = false;
    ssMusicPlaying = false;
    m_display->ClearVisualisation();
}

void ShowEngine::ssPrepareMovie(int width, int height, int rateNum, int rateDen)
{
    ssMovieMode = true;
    // If either part of the rate is not positive, both are replaced, giving 30/1 rather than a
    // mixture of given and default values.
    ssMovieRateNum = rateNum > 0 && rateDen > 0 ? rateNum : 30;
    ssMovieRateDen = rateNum > 0 && rateDen > 0 ? rateDen : 1;
    ssMovieFrameNumber = 0;
    ssPaused = false;
    ssLoadSettings();
    ssMovieWidth = std::clamp(width, 1, kLargestSide);
    ssMovieHeight = std::clamp(height, 1, kLargestSide);
    const QSize size = m_display->DisplaySize();
    ssDisplayWidth = std::clamp(size.width(), 1, kLargestSide);
    ssDisplayHeight = std::clamp(size.height(), 1, kLargestSide);
    ssSmallDisplay = false;
    ssFrameCount = 0;
    ssMusicVolume = ssFadeIn ? 0 : 100;
    ssVolumeTarget = 100;
    // The step is applied once per sound block: 100 / 20 = 5 points, so a fade-in reaches full
    // volume after 20 blocks.
    ssVolumeStep = ssFadeIn ? 100.0 / 20 : 0;
    ssFadeOutStarted = false;
    ssCrossFading = false;
    ssNarrationStartAt = 0;
    ssNarrationPlaying = false;
    ssNarrationFile.clear();
    ssNextNarrationFile.clear();
    ssMusicPlaying = ssSilencePlaying = false;
    ssCurrentRow = ssMusicIndex = ssSlideIndex = 0;
    ssMusicNextTime = 0;
    ssInTransition = false;
    ssSlideCount = m_source ? m_source->SlideCount() : 0;
    ssBuildSlideOrder(ssSlideOrder, ssSlideCount, ssRandom);
    ssFrameImage = Black(ssDisplayWidth, ssDisplayHeight);
    ssMovieFrameImage = Black(ssMovieWidth, ssMovieHeight);
    ssNextImage = Black(ssDisplayWidth, ssDisplayHeight);
    ssMovieNextImage = Black(ssMovieWidth, ssMovieHeight);
    // A movie run keeps two sets of pictures, one at display size for the preview and one at movie
    // size. Both are loaded here and must be advanced together later.
    ssLoadNextPicIntoImage2(false);
    ssLoadNextPicIntoImage2(true);
    ssStartTime = cv::CurrentClock().MonotonicMs();
    // The movie clock starts at the real time but from here on is moved by ssMovieFrame alone.
    ssMovieClock = ssStartTime;
    ssShowEndTime = ssStartTime + ssRunLength;
    ssSlideEndTime = ssMusicNextTime = ssStartTime;
}

bool ShowEngine::ssMovieFrame()
{
    if (!ssMovieMode || ssMovieClock >= ssShowEndTime)
        return false;
    ssMainTimer();
    ++ssMovieFrameNumber;
    // Computed from the start and the frame number, not by adding a rounded frame length to the
    // last value, so rounding errors do not pile up over a long movie.
    ssMovieClock = ssStartTime + cv::FrameStartMs(ssMovieFrameNumber, ssMovieRateNum, ssMovieRateDen);
    // Compared again after the tick, because a narration may have moved ssShowEndTime while the
    // tick ran.
    return ssMovieClock < ssShowEndTime;
}

// --- The tick ----------------------------------------------------------------------

void ShowEngine::PaintTransitionFrame(qint64 now)
{
    // One progress value serves both picture sizes, so the preview and the movie frame show the
    // same moment of the transition.
    const double progress = mdlImageFile::TransitionProgress(
        double(now - ssTransitionStart), double(ssTransitionTime), ssTransitionBounce == 1, ssTransitionRate);
    mdlImageFile::DoTransition(m_compose, ssCurrentImage, ssNextImage, ssFrameImage, progress, ssTransition,
        ssDisplayWidth, ssDisplayHeight);
    ShowFrame(ssFrameImage);
    if (ssMovieMode) {
        mdlImageFile::DoTransition(m_compose, ssMovieCurrentImage, ssMovieNextImage, ssMovieFrameImage, progress,
            ssTransition, ssMovieWidth, ssMovieHeight);
        WriteMovieFrame(ssMovieFrameImage);
    }
}

// One tick: progress, then the picture, then music, then movie sound. In a movie each tick before
// the show's end writes one frame, whichever picture branch it takes. The step numbers only serve
// the error report at the end, which shows how far a failing tick got.
void ShowEngine::ssMainTimer()
{
    if (ssPaused)
        return;
    int step = 0;
    try {
        const qint64 now = Now();
        step = 1;
        const qint64 elapsed = now - ssStartTime;
        const qint64 length = ssShowEndTime - ssStartTime;
        // A show without length counts as finished, which also avoids dividing by zero.
        const double percent = length > 0 ? double(elapsed) / double(length) * 100.0 : 100.0;
        if (!ssMovieMode) {
            // The tick comes every 10 ms, but the time text changes at most once a second and the
            // progress bar at most ten times a second.
            if (now - ssTimeShownAt > 999) {
                ssTimeShownAt = now;
                m_display->SetTimeText(mdlAudio::MillisecondsToTimeText(qint32(elapsed), false));
            }
            if (now - ssLastProgressPaint > 99) {
                ssLastProgressPaint = now;
                m_display->PaintProgress(percent);
            }
        } else {
            m_display->PaintMovieProgress(percent);
            m_display->SetMovieTimes(mdlAudio::MillisecondsToTimeText(qint32(elapsed), false),
                mdlAudio::MillisecondsToTimeText(qint32(length), false));
            m_display->SetMovieStatus(QStringLiteral("Creating Movie... ") + QString::number(int(percent)) + QLatin1Char('%'));
            QLocale english(QLocale::English);
            m_display->SetFrames(english.toString(ssFrameCount));
        }

        step = 2;
        // A live show ends itself here. In a movie the tick just returns, and the caller learns of
        // the end from ssMovieFrame.
        if (now >= ssShowEndTime) {
            ssInTransition = false;
            if (!ssMovieMode)
                ssEndSlideshow();
            return;
        }
        if (ssInTransition && now < ssTransitionEnd) {
            PaintTransitionFrame(now);
        } else if (ssInTransition) {
            ssInTransition = false;
            // The finished picture is shown before loading, because the load moves it from next to
            // current and puts the following slide in its place.
            ShowFrame(ssNextImage);
            if (ssMovieMode)
                WriteMovieFrame(ssMovieNextImage);
            ssLoadNextPicIntoImage2(false);
            if (ssMovieMode)
                ssLoadNextPicIntoImage2(true);
        } else {
            // The frame is written before the slide may change, so this tick still shows the old
            // slide, and the change becomes visible in the next frame.
            if (ssMovieMode)
                WriteMovieFrame(ssMovieCurrentImage);
            if (now >= ssSlideEndTime) {
                ssInTransition = false;
                // ssSlideIndex counts the slides begun so far; equal to ssSlideCount, the last one
                // is up. A live show then ends, while a movie holds the picture until
                // ssShowEndTime.
                if (ssSlideIndex != ssSlideCount) {
                    ssGoToNextPicture(now);
                } else if (!ssMovieMode) {
                    ssEndSlideshow();
                    return;
                }
            }
        }

        step = 4;
        const int musicRows = m_source ? m_source->MusicCount() : 0;
        // ssMusicNextTime is the end of the current row. After the last row it is pushed far
        // ahead, so this branch does not stop the output again on every tick.
        if (now >= ssMusicNextTime) {
            ssEndTestRunPlay();
            if (ssMusicIndex < musicRows) {
                ++ssMusicIndex;
                ssStartMusic(now, false);
            } else {
                ssMusicNextTime = now + kMusicOverMs;
                ssMusicPlaying = false;
                ssSilencePlaying = true;
            }
        }
        step = 10;
        // The next song starts 4 seconds early: one due to end at 60000 is overlapped from 56000.
        // ssStartMusic then sets a new ssMusicNextTime, which keeps this from firing again at
        // once. Before a silence the current song plays to its end.
        if (ssMusicIndex < musicRows && now >= ssMusicNextTime - kLeadMs && ssFadeBackground && ssMusicPlaying
            && !ssNextMusicIsSilence()) {
            ++ssMusicIndex;
            ssStartMusic(now, true);
        }
        step = 11;
        if (now >= ssShowEndTime - kLeadMs && ssFadeOut && !ssFadeOutStarted) {
            ssFadeSeconds = 4;
            ssVolumeTarget = 0;
            // From full volume 100 / (4 * 5) = 5 points per sound block, reaching 0 after 20
            // blocks. The flag makes this happen once; worked out anew on each tick, the step
            // would shrink along with the volume.
            ssVolumeStep = ssMusicVolume / (ssFadeSeconds * 5);
            ssFadeOutStarted = true;
        }
        step = 12;
        if (ssMovieMode) {
            // Runs after the music steps, so that a song begun in this tick already supplies the
            // next block.
            MovieAudioStep(now);
            // The movie maker's loop holds the thread: let the window's events run.
            step = 37;
            cv::CurrentMessagePump().Wait(0);
        }
    } catch (const std::exception& e) {
        cv::ReportError(QStringLiteral("ssMainTimer"), cv::ErrInvalidProcedureCall, QString::fromUtf8(e.what()),
            QStringLiteral("errstep: ") + QString::number(step));
    }
}

// --- Slides ---------------------------------------------------------------------------

void ShowEngine::ssBuildSlideOrder(std::vector<int>& order, int count, bool random)
{
    order.clear();
    // Rows count from 1 while positions in the list count from 0. A count of 0 leaves the list
    // empty.
    for (int i = 1; i <= count; ++i)
        order.push_back(i);
    if (random) {
        // Draw the rows one by one from what is left: each exactly once.
        std::vector<int> left = order;
        order.clear();
        while (!left.empty()) {
            std::uniform_int_distribution<size_t> pick(0, left.size() - 1);
            const size_t k = pick(m_random);
            order.push_back(left[k]);
            left.erase(left.begin() + qsizetype(k));
        }
    }
}

void ShowEngine::ssGoToNextPicture(qint64 now)
{
    // From here ssSlideIndex is the 1-based position of the slide now coming up, found at
    // ssSlideOrder[ssSlideIndex - 1].
    ++ssSlideIndex;
    ssInTransition = false;
    if (ssSlideIndex < 1 || ssSlideIndex > int(ssSlideOrder.size()))
        return;
    ssCurrentRow = ssSlideOrder[size_t(ssSlideIndex - 1)];
    const int rows = m_source ? m_source->SlideCount() : 0;
    // The source may have lost rows since the order was built. Returning leaves ssSlideEndTime in
    // the past, so the next tick tries the following position if there is one.
    if (rows < ssCurrentRow || rows < ssSlideIndex)
        return;
    const auto seconds = slideshow::ToInt32(SlideCell(ssCurrentRow, "durationseconds"));
    qint64 d = std::llround(double(seconds.value_or(0)) * 1000.0);
    if (d <= 0)
        d = qint64(ssDefaultDuration) * 1000;
    // The slide coming up was loaded ahead, so its narration is still held in the "next" fields.
    if (!ssNextNarrationFile.isEmpty() && ssNextNarrationLength != 0) {
        // A narrated slide needs its narration plus 2000 ms, one second before it and one after.
        // With 5000 planned and 6000 of narration, the slide gets 8000 and the show's end moves by
        // 6000 - 5000 + 2000 = 3000, leaving later slides their full time.
        if (d < ssNextNarrationLength + 2000) {
            ssShowEndTime += ssNextNarrationLength - d + 2000;
            ssWriteTrace(QStringLiteral("ssGoToNextPicture - extending duration from %1 to %2")
                             .arg(d)
                             .arg(ssNextNarrationLength + 2000));
            d = ssNextNarrationLength + 2000;
        } else {
            ssWriteTrace(QStringLiteral("ssGoToNextPicture - leaving duration at %1   (NextAutoPlaySoundLength is %2)")
                             .arg(d)
                             .arg(ssNextNarrationLength));
        }
        ssVolumeTarget = 30;
        // Lowers the music under the voice: from 100 to 30 in five blocks of 14 points. The sign
        // does not matter, as MovieAudioStep takes the absolute value.
        ssVolumeStep = (ssMusicVolume - 30) / 5;
        ssNarrationStartAt = now + 1000;
        ssWriteTrace(QStringLiteral("ssGoToNextPicture - %1 - %2").arg(now).arg(ssNarrationStartAt));
    }
    ssSlideEndTime = now + d;
    m_display->FollowSlide(ssCurrentRow);

    int transition = int(CellNumber(SlideCell(ssCurrentRow, "transition")));
    ssTransitionRate = int(CellNumber(SlideCell(ssCurrentRow, "transitionRate")));
    ssTransitionBounce = int(CellNumber(SlideCell(ssCurrentRow, "transitionBounce")));
    ssTransitionTime = CellNumber(SlideCell(ssCurrentRow, "transitionTime"));
    // The default transition brings its own rate, bounce and time; those in the slide's cells are
    // then ignored.
    if (transition == mdlImageFile::kTransitionDefault && m_source) {
        transition = ssDefaultTransition;
        ssTransitionRate = m_source->DefaultTransitionRate();
        ssTransitionBounce = m_source->DefaultTransitionBounce();
        ssTransitionTime = m_source->DefaultTransitionMilliseconds();
    }
    // Resolved after the default, so that a default transition can itself be the random one.
    if (transition == mdlImageFile::kTransitionRandom)
        transition = mdlImageFile::ssRandomTransition();
    ssTransition = transition;
    ssInTransition = transition != 0;
    if (ssInTransition) {
        // Read again because live time has moved on since the tick began; in a movie it equals
        // now.
        const qint64 t = Now();
        ssTransitionStart = t;
        // A transition is part of its slide's duration and may not outlast it.
        ssTransitionTime = std::clamp<qint64>(ssTransitionTime, 0, d);
        ssTransitionEnd = t + ssTransitionTime;
        m_compose.SetSeed(quint32(ssSlideIndex));
    } else {
        // Without a transition the picture changes at once. No movie frame is written here, since
        // ssMainTimer has already written this tick's; the new picture follows from
        // ssMovieCurrentImage in the next.
        ShowFrame(ssNextImage);
        ssLoadNextPicIntoImage2(false);
        if (ssMovieMode)
            ssLoadNextPicIntoImage2(true);
    }
}

QString ShowEngine::NarrationOf(int row) const
{
    const QString name = SlideCell(row, "folderFilename");
    if (!SlideshowDocument::IsStoredName(name))
        return QString();
    // Splits folder and file at the first backslash: "Trip\a.jpg" looks in "Trip/Sounds/" for
    // "a.jpg.*", so "a.jpg.mp3" matches. The first match is used, and an empty result means the
    // slide has no narration.
    const qsizetype cut = name.indexOf(QLatin1Char('\\'));
    const QString sounds = ssFilesFolder + name.left(cut) + QStringLiteral("/Sounds/");
    const cv::fs::Listing listing =
        cv::fs::List(sounds, name.mid(cut + 1) + QStringLiteral(".*"), cv::fs::ListFlag::Files);
    return listing.ok && !listing.entries.isEmpty() ? sounds + listing.entries.first().name : QString();
}

// Draws the coming slide on the shared canvas at display or movie size and then shifts next into
// current. The shift is the last step, so an error on the way leaves both pictures as they were.
void ShowEngine::ssLoadNextPicIntoImage2(bool forMovie)
{
    try {
        const int w = forMovie ? ssMovieWidth : ssDisplayWidth;
        const int h = forMovie ? ssMovieHeight : ssDisplayHeight;
        // Only the movie follows the show's title option; on the display a title appears just for
        // slides that ask for one with "1" in displayTitle.
        bool showTitle = forMovie && ssDisplayTitles;
        qint32 titleColor = ssTitleColor;
        // ssSlideIndex slides have begun, so the 0-based entry at that index is the one after
        // them: with slide 1 up, entry 1 is the second slide. Past the end the row becomes
        // ssSlideCount + 1, which gives a blank picture.
        const int next = ssSlideIndex < int(ssSlideOrder.size()) ? ssSlideOrder[size_t(ssSlideIndex)] : ssSlideCount + 1;
        // Turns a failed image call into an exception, so that the catch below reports it and the
        // rest of the drawing is skipped.
        auto fail = [](int status) {
            if (status != cv::ImgSuccess)
                throw std::runtime_error(cv::ImageStatusText(status).toStdString());
        };
        if (next > ssSlideCount) {
            fail(m_canvas.CreateImage(w, h, 32));
            fail(m_canvas.FillImage(0));
        } else if (SlideCell(next, "folderFilename") != SlideshowDocument::kTextSlide) {
            const QString name = SlideCell(next, "folderFilename");
            QString file = SlideshowDocument::IsStoredName(name) ? ssFilesFolder + name : QString();
            file.replace(QLatin1Char('\\'), QLatin1Char('/'));
            if (!forMovie && ssSmallDisplay && !file.isEmpty()) {
                const qsizetype cut = name.indexOf(QLatin1Char('\\'));
                const QString thumb = ssFilesFolder + name.left(cut) + QStringLiteral("/THUMBS/") + name.mid(cut + 1)
                    + QStringLiteral(".KNVL_LargeThumb.jpg");
                if (mdlKNVL::FileExists(thumb))
                    file = thumb;
            }
            const qint32 backCell = qint32(CellNumber(SlideCell(next, "backgroundcolor")));
            // Only -1 selects the default background. An empty cell reads as 0 and is used as
            // colour 0.
            const qint32 background = backCell == -1 ? ssDefaultBackColor : backCell;
            const bool exists = !file.isEmpty() && mdlKNVL::FileExists(file);
            if (exists) {
                const QString display = SlideCell(next, "displayTitle");
                if (display == QLatin1String("0"))
                    showTitle = false;
                else if (display == QLatin1String("1"))
                    showTitle = true;
                // The display uses its whole area, a movie leaves a margin. At 1280 by 720 the
                // picture must fit 1152 by 648, or 1152 by 594 when a title needs room.
                const int fitW = forMovie ? int(std::floor(w * 0.9)) : w;
                const int fitH = forMovie ? int(std::floor(h * (showTitle ? 0.825 : 0.9))) : h;
                cv::menu::mdlImageFile::LoadPictureToFit(m_picture, file, fitW, fitH);
                if (SlideCell(next, "facelabels") == QLatin1String("1")) {
                    const FaceLabelSet labels = m_faceLabels->Read(SlideCell(next, "facelabelstring"));
                    mdlImageFile::ApplyFaceLabelsToImage(m_picture, labels, 32, h);
                }
            }
            QString titleFont = SlideCell(next, "displayTitleFont");
            titleFont = mdlKNVL::GetValidFontName(titleFont);
            const QString colorCell = SlideCell(next, "displayTitleColor");
            if (!colorCell.trimmed().isEmpty()) {
                const qint32 c = qint32(CellNumber(colorCell));
                titleColor = c == -1 ? ssTitleColor : c;
            }
            // A missing picture shows its background at this mode's size.
            fail(m_canvas.CreateImage(w, h, 32));
            fail(m_canvas.FillImage(background));
            // m_picture is reused and may still hold an earlier slide's picture, so exists is
            // tested too.
            if (exists && m_picture.HasImage()) {
                // Centres the picture, then moves it down by 4% of the height under a title: 594
                // high in 720 gives 63, plus 28 makes 91.
                int top = int(slideshow::RoundHalfEven(h / 2.0 - m_picture.ImageHeight() / 2.0));
                if (showTitle) {
                    top += int(std::floor(h * 0.04));
                    mdlImageFile::ApplyTitleToImage(
                        m_canvas, SlideCell(next, "Title"), titleColor, titleFont, background);
                }
                const int left = int(slideshow::RoundHalfEven(w / 2.0 - m_picture.ImageWidth() / 2.0));
                fail(m_canvas.CombineImages(left, top, m_picture.ImageWidth(), m_picture.ImageHeight(),
                    m_picture.ImageHandle(), 0, 0, cv::kImgCombineCopy));
            }
        } else {
            const ParsedRecord data = mdlFileFormat::ParseRecord(SlideCell(next, "TextSlideData"));
            auto field = [&](const char* n, const QString& d = QString()) {
                return mdlFileFormat::GetField(data, QString::fromLatin1(n), d);
            };
            // A missing size becomes -1, as do infinite and not-a-number values below; fractions
            // are cut off, so 24.7 gives 24.
            const double size = field("font size", QStringLiteral("-1")).trimmed().toDouble();
            mdlCommonToPlaydeck::GenerateTextSlide(m_canvas, w, h, qint32(CellNumber(field("background color"))),
                qint32(CellNumber(field("font color"))), field("font"), field("text"),
                CountsAsTrue(field("border lines")), CountsAsTrue(field("drop shadow")),
                std::isfinite(size) ? float(std::trunc(size)) : -1.0f);
            // A text slide of the wrong size is replaced by a blank one of the right size, since
            // both pictures of a transition are drawn with the same width and height.
            if (m_canvas.ImageWidth() != w || m_canvas.ImageHeight() != h) {
                fail(m_canvas.CreateImage(w, h, 32));
                fail(m_canvas.FillImage(0));
            }
        }
        // The narrations move up together with the pictures. A movie run loads each slide twice,
        // once per size, so only the display pass does this; otherwise the queue would run ahead
        // by one slide. The length is left as it was when there is no file, so readers must check
        // the file name first.
        if (!forMovie && ssAutoPlaySounds) {
            ssNarrationFile = ssNextNarrationFile;
            ssNarrationLength = ssNextNarrationLength;
            ssNextNarrationFile = next <= ssSlideCount ? NarrationOf(next) : QString();
            if (!ssNextNarrationFile.isEmpty())
                ssNextNarrationLength = mdlAudio::GetSoundLength(ssNextNarrationFile);
            ssWriteTrace(QStringLiteral("CurrentAutoPlaySound: %1     NextAutoPlaySound: %2 -- %3")
                             .arg(mdlKNVL::GetFileNamePart(ssNarrationFile), mdlKNVL::GetFileNamePart(ssNextNarrationFile))
                             .arg(ssNextNarrationLength));
        }
        // A copy of its own: the canvas is drawn on again for the next slide.
        QImage picture = m_canvas.ImageAsPicture().convertToFormat(QImage::Format_RGB32).copy();
        if (forMovie) {
            // Current must take the old next before the new picture replaces it.
            ssMovieCurrentImage = ssMovieNextImage;
            ssMovieNextImage = picture;
        } else {
            ssCurrentImage = ssNextImage;
            ssNextImage = picture;
        }
    } catch (const std::exception& e) {
        cv::ReportError(QStringLiteral("ssLoadNextPicIntoImage2"), cv::ErrInvalidProcedureCall, QString::fromUtf8(e.what()));
    }
}

// --- Music ------------------------------------------------------------------------------

void ShowEngine::StopMusic()
{
    m_output->StopDevice();
    m_musicFile->CloseFile();
}

void ShowEngine::ssEndTestRunPlay()
{
    // In a movie the sound comes from the song files without the device, and a song that is fading
    // out must stay open. StopMusic has no such test.
    if (ssMovieMode)
        return;
    m_output->StopDevice();
    m_musicFile->CloseFile();
}

// Called by the output when it wants more sound, and twice by ssStartMusic to fill it in advance.
// A block of one sample or none is not sent.
void ShowEngine::ssFeedTestRunBuffer()
{
    if (m_musicFile->status() != 1)
        return;
    const cv::SampleArray block = m_musicFile->readFile(BufferSizeTestRun);
    if (block.size() > 1)
        m_output->SendArray(block);
}

// Rows count from 1, so the next row is ssMusicIndex + 1; after the last row the answer is false.
bool ShowEngine::ssNextMusicIsSilence() const
{
    const int rows = m_source ? m_source->MusicCount() : 0;
    return ssMusicIndex + 1 <= rows && MusicCell(ssMusicIndex + 1, "folderFilename") == SlideshowDocument::kSilence;
}

// Starts the row in ssMusicIndex, which the caller has already advanced. In a cross-fade the
// outgoing song moves to m_otherMusicFile, and every way out without a new song must swap it back
// and clear ssCrossFading.
void ShowEngine::ssStartMusic(qint64 now, bool crossFade)
{
    ssMusicPlaying = ssSilencePlaying = false;
    if (crossFade) {
        ssCrossFading = true;
        ssCrossFadeEnd = now + kLeadMs;
        SwapMusicFiles();
    }
    const int rows = m_source ? m_source->MusicCount() : 0;
    if (ssMusicIndex <= rows) {
        // In a cross-fade this comes after the swap, so it closes the file about to be reused and
        // not the song that is fading out.
        StopMusic();
        m_display->FollowMusic(ssMusicIndex);
        const QString name = MusicCell(ssMusicIndex, "folderFilename");
        const qint64 duration = std::llround(MusicCell(ssMusicIndex, "durationmilliseconds").trimmed().toDouble());
        if (name == SlideshowDocument::kSilence) {
            ssMusicNextTime = now + duration;
            ssSilencePlaying = true;
            if (crossFade) {
                ssCrossFading = false;
                SwapMusicFiles();
            }
            return;
        }
        QString path = SlideshowDocument::IsStoredName(name) ? ssFilesFolder + name : QString();
        path.replace(QLatin1Char('\\'), QLatin1Char('/'));
        if (!path.isEmpty() && mdlKNVL::FileExists(path) && m_musicFile->OpenFile(path) && m_musicFile->nSamples() != 0) {
            if (!ssMovieMode) {
                m_output->SetFormatArray(m_musicFile->ArrayFrequency(), m_musicFile->ArrayChannels());
                // A block holds the samples for 500 ms at the format just set, so the two blocks
                // sent below give the device about a second of sound in advance.
                BufferSizeTestRun = qint32(m_output->SecToSamples(500));
                if (!m_output->StartDevice() || m_output->LastErrorNum() < 0) {
                    m_musicFile->CloseFile();
                    if (crossFade) {
                        ssCrossFading = false;
                        SwapMusicFiles();
                    }
                    return;
                }
                ssFeedTestRunBuffer();
                ssFeedTestRunBuffer();
            }
            // The row's duration decides when the song is over, not the file's own length.
            ssMusicNextTime = now + duration;
            ssMusicPlaying = true;
            return;
        }
        // A missing song is skipped: the next tick finds its row over.
    }
    if (crossFade) {
        ssCrossFading = false;
        SwapMusicFiles();
    }
}

bool ShowEngine::ssOpenNarration()
{
    m_narrationFile.CloseFile();
    ssWriteTrace(QStringLiteral("OPENING: ") + ssNarrationFile);
    // False when the file cannot be opened or has no samples; ssNarrationStartAt then stays set,
    // and MovieAudioStep tries again at its next turn.
    return m_narrationFile.OpenFile(ssNarrationFile) && m_narrationFile.nSamples() != 0;
}

void ShowEngine::ssReadPreviousSongBuffer()
{
    ssPreviousSongBuffer = m_otherMusicFile->status() == 1 ? m_otherMusicFile->readFile(kBufferFrames)
                                                           : cv::SampleArray();
}

void ShowEngine::MixTheSongFade(qint64 now)
{
    // The share of the old song is the time left divided by 40: 4000 ms gives 100, 2000 gives 50
    // and 0 gives 0. The new song takes the rest.
    const double x = std::clamp(double(ssCrossFadeEnd - now) / 40.0, 0.0, 100.0);
    // Blocks of unequal length are not mixed, for instance a short last block of the old song; the
    // new song is then heard alone.
    if (ssPreviousSongBuffer.size() == ssMusicBuffer.size())
        ssMusicBuffer = cv::AudioTransform::Mix(ssMusicBuffer, 100 - x, ssPreviousSongBuffer, x);
}

void ShowEngine::MovieAudioStep(qint64 now)
{
    if (!m_movie)
        return;
    // One block is written per turn, and only while sound lags behind picture. At 30 frames a
    // second a frame lasts about 33 ms and a block 100, so roughly every third frame brings sound.
    const bool behind = m_movie->AudioTimeMs() < m_movie->VideoTimeMs();
    ssWriteTrace(QStringLiteral("%1 - %2 - %3 - %4 - %5 - %6 - %7   videoCurrentTime: %8    audioCurrentTime: %9")
                     .arg(ssNarrationPlaying)
                     .arg(now)
                     .arg(ssNarrationStartAt)
                     .arg(ssNarrationStartAt < now)
                     .arg(ssNarrationFile)
                     .arg(ssNarrationLength)
                     .arg(behind)
                     .arg(m_movie->VideoTimeMs())
                     .arg(m_movie->AudioTimeMs()));
    if (!behind)
        return;
    // ssNarrationFile receives a slide's narration only when the load after its transition has
    // run, so a transition longer than a second delays the voice beyond its planned start.
    if (!ssNarrationFile.isEmpty() && !ssNarrationPlaying && ssNarrationStartAt != 0 && ssNarrationStartAt < now
        && ssNarrationLength != 0)
        ssNarrationPlaying = ssOpenNarration();
    if (ssNarrationPlaying) {
        ssNarrationStartAt = 0;
        ssNarrationBuffer = m_narrationFile.readFile(kBufferFrames);
        // The narration has ended. The music returns to 100, from 30 in five blocks of 14 points,
        // unless the next slide has a narration too; then it stays low.
        if (ssNarrationBuffer.size() <= 1) {
            ssNarrationPlaying = false;
            m_narrationFile.CloseFile();
            ssNarrationStartAt = 0;
            ssNarrationFile.clear();
            if (ssNextNarrationFile.isEmpty() || ssNextNarrationLength == 0) {
                ssVolumeTarget = 100;
                ssVolumeStep = (ssMusicVolume - 100) / 5;
            }
        }
    }
    bool songWritten = false;
    if (ssMusicPlaying) {
        ssMusicBuffer = m_musicFile->readFile(kBufferFrames);
        // The file ended before its row did. songWritten stays false, so this turn still writes
        // narration or silence, as do later ones until the next row starts.
        if (ssMusicBuffer.isEmpty()) {
            ssMusicPlaying = false;
        } else {
            if (ssCrossFading) {
                ssReadPreviousSongBuffer();
                // The old song has run out, so the cross-fade ends early and its file is closed.
                if (ssPreviousSongBuffer.isEmpty()) {
                    ssCrossFading = false;
                    m_otherMusicFile->CloseFile();
                } else {
                    MixTheSongFade(now);
                }
            }
            const double old = std::round(ssMusicVolume);
            // At a steady 100 the samples are left alone. Any other level has to be applied to
            // each block, even when the target is reached. The min and max stop at the target: 98
            // plus 5 gives 100.
            if (!(ssMusicVolume == 100 && ssVolumeTarget == 100)) {
                const double step = std::abs(ssVolumeStep);
                ssMusicVolume = ssMusicVolume < ssVolumeTarget ? std::min(ssVolumeTarget, ssMusicVolume + step)
                                                               : std::max(ssVolumeTarget, ssMusicVolume - step);
                ssMusicBuffer = cv::AudioTransform::ChangeVolume(ssMusicBuffer, old, ssMusicVolume, kChannels);
            }
            if (ssNarrationPlaying && ssMusicBuffer.size() > 1 && ssNarrationBuffer.size() > 1) {
                // The last piece of a narration is often shorter than the music block. Zeros fill
                // it up, because blocks of different size would not be mixed and its end would be
                // lost. Mixing comes after the volume change, so the voice is not lowered with the
                // music.
                if (ssNarrationBuffer.size() < ssMusicBuffer.size())
                    ssNarrationBuffer.resize(ssMusicBuffer.size(), 0);
                if (ssNarrationBuffer.size() == ssMusicBuffer.size())
                    ssMusicBuffer = cv::AudioTransform::Mix(ssMusicBuffer, 100, ssNarrationBuffer, 100);
            }
            if (!ssMusicBuffer.isEmpty())
                m_movie->WriteAudio(ssMusicBuffer);
            songWritten = true;
        }
    }
    // Narration alone or silence keeps the sound time moving; without it the sound would fall ever
    // further behind and the next song would be written too early.
    if (!songWritten) {
        if (ssNarrationPlaying && ssNarrationBuffer.size() > 1)
            m_movie->WriteAudio(ssNarrationBuffer);
        else
            m_movie->WriteAudio(ssSilenceBuffer);
    }
}

ShowEngine& mdlImageFile::Engine()
{
    // Created on the first call and shared by all callers, so every user works on the same show
    // state.
    static ShowEngine engine;
    return engine;
}
