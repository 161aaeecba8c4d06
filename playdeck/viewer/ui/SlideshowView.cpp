/*
 * Runs slideshows inside the viewer window, on a black widget that covers it and holds a title
 * band, the picture area and a control bar. LaunchSlideshow loads a show, enters slideshow mode,
 * has the presenter show the first slide and starts the music. ShowPictureSlide and ShowTextSlide
 * each leave a painter in m_slidePicture and hand its image to ShowImage, which calls back once
 * the image stands, at once or after a fade; the same painter redraws the slide when the window
 * changes size. One event filter handles pointer events for the bar, its buttons and the slider
 * knob. Leaving takes two steps: ChangeToSlideshowMode(false) ends the mode and fades the sound,
 * then LeaveSlideshowMode gives the window back.
 */
#include "SlideshowView.h"

#include "ErrorReport.h"
#include "FolderGrid.h"
#include "FolderTreeView.h"
#include "ItemDisplay.h"
#include "PictureCanvas.h"
#include "PictureDisplay.h"
#include "PictureGeometry.h"
#include "PlayControl.h"
#include "PlaydeckGlobals.h"
#include "PlayerTextSlide.h"
#include "Prompt.h"
#include "SlideshowBarButton.h"
#include "TextMeasure.h"
#include "ViewerControls.h"
#include "ViewerKeys.h"
#include "ViewerMedia.h"
#include "ViewerSoundPanel.h"
#include "frmCustomSlideshow.h"
#include "frmMusicControls.h"
#include "frmPlaydeckGraphics.h"
#include "frmPlaydeckProject.h"
#include "mdlAudioViaPlayer.h"
#include "mdlPlaydeck2.h"
#include "mdlPlaydeck2Windows.h"

#include "Clock.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include <memory>
#include <vector>

namespace {

constexpr int kBarHeight = 57;
constexpr int kKnobWidth = 15; // the knob's pictures
constexpr int kKnobHeight = 15;
// The track starts to the right of the button holder, which ends at 8 + 169 = 177.
constexpr int kTrackLeft = 184;
constexpr int kTrackTop = 32;
constexpr int kTrackHeight = 12;

// The low byte is red and the third byte blue, the reverse of QRgb order: 0x0000FF gives pure red.
// The top byte is ignored.
QColor FromBgr(qint32 c)
{
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

// The picture area: paints the shown frame at its size.
class SlidePictureArea final : public QWidget {
public:
    SlidePictureArea(const QImage& frame, QWidget* parent) : QWidget(parent), m_frame(frame)
    {
        setMouseTracking(true);
        // Qt does not clear the background before painting, which spares a flicker at each fade
        // step. In return paintEvent has to cover every pixel itself, hence its black fill.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::black);
        if (!m_frame.isNull())
            p.drawImage(0, 0, m_frame);
    }

private:
    // Held by reference, not copied: the view assigns a new image to m_shown and repaints this
    // area to show it. The image must therefore be a lasting one, never a temporary.
    const QImage& m_frame;
};

// The slide's face labels: a frame round each face and its name in a
// caption box under it, in the labels' own colours.
void DrawFaceLabels(QImage& canvas, const PictureGeometry::Fit& fit, const cv::facelabels::FaceLabelRecord& record)
{
    if (record.labels.isEmpty())
        return;
    // The labels are painted into the slide's own image, so they fade in and out together with the
    // picture.
    QPainter p(&canvas);
    p.setRenderHint(QPainter::TextAntialiasing);
    QFont font(PlayerTextSlide::SetFontNameOrArial(record.style.font));
    font.setPointSizeF(11.25);
    p.setFont(font);
    const QFontMetrics metrics(font);
    for (const cv::facelabels::FaceLabel& label : record.labels) {
        // Label positions are fractions of the fitted picture, not of the canvas. With fitLeft
        // 100, fitWidth 800 and label.left 0.25 the frame starts at x = 100 + 200 = 300.
        const QRect box(int(fit.fitLeft + label.left * fit.fitWidth), int(fit.fitTop + label.top * fit.fitHeight),
            int(label.width * fit.fitWidth), int(label.height * fit.fitHeight));
        p.setPen(QPen(FromBgr(record.style.backColor), 2));
        p.setBrush(Qt::NoBrush);
        p.drawRect(box);
        // A label without a name keeps its frame but gets no caption box.
        if (label.text.trimmed().isEmpty())
            continue;
        // Only the size of this rectangle is used, because its origin is relative to the text's
        // baseline. The margins add 8 pixels to the width and 4 to the height.
        const QRect text = metrics.boundingRect(label.text).adjusted(-4, -2, 4, 2);
        QRect caption(0, 0, text.width(), text.height());
        caption.moveTop(box.bottom() + 4);
        caption.moveLeft(box.center().x() - caption.width() / 2);
        // Keeps the caption 5 pixels inside the canvas: on an 800 pixel canvas a 100 pixel caption
        // may start from 5 to 695. The inner max keeps the upper limit from falling below 5, which
        // std::clamp requires; a caption wider than the canvas starts at 5 and is cut off at the
        // right.
        caption.moveLeft(std::clamp(caption.left(), 5, std::max(5, canvas.width() - caption.width() - 5)));
        // Near the lower edge the caption moves up, over the face's frame if need be: on a canvas
        // 600 high a caption 20 high starts at 575 at the lowest.
        caption.moveTop(std::min(caption.top(), std::max(0, canvas.height() - caption.height() - 5)));
        p.fillRect(caption, FromBgr(record.style.backColor));
        p.setPen(FromBgr(record.style.fontColor));
        p.drawText(caption, Qt::AlignCenter, label.text);
    }
}

// The key codes of the viewer's key table for the keys a show answers.
int SlideshowKeyCode(const QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Right:
        return 39;
    case Qt::Key_Left:
        return 37;
    case Qt::Key_PageDown:
        return 34;
    case Qt::Key_PageUp:
        return 33;
    case Qt::Key_Escape:
        return 27;
    default:
        // Qt's values for the letters A to Z are already 65 to 90, so they pass unchanged. Any
        // other key becomes 0.
        return e->key() >= Qt::Key_A && e->key() <= Qt::Key_Z ? e->key() : 0;
    }
}

} // namespace

