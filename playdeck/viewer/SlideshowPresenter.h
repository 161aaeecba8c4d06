#pragma once

#include "SlideshowLoading.h"

#include <QString>

#include <functional>
#include <memory>

namespace cv {
class Timer;
}

// A picture slide as the player reads it, with the show's defaults applied.
struct PictureSlideLook {
    qint32 row = -1;
    qint32 background = 0;
    qint32 titleColor = 16777215;
    bool displayTitle = false;
    QString titleFont = QStringLiteral("Arial");
    bool faceLabels = false;
};

// One "Text Slide Data" object as the player draws it.
struct TextSlideLook {
    QString text = QStringLiteral("(no text");
    QString title; // the text with line breaks made blanks; "" without text
    QString font = QStringLiteral("Arial");
    float fontSize = 15;
    qint32 fontColor = 16777215;
    qint32 background = 0;
    bool borderLines = false;
    bool dropShadow = true;
};
TextSlideLook ReadTextSlideData(const QString& body);
PictureSlideLook ReadPictureSlide(const QString& body, qint32 row, const SlideshowPlaySettings& settings);

// The time a slide stays, in ms: its "duration" (seconds, "" for the show's
// default; 0 means the default), at least the narration's length + 4 s when
// it has one (narrationMs < 0: none). Below 500 ms gives 6000; a long time
// is kept. A duration that is not a number throws std::invalid_argument.
qint32 SlideDisplayMs(const QString& duration, float defaultSeconds, qint32 narrationMs);

// What the presenter asks of the window.
class SlideshowPresenterHost {
public:
    virtual ~SlideshowPresenterHost() = default;
    // Makes the slide's item current and shows it (fading when the window
    // fades pictures); its title goes through the title band. `shown` runs
    // once the picture stands whole (at once without a fade), unless another
    // slide or the show's end takes over first: then it never runs.
    virtual void ShowPictureSlide(const PictureSlideLook& look, std::function<void()> shown) = 0;
    // Renders and shows the text slide; `shown` as above.
    virtual void ShowTextSlide(const TextSlideLook& look, std::function<void()> shown) = 0;
    // The item's narration file for "folderFilename" ("" for none).
    virtual QString NarrationFor(const QString& folderFilename) = 0;
    virtual qint32 SoundLengthMs(const QString& path) = 0;
    virtual bool NarrationPlaying() = 0;
    // The show is over (leave slideshow mode).
    virtual void EndSlideshow() = 0;
    // The bar's position text, title and knob follow the slide.
    virtual void UpdateSlideshowControls() = 0;
};

// Shows the slides of a launched show one at a time on the slide timer
// (the clock seam), times them, waits for narrations and moves on. A slide
// is timed from the moment its showing began, once its picture stands
// whole: what is shown later meanwhile drops the rest of its steps.
class SlideshowPresenter final {
public:
    SlideshowPresenter(SlideshowShow& show, SlideshowPresenterHost& host);
    ~SlideshowPresenter();

    void ShowSlideshowPicture();
    void tmrSlideshow_Timer();
    // Previous and next wrap whatever the repeat setting.
    void imgLeft_Click();
    void imgRight_Click();
    // Pause stops only the slide timer; resuming starts its whole interval.
    void imgPlayPause_Click();
    // Shows slide n (limited to the list), as releasing the knob does.
    void JumpTo(int n);

    cv::Timer& tmrSlideshow() { return *m_timer; }

    bool SlideshowMode = false;
    bool SlideshowPaused = false;
    bool SliderDragging = false;
    bool NoMultimediaMode = false;
    bool SlideDisplayTitle = false;
    qint32 SlideTitleColor = 16777215;
    QString SlideTitleFont = QStringLiteral("Arial");
    QString TextSlideTitle;

private:
    // The slide whose picture is being shown: its steps after the picture.
    struct Showing {
        int serial = 0; // 0: none waits for its picture
        qint64 start = 0;
        QString duration;
        QString folderFilename;
        QString body;
    };
    std::function<void()> WhenShown(int serial, std::function<void()> next);
    void ShowTextObjects(int serial, qsizetype from);
    void TimeTheSlide(int serial);

    SlideshowShow& m_show;
    SlideshowPresenterHost& m_host;
    std::unique_ptr<cv::Timer> m_timer;
    Showing m_showing;
    int m_serial = 0;
};

// Title of slide index: a text slide's last "Text Slide Data" text with line
// breaks made blanks, else the row's title through rowTitle.
QString GetSlideTitle(const SlideshowShow& show, int index, const std::function<QString(int row)>& rowTitle);
