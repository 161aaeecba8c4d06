#pragma once

#include "PictureFade.h"
#include "SlideshowBarButton.h"
#include "SlideshowControls.h"
#include "SlideshowLoading.h"
#include "SlideshowPresenter.h"

#include <QEvent>
#include <QImage>
#include <QPointer>
#include <QWidget>

#include <functional>

class DarkButton;
class QLabel;
class frmPlaydeckProject;

// The viewer's full-window slideshow mode: the title band, the picture area
// and the control bar laid over the whole viewer window while a show plays.
class SlideshowView final : public QWidget, public SlideshowPresenterHost {
    Q_OBJECT
public:
    // The view of this viewer, made on first use.
    static SlideshowView& Of(frmPlaydeckProject& viewer);
    // Connects the viewer's "Slideshow" button to the custom-slideshow
    // window and plays the slideshow the menu page asked for once the
    // viewer has loaded.
    static void Attach(frmPlaydeckProject& viewer);
    // Reads the show (a file path wins over record text) and enters
    // slideshow mode; "No images in this slideshow." when it has no slide.
    static void LaunchSlideshow(frmPlaydeckProject& viewer, const QString& path, const QString& recordText);
    // Restarts the menu page's own music when the show ends (set by the shell).
    static inline std::function<void()> RestartBackgroundMusic;
    void ChangeToSlideshowMode(bool on);
    // Hands the show's music list and fade settings to the viewer's sound
    // panel and starts its first entry; run once the first slide shows.
    void StartSlideshowMusic();
    void ShowSlideshowControls(bool show) { m_bar.ShowSlideshowControls(show); }
    void ShowSlideTitle(const QString& title);
    void UpdateSlider();
    void UpdateSlideshowPositionFromSlider(bool jump);
    // Takes the hover or pressed look off the lit button, and with true the
    // knob's hover look too.
    void UnhighlightSlideshowControl(bool resetSlider);
    // The button's picture of the given look (for play/pause the play
    // pictures while paused, else the pause pictures).
    void SetButtonPicture(SlideshowBarButton* button, int look);

    SlideshowShow& Show() { return m_show; }
    SlideshowPresenter& Presenter() { return m_presenter; }
    SlideshowBar& Bar() { return m_bar; }
    const QImage& ShownPicture() const { return m_shown; }
    int FadeFrames() const { return m_fadeFrames; }
    // A picture fades in now.
    bool PictureFading() const { return m_fade.Running(); }

    // SlideshowPresenterHost
    void ShowPictureSlide(const PictureSlideLook& look, std::function<void()> shown) override;
    void ShowTextSlide(const TextSlideLook& look, std::function<void()> shown) override;
    QString NarrationFor(const QString& folderFilename) override;
    qint32 SoundLengthMs(const QString& path) override;
    bool NarrationPlaying() override;
    void EndSlideshow() override { ChangeToSlideshowMode(false); }
    void UpdateSlideshowControls() override;

    QWidget* pctSlideshowTitle;
    QLabel* lblSlideshowTitle;
    QWidget* pctPicture;
    QWidget* pctSlideshowControls;
    QWidget* Picture2; // holds the three buttons
    SlideshowBarButton* imgLeft;
    SlideshowBarButton* imgPlayPause;
    SlideshowBarButton* imgRight;
    QLabel* pctProgress; // the track, its face stretched over it
    QLabel* pctSlider; // the knob: its normal or lit picture
    QWidget* Line1; // the track's end stops
    QWidget* Line2;
    // The button that shows its hover or pressed look (none: null).
    QPointer<SlideshowBarButton> HighlightedSlideshowControl;
    QLabel* lblProgress;
    QLabel* lblPictureTitle;
    DarkButton* cmdSlideshowOptions;
    DarkButton* cmdQuitSlideshow;
    QString lblObjectTitle;

protected:
    void resizeEvent(QResizeEvent*) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit SlideshowView(frmPlaydeckProject& viewer);

public:
    void LayOut();

private:
    void PlaceBar();
    // The part of leaving slideshow mode that follows the sound's fade out.
    void LeaveSlideshowMode();
    // Shows the picture, cross-fading from the one shown when the window
    // fades pictures; `then` runs once it stands whole, unless another
    // picture or the show's end comes first.
    void ShowImage(const QImage& next, std::function<void()> then);
    void FitShownSlide();
    void StopNarration();
    bool ButtonMouse(SlideshowBarButton* button, QEvent::Type type);
    bool Fading() const;

    frmPlaydeckProject& m_viewer;
    SlideshowShow m_show;
    SlideshowPresenter m_presenter {m_show, *this};
    SlideshowBar m_bar;
    SlideshowModeSwitch m_mode;
    QImage m_shown;
    QImage m_previous;
    PictureFade m_fade;
    // Paints the slide shown for a picture area of the given size.
    std::function<QImage(const QSize&)> m_slidePicture;
    int m_fadeFrames = 0;
    bool m_sliderDragging = false;
    int m_sliderGrabX = 0;
    int m_leaveStep = 0;
};