SlideshowView& SlideshowView::Of(frmPlaydeckProject& viewer)
{
    // There is one view per viewer, found by the object name that the constructor sets. If the two
    // names differed, each call would build another view. The viewer owns the view as its Qt
    // parent.
    if (auto* view = viewer.findChild<SlideshowView*>(QStringLiteral("SlideshowView"), Qt::FindDirectChildrenOnly))
        return *view;
    return *new SlideshowView(viewer);
}

void SlideshowView::Attach(frmPlaydeckProject& viewer)
{
    // Becomes null once the viewer is destroyed, so both handlers below test it before use.
    QPointer<frmPlaydeckProject> v(&viewer);
    QObject::connect(viewer.pctSlideshow, &DarkButton::clicked, &viewer, [v] {
        if (!v)
            return;
        // An exception must not leave a slot and travel through Qt's event loop, so it is reported
        // here.
        try {
            frmCustomSlideshow::ShowFor(*v);
        } catch (const std::exception& e) {
            cv::ReportException(QStringLiteral("pctSlideshow_Click"), e);
        }
    });
    // A show named at start-up begins once the viewer has loaded. The same path is passed to
    // m_mode.Leave when the show ends, and the answer may be to close the viewer.
    viewer.AfterLoading = [v] {
        if (v && !Playdeck::ViewerStartSlideshow.isEmpty())
            LaunchSlideshow(*v, Playdeck::ViewerStartSlideshow, QString());
    };
}

void SlideshowView::LaunchSlideshow(frmPlaydeckProject& viewer, const QString& path, const QString& recordText)
{
    SlideshowView& view = Of(viewer);
    SlideshowPresenter& p = view.m_presenter;
    p.SlideshowPaused = false;
    // Every show starts with the bar's buttons in their normal looks.
    view.UnhighlightSlideshowControl(true);
    // SlideshowPaused has to be cleared before this, since SetButtonPicture reads it: false gives
    // the middle button its pause picture.
    for (SlideshowBarButton* b : {view.imgLeft, view.imgPlayPause, view.imgRight})
        view.SetButtonPicture(b, 0);
    view.m_bar.Launch();
    view.m_bar.tmrHidingSlideshowControls().SetEnabled(false);
    const int rowBefore = viewer.Grid().CurrentRow();
    const FolderGrid& grid = viewer.Grid();
    const SlideshowShow::Launch outcome = view.m_show.LaunchSlideshow(
        path, recordText, [&grid](const QString& body) { return FindSlideRow(grid, body); });
    // LeaveSlideshowMode reads this property to tell m_mode.Leave which row was current before the
    // show.
    view.setProperty("rowBeforeSlideshow", rowBefore);
    if (outcome == SlideshowShow::Launch::Failed) {
        p.SlideshowMode = false;
        return;
    }
    if (outcome == SlideshowShow::Launch::NoImages) {
        cv::ShowMessage(QStringLiteral("No images in this slideshow."), cv::PromptIcon::Exclamation);
        return;
    }
    // The mode comes before the first slide: it empties m_shown, so that the slide appears without
    // a fade, and lays out the picture area, whose size the slide is painted for.
    view.ChangeToSlideshowMode(true);
    p.ShowSlideshowPicture();
    view.ShowSlideshowControls(true);
    view.StartSlideshowMusic();
    viewer.setWindowTitle(QString());
    // Maximizing waits until m_mode.Enter has recorded the window's earlier state. The first slide
    // was painted for the smaller window; the resize that follows has it painted again through
    // LayOut and FitShownSlide.
    viewer.showMaximized();
    viewer.grid->hide();
    view.LayOut();
}

