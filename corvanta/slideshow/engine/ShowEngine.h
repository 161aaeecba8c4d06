#pragma once

#include "AudioFile.h"
#include "FaceLabels.h"
#include "ImageControl.h"
#include "ShowSinks.h"
#include "SlideshowPeers.h"
#include "TransitionCompositor.h"

#include <QImage>
#include <QString>

#include <memory>
#include <random>
#include <vector>

class SlideshowSource;

namespace cv {
class Timer;
}

// The slideshow engine: plays the show the editor holds open, on a 10 ms
// tick of the clock seam in a test run, or frame by frame on its own movie
// clock while a movie is made. It reads the slides, music and options
// through the document's read interface, prepares each slide's image one
// slide ahead, composes the transition frames, changes the test run's songs
// on time and makes a movie's sound track (cross-fades, fades, narrations
// over ducked music). All times are milliseconds of the clock's monotonic
// count. One engine serves the program (mdlImageFile::Engine()); tests make
// their own.
class ShowEngine final : public SlideshowEngine {
public:
    ShowEngine();
    ~ShowEngine() override;
    ShowEngine(const ShowEngine&) = delete;
    ShowEngine& operator=(const ShowEngine&) = delete;

    // --- Binding ---------------------------------------------------------------
    void ssInitializeSlideshowVars(const SlideshowSource& source) override;
    void ssResetDisplay() override;
    void ssLoadSettings() override;
    void ssRelease() override;
    // nullptr puts the stand-in back.
    void SetDisplay(ShowDisplay* display);
    void SetAudioOutput(ShowAudioOutput* output);
    void SetMovieSink(ShowMovieSink* sink);
    void SetFaceLabelReader(const FaceLabelReader* reader);
    // The generator of the random slide order, seeded once (tests seed it).
    void SetSeed(quint32 seed) { m_random.seed(seed); }

    // The project's Files folder, ending with "/" (slides and music are
    // relative to it).
    QString ssFilesFolder;

    // --- The show --------------------------------------------------------------
    void ssStartSlideshow() override;
    void ssTogglePause() override;
    void ssEndSlideshow() override;
    void ssMainTimer();

    // What the movie maker does before its frame loop: movie mode at that
    // frame size and rate (a fraction: 30000/1001, 25 or 30), volumes as the
    // options say, the first slide prepared.
    void ssPrepareMovie(int width, int height, int rateNum = 30, int rateDen = 1);
    // One movie frame: a tick, then the movie clock moves to the next
    // frame's time, frame n standing at round(n x 1000 / rate) after the
    // start. False once the show's end is reached.
    bool ssMovieFrame();

    // --- Slides ------------------------------------------------------------------
    void ssBuildSlideOrder(std::vector<int>& order, int count, bool random);
    void ssGoToNextPicture(qint64 now);
    void ssLoadNextPicIntoImage2(bool forMovie);
    // The narration of a slide row: its path, or "" when it has none.
    QString NarrationOf(int row) const;

    // --- Music -------------------------------------------------------------------
    void ssStartMusic(qint64 now, bool crossFade);
    void ssFeedTestRunBuffer();
    void ssEndTestRunPlay();
    bool ssNextMusicIsSilence() const;
    bool ssOpenNarration();
    void ssReadPreviousSongBuffer();
    void MixTheSongFade(qint64 now);

    void ssWriteTrace(const QString& text) const;

    // --- State (read by the windows and the tests) -----------------------------------
    bool ssPaused = false;
    qint64 ssPauseStartedAt = 0;
    bool ssMovieMode = false;
    qint64 ssMovieClock = 0;
    qint64 ssStartTime = 0;
    qint64 ssRunLength = 0;
    qint64 ssShowEndTime = 0;
    int ssSlideCount = 0;
    std::vector<int> ssSlideOrder;
    int ssSlideIndex = 0;
    int ssCurrentRow = 0;
    qint64 ssSlideEndTime = 0;
    int ssTransition = 0;
    int ssTransitionRate = 0;
    int ssTransitionBounce = 0;
    qint64 ssTransitionTime = 0;
    qint64 ssTransitionStart = 0;
    qint64 ssTransitionEnd = 0;
    bool ssInTransition = false;
    int ssDisplayWidth = 0;
    int ssDisplayHeight = 0;
    bool ssSmallDisplay = false;
    QImage ssCurrentImage, ssNextImage, ssFrameImage;
    QImage ssMovieCurrentImage, ssMovieNextImage, ssMovieFrameImage;
    qint64 ssLastProgressPaint = 0;
    qint64 ssTimeShownAt = 0; // when the time text last changed
    qint64 ssFrameCount = 0;
    int ssMovieWidth = 0;
    int ssMovieHeight = 0;
    int ssMovieRateNum = 30;
    int ssMovieRateDen = 1;
    qint64 ssMovieFrameNumber = 0; // frames the clock has moved past