SlideshowView::SlideshowView(frmPlaydeckProject& viewer) : QWidget(&viewer), m_viewer(viewer)
{
    setObjectName(QStringLiteral("SlideshowView"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    // keyPressEvent needs the keyboard focus, which ChangeToSlideshowMode asks for when a show
    // starts.
    setFocusPolicy(Qt::StrongFocus);
    hide();

    pctSlideshowTitle = new QWidget(this);
    pctSlideshowTitle->setObjectName(QStringLiteral("pctSlideshowTitle"));
    pctSlideshowTitle->setAutoFillBackground(true);
    pctSlideshowTitle->setPalette(pal);
    lblSlideshowTitle = new QLabel(pctSlideshowTitle);
    lblSlideshowTitle->setObjectName(QStringLiteral("lblSlideshowTitle"));
    // The area keeps a reference to m_shown, so from here on assigning m_shown and repainting is
    // enough to change the picture.
    pctPicture = new SlidePictureArea(m_shown, this);
    pctPicture->setObjectName(QStringLiteral("pctPicture"));
    pctPicture->installEventFilter(this);

    pctSlideshowControls = new QWidget(this);
    pctSlideshowControls->setObjectName(QStringLiteral("pctSlideshowControls"));
    pctSlideshowControls->setAutoFillBackground(true);
    QPalette bar = pal;
    bar.setColor(QPalette::Window, QColor(0x50, 0x50, 0x50));
    pctSlideshowControls->setPalette(bar);
    // Without tracking, Qt reports movements only while a mouse button is held. The bar and its
    // children need plain movements too, for lighting the controls and keeping the pointer
    // visible.
    pctSlideshowControls->setMouseTracking(true);
    pctSlideshowControls->installEventFilter(this);
    // The buttons in their holder, each showing its normal picture.
    Picture2 = new QWidget(pctSlideshowControls);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    Picture2->setGeometry(8, 4, 169, 49);
    Picture2->setMouseTracking(true);
    Picture2->installEventFilter(this);
    imgLeft = new SlideshowBarButton(Picture2);
    imgPlayPause = new SlideshowBarButton(Picture2);
    imgRight = new SlideshowBarButton(Picture2);
    imgLeft->setObjectName(QStringLiteral("imgLeft"));
    imgPlayPause->setObjectName(QStringLiteral("imgPlayPause"));
    imgRight->setObjectName(QStringLiteral("imgRight"));
    imgLeft->setGeometry(4, 2, 55, 46);
    imgPlayPause->setGeometry(61, 2, 48, 46);
    imgRight->setGeometry(111, 2, 53, 46);
    // All three buttons must exist before this loop, because SetButtonPicture compares its
    // argument with imgLeft and imgRight to choose the pictures.
    for (SlideshowBarButton* b : {imgLeft, imgPlayPause, imgRight}) {
        b->installEventFilter(this);
        SetButtonPicture(b, 0);
    }
    lblProgress = new QLabel(pctSlideshowControls);
    lblPictureTitle = new QLabel(pctSlideshowControls);
    for (QLabel* l : {lblProgress, lblPictureTitle}) {
        l->setStyleSheet(QStringLiteral("color: white; font: 9pt 'Arial';"));
        l->setMouseTracking(true);
        l->installEventFilter(this);
    }
    lblProgress->setGeometry(kTrackLeft, 6, 120, 16);
    const frmPlaydeckGraphics& graphics = frmPlaydeckGraphics::Get();
    pctProgress = new QLabel(pctSlideshowControls);
    pctProgress->setObjectName(QStringLiteral("pctProgress"));
    pctProgress->setScaledContents(true);
    pctProgress->setPixmap(graphics.imgProgressForSlider);
    pctProgress->installEventFilter(this);
    // The track's end stops: a black line just before it and one just after.
    for (QWidget** stop : {&Line1, &Line2}) {
        *stop = new QWidget(pctSlideshowControls);
        (*stop)->setAutoFillBackground(true);
        QPalette black = pal;
        black.setColor(QPalette::Window, Qt::black);
        (*stop)->setPalette(black);
        (*stop)->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    Line1->setObjectName(QStringLiteral("Line1"));
    Line2->setObjectName(QStringLiteral("Line2"));
    pctSlider = new QLabel(pctSlideshowControls);
    pctSlider->setObjectName(QStringLiteral("pctSlider"));
    pctSlider->setPixmap(graphics.pctSliderNormal);
    pctSlider->setCursor(Qt::PointingHandCursor);
    pctSlider->installEventFilter(this);
    cmdSlideshowOptions = new DarkButton(QStringLiteral("Slideshow Options"), pctSlideshowControls);
    cmdQuitSlideshow = new DarkButton(QStringLiteral("Quit Slideshow"), pctSlideshowControls);
    for (DarkButton* b : {cmdSlideshowOptions, cmdQuitSlideshow}) {
        b->setMouseTracking(true);
        b->installEventFilter(this);
    }
    for (QWidget* w : {pctProgress, pctSlider})
        w->setMouseTracking(true);
    pctSlideshowControls->hide();

    // After a request to leave, the mode is already off while the sound still fades; the bar's
    // picture buttons do nothing in that time.
    connect(imgLeft, &SlideshowBarButton::clicked, this, [this] {
        if (m_presenter.SlideshowMode)
            m_presenter.imgLeft_Click();
    });
    connect(imgRight, &SlideshowBarButton::clicked, this, [this] {
        if (m_presenter.SlideshowMode)
            m_presenter.imgRight_Click();
    });
    connect(imgPlayPause, &SlideshowBarButton::clicked, this, [this] {
        if (!m_presenter.SlideshowMode)
            return;
        m_presenter.imgPlayPause_Click();
        // Has to follow imgPlayPause_Click: SetButtonPicture reads SlideshowPaused afresh to
        // choose between the play and the pause picture.
        SetButtonPicture(imgPlayPause, 1);
    });
    connect(cmdQuitSlideshow, &DarkButton::clicked, this, [this] { ChangeToSlideshowMode(false); });
    connect(cmdSlideshowOptions, &DarkButton::clicked, this, [this] {
        if (m_viewer.mnuOptions)
            m_viewer.mnuOptions->popup(cmdSlideshowOptions->mapToGlobal(QPoint(0, 0)));
    });
    // m_bar holds the bar's position and visibility; PlaceBar brings the widgets in line with them
    // at each change.
    m_bar.Changed = [this] { PlaceBar(); };
    viewer.installEventFilter(this);
}

bool SlideshowView::Fading() const
{
    // Without the menu entry there is no fading, and slides replace each other at once.
    return m_viewer.mnuFadePictures && m_viewer.mnuFadePictures->isChecked();
}

// Entering is complete when this returns. Leaving switches off the flags and timers now, but
// LeaveSlideshowMode follows only after the sound has faded, or directly when there is no
// multimedia.
void SlideshowView::ChangeToSlideshowMode(bool on)
{
    try {
        frmMusicControls* music = frmMusicControls::Instance();
        // A missing music form counts as no multimedia, so every use of music below is behind this
        // flag.
        const bool noMultimedia = Playdeck::NoMultimedia || !music;
        if (on) {
            const bool backgroundRuns
                = !noMultimedia && music->leadPlayBackground && music->leadPlayBackground->IsRunning();
            if (!noMultimedia) {
                // Leaving a show fades both players down, so a new show sets them back to 100
                // before any music starts.
                mdlPlaydeck2::SetLeadVolume(music->leadPlayerSlideshow1, 100);
                mdlPlaydeck2::SetLeadVolume(music->leadPlayerSlideshow2, 100);
            }
            // Records the state to go back to, and so must run before the grid is hidden on the
            // next line. The window state is 2 for maximized, 1 for minimized and 0 otherwise.
            m_mode.Enter(m_viewer.grid->isVisible(), m_viewer.isMaximized() ? 2 : (m_viewer.isMinimized() ? 1 : 0),
                backgroundRuns, noMultimedia);
            m_viewer.grid->hide();
            // A show starts on its first slide whole: nothing of another
            // show is left to fade from.
            m_fade.Skip();
            m_shown = QImage();
            m_previous = QImage();
            // Without a painter, FitShownSlide has nothing to redraw when LayOut runs below.
            m_slidePicture = nullptr;
            m_presenter.SlideshowMode = true;
            m_presenter.NoMultimediaMode = noMultimedia;
            m_viewer.SlideshowMode = true;
            setGeometry(m_viewer.rect());
            show();
            raise();
            setFocus();
            LayOut();
            return;
        }
        // Leaving: once, however often it is asked for while the sound fades.
        if (!m_presenter.SlideshowMode)
            return;
        m_viewer.ShowMouseCursor(1);
        // A picture that still fades in stands whole at once, and nothing
        // of its slide follows it.
        m_fade.Skip();
        // Cleared before the sound fades, so that a second request returns at the test above and
        // keys and button clicks have no effect meanwhile.
        m_presenter.SlideshowMode = false;
        m_viewer.SlideshowMode = false;
        // Both timers stop now, or a new slide or piece of music could start during the fade.
        m_presenter.tmrSlideshow().SetEnabled(false);
        m_viewer.Media().Sound().tmrSlideshowPlayNextMusic().SetEnabled(false);
        m_bar.Leave();
        pctSlideshowTitle->hide();
        // Each leave takes its own number. If a show is left (1), another is launched and left too
        // (2) while the first fade still runs, the first callback finds 1 against 2 and does
        // nothing; only the second gives the window back.
        const int leave = ++m_leaveStep;
        // The fade ends later, when the view may already be destroyed; the guarded pointer is null
        // then.
        QPointer<SlideshowView> self(this);
        const auto rest = [self, leave] {
            // A show launched meanwhile keeps the window.
            if (self && leave == self->m_leaveStep && !self->m_presenter.SlideshowMode)
                self->LeaveSlideshowMode();
        };
        if (noMultimedia) {
            rest();
            return;
        }
        // The show's music and narration fade out one after the other, and
        // the two music players stop, before the window goes back.
        QPointer<PlaydeckPlayer> slide1 = music->leadPlayerSlideshow1;
        QPointer<PlaydeckPlayer> slide2 = music->leadPlayerSlideshow2;
        // The narration is faded here with the music, but it is stopped in LeaveSlideshowMode,
        // through StopNarration. The players are held by guarded pointers, as they may be gone
        // when the fade ends.
        mdlPlaydeck2::ChangeLeadVolumes({slide1, slide2, music->leadNarration}, 0, 0.5f, {}, [slide1, slide2, rest] {
            for (PlaydeckPlayer* player : {slide1.data(), slide2.data()})
                if (player && player->Control())
                    player->Control()->Stop();
            rest();
        });
    } catch (const std::exception& e) {
        cv::ReportException(QStringLiteral("ChangeToSlideshowMode"), e);
    }
}

void SlideshowView::LeaveSlideshowMode()
{
    try {
        StopNarration();
        const SlideshowModeReturn back
            = m_mode.Leave(Playdeck::ViewerStartSlideshow, property("rowBeforeSlideshow").toInt());
        m_viewer.grid->setVisible(back.gridVisible);
        hide();
        // Returns at once, as the steps below would bring back a window that is being closed.
        if (back.closeViewer) {
            m_viewer.Unload();
            return;
        }
        // State 2 is maximized, which the window already is since the launch. The other states,
        // minimized included, go back to a normal window.
        if (back.windowState != 2)
            m_viewer.showNormal();
        m_shown = QImage();
        m_previous = QImage();
        m_slidePicture = nullptr;
        // The item shown again fades in from black, as after no picture.
        m_viewer.Picture().Clear();
        // A row of 0 or less means there is no item to go back to, and the grid's selection is
        // left alone.
        if (back.row > 0) {
            m_viewer.Grid().SetCurrentRow(back.row);
            m_viewer.ShowItem(back.row);
        }
        // Called directly because the window's size may be unchanged, in which case no resize
        // event would lay the viewer out again.
        m_viewer.Form_Resize();
        if (back.restartBackgroundMusic && RestartBackgroundMusic)
            RestartBackgroundMusic();
    } catch (const std::exception& e) {
        cv::ReportException(QStringLiteral("ChangeToSlideshowMode"), e);
    }
}

void SlideshowView::StartSlideshowMusic()
{
    // The show's music plays on the viewer's two slideshow players, from its
    // first entry, with this show's fade settings.
    ViewerSoundPanel& sound = m_viewer.Media().Sound();
    // Stopped first, so that a timer still running from an earlier show cannot start another entry
    // on top of the one started below.
    sound.tmrSlideshowPlayNextMusic().SetEnabled(false);
    sound.MusicList = m_show.MusicList;
    sound.CurrentMusic = 0;
    sound.FadeInMusic = m_show.PlaySettings.FadeInMusic;
    sound.FadeBackgroundMusic = m_show.PlaySettings.FadeBackgroundMusic;
    sound.PlayNextMusic();
}

void SlideshowView::resizeEvent(QResizeEvent*)
{
    LayOut();
}

// The order matters: ShowSlideTitle settles the size of the picture area, FitShownSlide repaints
// the slide for that size, and the bar is placed last.
void SlideshowView::LayOut()
{
    // Setting the geometry can call LayOut again through resizeEvent. The comparison ends that: on
    // the inner call the sizes already match.
    if (parentWidget() && geometry() != parentWidget()->rect())
        setGeometry(parentWidget()->rect());
    ShowSlideTitle(lblObjectTitle);
    FitShownSlide();
    m_bar.SetHeights(height(), kBarHeight);
    m_bar.Layout();
}

void SlideshowView::FitShownSlide()
{
    // The slide shown is painted for the picture area it has now, as a
    // picture is fitted to its box at every resize (the window maximized
    // once the show has begun, or sized by the user).
    const QSize area = pctPicture->size();
    // Does nothing before the first slide, when the image already has the area's size, or when the
    // area is empty.
    if (!m_slidePicture || m_shown.isNull() || m_shown.size() == area || area.isEmpty())
        return;
    try {
        // A running fade has to end first: its steps draw frames of the old size and would
        // overwrite the newly fitted image.
        m_fade.Finish();
        const QImage fitted = m_slidePicture(area);
        // A null result keeps the old image rather than blanking the slide.
        if (!fitted.isNull())
            m_shown = fitted;
        pctPicture->update();
    } catch (const std::exception&) {
        // A layout step that fails is skipped; the next slide paints anew.
    }
}

void SlideshowView::PlaceBar()
{
    pctSlideshowControls->setGeometry(0, m_bar.Top, width(), kBarHeight);
    pctSlideshowControls->setVisible(m_bar.Visible);
    if (m_bar.Visible)
        pctSlideshowControls->raise();
    // The buttons at the right edge, the track ending 24 pixels before them.
    const int w = width();
    cmdQuitSlideshow->setGeometry(w - 130, 12, 122, 32);
    cmdSlideshowOptions->setGeometry(w - 130 - 148, 12, 144, 32);
    // In a window 1280 wide the options button starts at 1280 - 278 = 1002, so the track is 1002 -
    // 208 = 794 wide and ends at 978. The minimum of 16 leaves the knob some room in a very narrow
    // window and keeps the clamps in eventFilter valid, with their upper limit above the lower.
    const int trackWidth = std::max(kKnobWidth + 1, cmdSlideshowOptions->x() - (kTrackLeft + 24));
    pctProgress->setGeometry(kTrackLeft, kTrackTop, trackWidth, kTrackHeight);
    Line1->setGeometry(kTrackLeft - 1, kTrackTop - 2, 1, kTrackHeight + 4);
    Line2->setGeometry(kTrackLeft + trackWidth, kTrackTop - 2, 1, kTrackHeight + 4);
    // During a drag the knob follows the pointer, and a layout must not pull it back to the
    // current slide.
    if (!m_sliderDragging)
        UpdateSlider();
    // The title takes what the progress text leaves of the track's width: with a text 110 wide on
    // a track of 794 it starts at 294 and is 684 wide.
    lblPictureTitle->setGeometry(
        lblProgress->x() + lblProgress->width(), 6, std::max(0, trackWidth - lblProgress->width()), 16);
}

void SlideshowView::ShowSlideTitle(const QString& title)
{
    const int w = width(), h = height();
    if (m_presenter.SlideDisplayTitle) {
        // The title band is a tenth of the height: of 1080 pixels it takes 108 and the picture
        // gets the other 972.
        const int band = h / 10;
        pctSlideshowTitle->setGeometry(0, 0, w, band);
        pctPicture->setGeometry(0, band, w, h - band);
        pctSlideshowTitle->show();
    } else {
        pctSlideshowTitle->hide();
        pctPicture->setGeometry(0, 0, w, h);
    }
    TextMeasure measure(PlayerTextSlide::SetFontNameOrArial(m_presenter.SlideTitleFont));
    const int band = pctSlideshowTitle->height();
    // The callback measures the title at each size it is asked for, with the same font the label
    // will use.
    const int size = SlideTitleFontSize(w, band, title, [&](int s, const QString& t) {
        measure.SetPointSize(s);
        return TextExtent {measure.Width(t), measure.Height(t)};
    });
    QFont font = measure.Font();
    // The measurer is left at whichever size was tried last, so the chosen size is set again on
    // the copied font.
    font.setPointSize(size);
    lblSlideshowTitle->setFont(font);
    QPalette pal = lblSlideshowTitle->palette();
    pal.setColor(QPalette::WindowText, FromBgr(m_presenter.SlideTitleColor));
    lblSlideshowTitle->setPalette(pal);
    lblSlideshowTitle->setText(title);
    lblSlideshowTitle->adjustSize();
    // Centring uses the label's real size, so it has to come after adjustSize.
    lblSlideshowTitle->move((w - lblSlideshowTitle->width()) / 2, (band - lblSlideshowTitle->height()) / 2);
}

// Puts next on the picture area and calls then once it stands: before returning when there is no
// fade, otherwise from the fade's end.
void SlideshowView::ShowImage(const QImage& next, std::function<void()> then)
{
    // A picture that still fades in gives way whole to this one.
    m_fade.Skip();
    const QSize area = pctPicture->size();
    // A blend needs two pictures of the same size. With no picture yet, or one painted for another
    // size of the area, the new one replaces it directly.
    if (!Fading() || m_shown.isNull() || m_shown.size() != area) {
        m_shown = next;
        // Paints immediately instead of waiting for the event loop, so the slide is on screen
        // before then() runs.
        pctPicture->repaint();
        then();
        return;
    }
    // The fade overwrites m_shown at each step, so the picture it starts from is kept apart.
    // Blending onto m_shown itself would pile the steps up.
    m_previous = m_shown;
    m_fade.Start(
        m_presenter.SlideshowMode ? kSlideshowFadeMs : kBrowsingFadeMs,
        [this, next, area](int alpha) {
            QImage frame(area, QImage::Format_RGB32);
            frame.fill(Qt::black);
            QPainter p(&frame);
            p.setCompositionMode(QPainter::CompositionMode_Source);
            p.drawImage(0, 0, m_previous);
            p.setCompositionMode(QPainter::CompositionMode_SourceOver);
            // The new picture is laid over the old at alpha / 255: an alpha of 51 gives 0.2, a
            // fifth of the new picture and four fifths of the old.
            p.setOpacity(alpha / 255.0);
            p.drawImage(0, 0, next);
            p.end();
            // The last step keeps the new image itself rather than a blend.
            m_shown = alpha >= 255 ? next : frame;
            ++m_fadeFrames;
            pctPicture->repaint();
        },
        [this, then = std::move(then)] {
            // A viewer closed while the picture faded plays nothing more.
            if (!m_viewer.Unloaded())
                then();
        });
}

void SlideshowView::ShowPictureSlide(const PictureSlideLook& look, std::function<void()> shown)
{
    const FolderGridRow& row = m_viewer.Grid().Row(look.row);
    lblObjectTitle = row.main;
    // Done before painting, because showing or hiding the title band changes the size of the
    // picture area used below.
    ShowSlideTitle(lblObjectTitle);
    const QString path
        = Playdeck::ProjectPath + QStringLiteral("Files/") + row.parentFolder + QLatin1Char('/') + row.filename;
    const QRgb background = FromBgr(look.background).rgb();
    const bool whiteBorder = m_viewer.Preferences.whiteBorder;
    // Without face labels an empty record is used, and DrawFaceLabels returns at once.
    const cv::facelabels::FaceLabelRecord labels
        = look.faceLabels ? ItemDisplay::Describe(row.data).faceLabels : cv::facelabels::FaceLabelRecord();
    // The painter is kept and run again at later resizes, so it captures copies. A reference to
    // look or to the grid row might no longer be valid by then.
    m_slidePicture = [path, background, whiteBorder, labels](const QSize& area) {
        QImage canvas(area, QImage::Format_RGB32);
        canvas.fill(background);
        // If the picture cannot be loaded, the slide is a plain canvas in the background colour
        // and the show goes on.
        const PictureCanvas::Loaded loaded = PictureCanvas::LoadPicture(path, area);
        if (!loaded.picture.isNull()) {
            const PictureGeometry::Fit fit = PictureGeometry::FitPicture(
                float(area.width()), float(area.height()), loaded.picture.width(), loaded.picture.height());
            canvas = PictureCanvas::BuildCanvas(loaded.picture, fit, background, whiteBorder);
            DrawFaceLabels(canvas, fit, labels);
        }
        return canvas;
    };
    const QImage canvas = m_slidePicture(pctPicture->size());
    // The previous slide's narration stops before the new picture begins to appear.
    StopNarration();
    // The backslash is the separator NarrationFor splits at, unlike the slashes in the path above.
    const QString item = row.parentFolder + QLatin1Char('\\') + row.filename;
    ShowImage(canvas, [this, item, shown = std::move(shown)] {
        // The item's narration plays with its slide when the show asks for it.
        frmMusicControls* music = frmMusicControls::Instance();
        if (!m_presenter.NoMultimediaMode && music && music->leadNarration && music->leadNarration->Control()
            && m_show.PlaySettings.AutoPlaySounds) {
            const QString narration = NarrationFor(item);
            if (!narration.isEmpty()) {
                // Leaving a show fades the narration down as well, so its volume is set again
                // before each start.
                mdlPlaydeck2::SetLeadVolume(music->leadNarration, 100);
                music->leadNarration->Control()->SetSourceFile(narration);
                music->leadNarration->Control()->Run();
            }
        }
        // Called last and in every case, with or without narration, so whatever it does comes
        // after the narration was told to run.
        shown();
    });
}

void SlideshowView::ShowTextSlide(const TextSlideLook& look, std::function<void()> shown)
{
    QImage bitmap;
    // Every override needs exactly one restore. The catch below lets the code reach
    // restoreOverrideCursor even when drawing fails; otherwise the wait cursor would stay.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        StopNarration();
        lblObjectTitle = look.title;
        lblSlideshowTitle->clear();
        // Read once and captured, so a redraw at a later resize uses the same setting as the first
        // drawing.
        const bool quick = !Fading();
        m_slidePicture = [look, quick](const QSize& area) {
            QImage drawn;
            PlayerTextSlide::GenerateTextSlide_DLL(drawn, area.width(), area.height(), look.background, look.fontColor,
                look.font, look.text, look.borderLines, look.dropShadow, look.fontSize, quick);
            return drawn;
        };
        bitmap = m_slidePicture(pctPicture->size());
    } catch (const std::exception& e) {
        cv::ReportException(QStringLiteral("ShowTextSlide"), e);
        bitmap = QImage();
    }
    QApplication::restoreOverrideCursor();
    // Nothing drawn: the slide goes on without a new picture.
    if (bitmap.isNull()) {
        shown();
        return;
    }
    ShowImage(bitmap, std::move(shown));
}

QString SlideshowView::NarrationFor(const QString& folderFilename)
{
    // Splits at the first backslash: "Summer\beach.jpg" is looked up as beach.jpg in the project's
    // Files/Summer/ folder. Without a backslash the result is empty, meaning no narration.
    const qsizetype slash = folderFilename.indexOf(QLatin1Char('\\'));
    if (slash < 0)
        return QString();
    return ItemDisplay::FindNarration(
        Playdeck::ProjectPath + QStringLiteral("Files/") + folderFilename.left(slash) + QLatin1Char('/'),
        folderFilename.mid(slash + 1));
}

qint32 SlideshowView::SoundLengthMs(const QString& path)
{
    return mdlAudio::GetSoundLengthViaPlayer(path);
}

bool SlideshowView::NarrationPlaying()
{
    frmMusicControls* music = frmMusicControls::Instance();
    return music && music->leadNarration && music->leadNarration->IsRunning();
}

void SlideshowView::StopNarration()
{
    frmMusicControls* music = frmMusicControls::Instance();
    if (music && music->leadNarration && music->leadNarration->Control() && music->leadNarration->IsRunning())
        music->leadNarration->Control()->Stop();
}

void SlideshowView::UpdateSlideshowControls()
{
    lblProgress->setText(QStringLiteral("Picture %1 of %2      ").arg(m_show.CurrentSlide).arg(m_show.SlideCount));
    lblProgress->adjustSize();
    lblPictureTitle->setText(lblObjectTitle.trimmed());
    // Comes after the texts are set, because PlaceBar puts the title to the right of the progress
    // text, whose width has just changed.
    PlaceBar();
}

void SlideshowView::UpdateSlider()
{
    if (m_sliderDragging)
        return;
    const QRect t = pctProgress->geometry();
    const int left
        = KnobLeftForSlide(t.left(), t.width(), kKnobWidth, m_show.CurrentSlide, m_show.SlideCount, pctSlider->x());
    // Centres the knob on the track's height: 32 + (12 - 15) / 2 is 31, as the integer division
    // rounds -1.5 to -1.
    pctSlider->setGeometry(left, t.top() + (t.height() - kKnobHeight) / 2, kKnobWidth, kKnobHeight);
    pctSlider->raise();
}

// Turns the knob's position into a slide number. With jump false only the two texts change, as a
// preview during a drag; with jump true the presenter goes to that slide.
void SlideshowView::UpdateSlideshowPositionFromSlider(bool jump)
{
    const QRect t = pctProgress->geometry();
    const int n = SlideForKnob(pctSlider->x(), t.left(), t.width(), kKnobWidth, m_show.SlideCount, m_show.EntryCount());
    if (jump) {
        m_presenter.JumpTo(n);
        return;
    }
    lblProgress->setText(QStringLiteral("Picture %1 of %2      ").arg(n).arg(m_show.SlideCount));
    const FolderGrid& grid = m_viewer.Grid();
    lblPictureTitle->setText(GetSlideTitle(m_show, n, [&grid](int row) { return grid.Row(row).main; }).trimmed());
}

void SlideshowView::keyPressEvent(QKeyEvent* event)
{
    // The show is over while its sound fades out: its keys are done.
    if (!m_presenter.SlideshowMode) {
        event->accept();
        return;
    }
    const ViewerKeys::Outcome o
        = ViewerKeys::FormKeyDown(SlideshowKeyCode(event), event->modifiers() & Qt::ShiftModifier,
            event->modifiers() & Qt::ControlModifier, event->modifiers() & Qt::AltModifier, true, false);
    switch (o.action) {
    case ViewerKeys::Action::LeaveSlideshow:
        ChangeToSlideshowMode(false);
        break;
    case ViewerKeys::Action::NextSlide:
        m_presenter.imgRight_Click();
        break;
    case ViewerKeys::Action::PreviousSlide:
        m_presenter.imgLeft_Click();
        break;
    case ViewerKeys::Action::PlayPause:
        // Emits the button's own signal, so the key takes the same path as a click, pause picture
        // included.
        imgPlayPause->clicked();
        break;
    default:
        break;
    }
    // Accepted even when the key does nothing, so that it does not go on to the viewer behind the
    // show.
    event->accept();
}

// Returning true keeps the event from the watched widget; returning false lets it through after
// the work here.
bool SlideshowView::eventFilter(QObject* watched, QEvent* event)
{
    try {
        const auto type = event->type();
        if (watched == &m_viewer) {
            // The viewer's own layout runs on every resize: the slideshow
            // keeps the whole window and the folder list stays hidden.
            if ((type == QEvent::Resize || type == QEvent::Show || type == QEvent::WindowStateChange)
                && m_presenter.SlideshowMode) {
                // After the viewer's own handler has laid it out.
                QMetaObject::invokeMethod(
                    this,
                    [this] {
                        // This runs later from the event queue, and the show may have been left in
                        // the meantime.
                        if (!m_presenter.SlideshowMode)
                            return;
                        m_viewer.grid->hide();
                        LayOut();
                        raise();
                    },
                    Qt::QueuedConnection);
            }
            return false;
        }
        // From here on only mouse events and Enter or Leave matter. mouse is null for the latter
        // two, so each use of it is guarded.
        auto* mouse = dynamic_cast<QMouseEvent*>(event);
        if (!mouse && type != QEvent::Enter && type != QEvent::Leave)
            return false;
        if (watched == pctPicture && type == QEvent::MouseMove) {
            UnhighlightSlideshowControl(true);
            // The pointer shows while it moves and goes again after a while.
            m_viewer.ShowMouseCursor(1);
            // Over the picture the timer that hides the pointer is started; over the bar and its
            // controls it is switched off, so the pointer stays visible there.
            m_viewer.tmrHideMouseCursor().SetEnabled(true);
            m_bar.PictureMouseMove(int(mouse->position().y()), pctPicture->height());
            return false;
        }
        if (watched == pctPicture || watched == this)
            return false;
        for (SlideshowBarButton* b : {imgLeft, imgPlayPause, imgRight})
            if (watched == b)
                return ButtonMouse(b, type);
        // Between the buttons no button is under the pointer, so the last one lit goes back to its
        // normal look.
        if (watched == Picture2) {
            if (type == QEvent::MouseMove)
                UnhighlightSlideshowControl(true);
            return false;
        }
        if (type == QEvent::MouseMove || type == QEvent::Enter) {
            m_bar.BarMouseMove();
            m_viewer.ShowMouseCursor(1);
            m_viewer.tmrHideMouseCursor().SetEnabled(false);
            if (watched == pctSlideshowControls || watched == pctProgress)
                UnhighlightSlideshowControl(true);
            else if (watched == pctSlider)
                mdlPlaydeck2::SetSliderHighlight(&m_viewer, true); // the knob lights under the pointer
        }
        // Once the pointer has left the knob (at the end of a drag, when it
        // is let go), the knob is no longer lit.
        if (watched == pctSlider && type == QEvent::Leave && !m_sliderDragging)
            mdlPlaydeck2::SetSliderHighlight(&m_viewer, false);
        if (watched == pctSlider && mouse) {
            if (type == QEvent::MouseButtonPress) {
                // Remembers where on the knob it was grabbed, so that it does not jump to put its
                // left edge under the pointer.
                m_sliderGrabX = int(mouse->position().x());
                m_sliderDragging = true;
                m_presenter.SliderDragging = true;
                return true;
            }
            if (type == QEvent::MouseMove && m_sliderDragging) {
                const QRect t = pctProgress->geometry();
                // The pointer's position is relative to the knob, which itself moves. A knob at
                // 300 grabbed at 5, with the pointer now at 12, goes to 300 - 5 + 12 = 307. The
                // limits keep the whole knob on the track.
                const int left = std::clamp(pctSlider->x() - m_sliderGrabX + int(mouse->position().x()), t.left(),
                    t.left() + t.width() - kKnobWidth);
                pctSlider->move(left, pctSlider->y());
                UpdateSlideshowPositionFromSlider(false);
                return true;
            }
            if (type == QEvent::MouseButtonRelease && m_sliderDragging) {
                // Cleared before the jump, because UpdateSlider leaves the knob alone for as long
                // as this is set.
                m_sliderDragging = false;
                m_presenter.SliderDragging = false;
                UpdateSlideshowPositionFromSlider(true);
                return true;
            }
        }
        if (watched == pctProgress && mouse && type == QEvent::MouseButtonPress) {
            const QRect t = pctProgress->geometry();
            // Centres the knob on the click: 100 pixels into the track it goes to 184 + 100 - 7 =
            // 277, within the track's ends.
            const int left = std::clamp(
                t.left() + int(mouse->position().x()) - kKnobWidth / 2, t.left(), t.left() + t.width() - kKnobWidth);
            // A click that would leave the knob where it is causes no jump.
            if (left != pctSlider->x()) {
                pctSlider->move(left, pctSlider->y());
                UpdateSlideshowPositionFromSlider(true);
            }
            return true;
        }
        // A movement over one of the bar's controls is that control's own:
        // it does not reach the bar behind it as well.
        if (type == QEvent::MouseMove && watched != pctSlideshowControls)
            return true;
    } catch (const std::exception& e) {
        cv::ReportException(QStringLiteral("SlideshowControls"), e);
    }
    return false;
}

void SlideshowView::SetButtonPicture(SlideshowBarButton* button, int look)
{
    const frmPlaydeckGraphics& graphics = frmPlaydeckGraphics::Get();
    const QPixmap* looks = button == imgLeft ? graphics.imgLeft
        : button == imgRight                 ? graphics.imgRight
        : m_presenter.SlideshowPaused        ? graphics.imgPlay
                                             : graphics.imgPause;
    // look is the index into a table of four pictures, so it is kept within 0 to 3.
    look = std::clamp(look, 0, 3);
    button->SetLook(looks[look], look);
}

void SlideshowView::UnhighlightSlideshowControl(bool resetSlider)
{
    // ButtonMouse passes false when the pointer leaves a button, which leaves the knob's lighting
    // as it is.
    if (resetSlider)
        mdlPlaydeck2::SetSliderHighlight(&m_viewer, false);
    if (SlideshowBarButton* b = HighlightedSlideshowControl.data()) {
        // Forgotten before the redraw, so at most one button is held as lit at any time.
        HighlightedSlideshowControl.clear();
        SetButtonPicture(b, b->isEnabled() ? 0 : 2);
    }
}

// Returns false on every path: the button must still get the event itself, or it could not tell
// that it was clicked.
bool SlideshowView::ButtonMouse(SlideshowBarButton* button, QEvent::Type type)
{
    if (type == QEvent::Leave) {
        // The pointer went off the button: its own look again.
        if (HighlightedSlideshowControl == button)
            UnhighlightSlideshowControl(false);
        return false;
    }
    if (type != QEvent::Enter && type != QEvent::MouseMove && type != QEvent::MouseButtonPress
        && type != QEvent::MouseButtonRelease)
        return false;
    m_bar.BarMouseMove();
    // True only on the first event over this button. Later movements then change no picture, so a
    // pressed button keeps its pressed look until it is released or the pointer leaves.
    const bool newlyLit = HighlightedSlideshowControl != button;
    if (newlyLit) {
        UnhighlightSlideshowControl(true);
        HighlightedSlideshowControl = button;
    }
    if (type == QEvent::MouseButtonPress)
        SetButtonPicture(button, 3);
    else if (type == QEvent::MouseButtonRelease || newlyLit)
        SetButtonPicture(button, 1);
    m_viewer.ShowMouseCursor(1);
    m_viewer.tmrHideMouseCursor().SetEnabled(false);
    return false;
}