    // Settings.
    int ssDefaultDuration = 5;
    qint32 ssDefaultBackColor = 0;
    int ssDefaultTransition = 1;
    bool ssRandom = false;
    bool ssAutoPlaySounds = false;
    bool ssFadeBackground = false;
    bool ssFadeIn = false;
    bool ssFadeOut = false;
    bool ssDisplayTitles = false;
    qint32 ssTitleColor = 16777215;

    // Music and narration.
    int ssMusicIndex = 0;
    qint64 ssMusicNextTime = 0;
    bool ssMusicPlaying = false;
    bool ssSilencePlaying = false;
    bool ssCrossFading = false;
    qint64 ssCrossFadeEnd = 0;
    cv::SampleArray ssMusicBuffer, ssPreviousSongBuffer, ssNarrationBuffer, ssSilenceBuffer;
    double ssMusicVolume = 100;
    double ssVolumeTarget = 100;
    double ssVolumeStep = 0;
    double ssFadeSeconds = 4;
    bool ssFadeOutStarted = false;
    QString ssNarrationFile, ssNextNarrationFile;
    qint64 ssNarrationLength = 0, ssNextNarrationLength = 0;
    qint64 ssNarrationStartAt = 0;
    bool ssNarrationPlaying = false;
    qint32 BufferSizeTestRun = 22050;

    // The music file objects (they change places at each cross-fade).
    cv::AudioFile& ssMusicFile() { return *m_musicFile; }
    cv::AudioFile& ssOtherMusicFile() { return *m_otherMusicFile; }

private:
    qint64 Now() const;
    void ShowFrame(const QImage& frame);
    void WriteMovieFrame(const QImage& frame);
    void MovieAudioStep(qint64 now);
    void StopMusic();
    void SwapMusicFiles() { std::swap(m_musicFile, m_otherMusicFile); }
    QString SlideCell(int row, const char* key) const;
    QString MusicCell(int row, const char* key) const;
    qint64 CellNumber(const QString& text) const;
    QImage Black(int width, int height) const;
    void PaintTransitionFrame(qint64 now);

    const SlideshowSource* m_source = nullptr;
    StandInShowDisplay m_standInDisplay;
    StandInShowAudioOutput m_standInOutput;
    RecordFaceLabelReader m_standInReader;
    ShowDisplay* m_display;
    ShowAudioOutput* m_output;
    ShowMovieSink* m_movie = nullptr;
    const FaceLabelReader* m_faceLabels;
    std::unique_ptr<cv::Timer> m_tick;
    cv::TransitionCompositor m_compose;
    cv::ImageControl m_canvas; // each slide image is composed here
    cv::ImageControl m_picture; // a slide's picture is loaded here
    std::unique_ptr<cv::AudioFile> m_musicFile, m_otherMusicFile;
    cv::AudioFile m_narrationFile;
    std::mt19937 m_random;
};

// The module's procedures act on the program's one engine.
namespace mdlImageFile {
ShowEngine& Engine();
inline void ssStartSlideshow() { Engine().ssStartSlideshow(); }
inline void ssTogglePause() { Engine().ssTogglePause(); }
inline void ssEndSlideshow() { Engine().ssEndSlideshow(); }
inline void ssMainTimer() { Engine().ssMainTimer(); }
inline void ssLoadSettings() { Engine().ssLoadSettings(); }
inline void ssResetDisplay() { Engine().ssResetDisplay(); }
} // namespace mdlImageFile
