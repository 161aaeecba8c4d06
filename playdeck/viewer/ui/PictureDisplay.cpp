/*
 * Shows a picture fitted or zoomed in a box, with face labels over it, a zoom slider and a pan
 * window. Loading fills m_picture, LoadCurrentPicFromLead makes the fitted canvas from it, and
 * PaintThePicture puts that canvas or a zoomed view into the box's back image. Both also set
 * m_pictureRect and the shown size, by which labels are placed and clicks are turned into picture
 * points. Slider, plus, minus and held mouse buttons all work by moving the knob, from which
 * ZoomFactor is then read. A running fade writes the back image too, so building or painting ends
 * it first.
 */
#include "PictureDisplay.h"

#include "Clock.h"
#include "PictureCanvas.h"
#include "frmPanWindow.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

using namespace PictureGeometry;

namespace {

// The box the picture is painted into: it shows its back image, so painting
// needs no paint event of its own.
class LeadBox final : public QWidget {
public:
    explicit LeadBox(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("pctLeadReplacement"));
        setMouseTracking(true);
        // The attribute promises Qt that paintEvent covers every pixel. The black fill there keeps
        // the promise when the back image is null or smaller than the box.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    QImage back;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::black);
        p.drawImage(0, 0, back);
    }
};

// Red sits in the lowest byte, then green, then blue: 0x0000ff gives pure red. The top byte is
// ignored.
QColor WindowsColor(qint32 value)
{
    return QColor(value & 0xff, (value >> 8) & 0xff, (value >> 16) & 0xff);
}

QLabel* SliderImage(QWidget* parent, const char* name, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setAlignment(Qt::AlignCenter);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, Qt::white);
    l->setPalette(pal);
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(10);
    f.setBold(true);
    l->setFont(f);
    l->setCursor(Qt::PointingHandCursor);
    return l;
}

} // namespace

PictureDisplay::PictureDisplay(QWidget* pctPicture, QWidget* pctZoomSlide, int twipsPerPixelX, int twipsPerPixelY)
        : QObject(pctPicture), m_pctPicture(pctPicture), m_pctZoomSlide(pctZoomSlide), m_tx(twipsPerPixelX),
          m_ty(twipsPerPixelY), m_tmrZoom(cv::CurrentClock().CreateTimer())
{
    pctLeadReplacement = new LeadBox(pctPicture);
    pctLeadReplacement->setGeometry(pctPicture->rect());
    lblNotShown = new QLabel(QStringLiteral("This picture could not be shown."), pctLeadReplacement);
    lblNotShown->setObjectName(QStringLiteral("lblNotShown"));
    lblNotShown->setAlignment(Qt::AlignCenter);
    QPalette pal = lblNotShown->palette();
    pal.setColor(QPalette::WindowText, QColor(192, 192, 192));
    lblNotShown->setPalette(pal);
    lblNotShown->hide();

    // The slider as designed (twips): minus, the track with its stops, the
    // knob, plus.
    auto px = [this](float twips, bool horizontal) { return int(std::lround(twips / (horizontal ? m_tx : m_ty))); };
    // px rounds design units to whole pixels: at 15 twips per pixel, 75 become 5 and 270 become
    // 18.
    imgZoomPlusMinus[0] = SliderImage(pctZoomSlide, "imgZoomPlusMinus0", QStringLiteral("\u2013"));
    imgZoomPlusMinus[0]->setGeometry(px(75, true), px(30, false), px(270, true), px(255, false));
    imgZoomPlusMinus[1] = SliderImage(pctZoomSlide, "imgZoomPlusMinus1", QStringLiteral("+"));
    imgZoomPlusMinus[1]->setGeometry(px(2610, true), px(30, false), px(270, true), px(255, false));
    auto* track = new QWidget(pctZoomSlide);
    track->setObjectName(QStringLiteral("Line1"));
    track->setAutoFillBackground(true);
    QPalette grey = track->palette();
    grey.setColor(QPalette::Window, QColor(64, 64, 64));
    track->setPalette(grey);
    track->setGeometry(
        px(m_slider.trackStart, true), px(150, false), px(m_slider.trackEnd - m_slider.trackStart, true), 1);
    // Presses on the line fall through to the slider behind it, where eventFilter turns them into
    // a large step.
    track->setAttribute(Qt::WA_TransparentForMouseEvents);
    imgZoomSlide = new QLabel(pctZoomSlide);
    imgZoomSlide->setObjectName(QStringLiteral("imgZoomSlide"));
    imgZoomSlide->setAutoFillBackground(true);
    QPalette knob = imgZoomSlide->palette();
    knob.setColor(QPalette::Window, QColor(208, 208, 208));
    imgZoomSlide->setPalette(knob);
    imgZoomSlide->setFrameShape(QFrame::Panel);
    imgZoomSlide->setFrameShadow(QFrame::Raised);
    imgZoomSlide->setGeometry(
        px(m_slider.trackStart, true), px(15, false), px(m_slider.knobWidth, true), px(255, false));
    // These widgets have no handlers of their own here: eventFilter does the work. The label
    // widgets get the same filter in MakeLabels.
    for (QObject* o : std::initializer_list<QObject*> {
             pctPicture, pctLeadReplacement, pctZoomSlide, imgZoomSlide, imgZoomPlusMinus[0], imgZoomPlusMinus[1]})
        o->installEventFilter(this);

    m_tmrZoom->SetInterval(10);
    m_tmrZoom->SetEnabled(false);
    m_tmrZoom->OnTick([this] { tmrZoom_Timer(); });
}

// The pan window is created for the top-level window, not for this object, and its callbacks
// capture this, so it must not outlive the display.
PictureDisplay::~PictureDisplay()
{
    if (m_pan)
        delete m_pan.data();
}

float PictureDisplay::BoxWidth() const
{
    return float(pctLeadReplacement->width());
}

float PictureDisplay::BoxHeight() const
{
    return float(pctLeadReplacement->height());
}

// The slider's visibility is the zoom mode; there is no separate flag. isVisibleTo looks only as
// far as the slider's parent, so hiding the whole window does not end the mode.
bool PictureDisplay::ZoomMode() const
{
    return m_pctZoomSlide->isVisibleTo(m_pctZoomSlide->parentWidget());
}

// The result tells at once whether the picture loaded, while then runs when the picture stands
// whole: before the return without a fade, otherwise at the end of the fade.
bool PictureDisplay::ShowPictureInLead(
    const QString& path, const cv::facelabels::FaceLabelRecord& labels, std::function<void(bool shown)> then)
{
    // A picture that still fades in gives way whole to this one, and what
    // was to follow it is left: this picture's own steps come instead.
    m_fade.Skip();
    // Zoom mode ends while the old picture is still in place. This can rebuild m_canvas for the
    // present box, so it also has to come before the canvas is kept as the fade's start.
    if (ZoomMode())
        imgZoom_Click();
    ClearLabels();
    // The picture shown so far is what the new one fades from; after no
    // picture, the fade's black ground.
    const QImage previous = m_canvas;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // Fitted, a JPEG is decoded at about the size it is shown at.
    const PictureCanvas::Loaded loaded = PictureCanvas::LoadPicture(path, pctLeadReplacement->size());
    // m_picture may be a reduced decode, while m_pictureSize is the size of the picture itself.
    // Fit, zoom and click geometry use the latter, and comparing the two tells whether a fuller
    // decode is still to be had.
    m_path = path;
    m_picture = loaded.picture;
    m_pictureSize = m_picture.isNull() ? QSize() : loaded.size;
    m_loadError = loaded.error;
    lblNotShown->setVisible(m_picture.isNull());
    if (!m_picture.isNull()) {
        if (const std::optional<ZoomLimits> limits
            = FindZoomFactorMaxMin(m_pictureSize.width(), m_pictureSize.height()))
            Limits = *limits;
        MakeLabels(labels);
    }
    LoadCurrentPicFromLead();
    QGuiApplication::restoreOverrideCursor();
    const bool shown = !m_picture.isNull();
    // MakeLabels leaves the labels hidden; this step places them and shows their boxes once the
    // fade is over or the picture is painted.
    auto whole = [this, shown, then = std::move(then)] {
        PositionFaceLabels();
        if (then)
            then(shown);
    };
    if (FadePictures && FadePictures()) {
        FadeFrom(previous, std::move(whole));
    } else {
        PaintThePicture(true);
        whole();
    }
    return shown;
}

// Refers to the live back image, so its content changes with the next paint or fade step, and it
// is null after Clear.
const QImage& PictureDisplay::ShownFrame() const
{
    return static_cast<const LeadBox*>(pctLeadReplacement)->back;
}

// Each step paints the old image in full on black and the new canvas over it at alpha / 255. At
// alpha 51 the new picture counts for a fifth and the old one for four fifths. A null previous
// image leaves just the black ground.
void PictureDisplay::FadeFrom(const QImage& previous, std::function<void()> then)
{
    auto* box = static_cast<LeadBox*>(pctLeadReplacement);
    m_fade.Start(
        SlideshowMode && SlideshowMode() ? kSlideshowFadeMs : kBrowsingFadeMs,
        [this, box, previous](int alpha) {
            if (m_canvas.isNull())
                return;
            QImage frame(m_canvas.size(), QImage::Format_RGB32);
            frame.fill(Qt::black);
            QPainter p(&frame);
            p.drawImage(0, 0, previous);
            p.setOpacity(alpha / 255.0);
            p.drawImage(0, 0, m_canvas);
            p.end();
            box->back = frame;
            ++m_fadeFrames;
            // repaint draws at once, so each step reaches the screen without waiting for a later
            // paint event.
            pctLeadReplacement->repaint();
        },
        [this, then = std::move(then)] {
            PaintThePicture(true);
            then();
        });
}

// Leaving zoom mode paints the box from the canvas, so it has to come before the images are
// emptied.
void PictureDisplay::Clear()
{
    m_fade.Skip();
    if (ZoomMode())
        imgZoom_Click();
    ClearLabels();
    m_picture = QImage();
    m_pictureSize = QSize();
    m_path.clear();
    m_loadError.clear();
    m_canvas = QImage();
    lblNotShown->hide();
    static_cast<LeadBox*>(pctLeadReplacement)->back = QImage();
    pctLeadReplacement->update();
}

// Equal sizes mean that the full decode is already there. If the second load fails, the reduced
// image stays and zooming goes on with it.
void PictureDisplay::LoadFullPicture()
{
    if (m_picture.isNull() || m_picture.size() == m_pictureSize)
        return;
    const PictureCanvas::Loaded full = PictureCanvas::LoadPicture(m_path);
    if (!full.picture.isNull())
        m_picture = full.picture;
}

// Works out the fit for the present box and builds m_canvas, but paints nothing: the callers go on
// to PaintThePicture or to a fade.
void PictureDisplay::LoadCurrentPicFromLead()
{
    // The box is built anew (a resize, zoom mode ending): a fade still
    // running ends on its picture whole first, and what follows it runs.
    m_fade.Finish();
    lblNotShown->setGeometry(pctLeadReplacement->rect());
    m_fit = FitPicture(BoxWidth(), BoxHeight(), m_pictureSize.width(), m_pictureSize.height());
    // A picture decoded for a smaller box is decoded again for this one.
    if (!m_picture.isNull() && m_picture.size() != m_pictureSize
        && (m_fit.fitWidth > m_picture.width() || m_fit.fitHeight > m_picture.height() || !m_fit.scaled)) {
        // An image decoded 640 wide is too small for a fit of 800 and is replaced; a failed decode
        // leaves the smaller one in use.
        const PictureCanvas::Loaded again = PictureCanvas::LoadPicture(m_path, pctLeadReplacement->size());
        if (!again.picture.isNull())
            m_picture = again.picture;
    }
    m_canvas = PictureCanvas::BuildCanvas(m_picture, m_fit, qRgb(0, 0, 0), WhiteBorder && WhiteBorder());
    m_shownWidth = m_fit.shownWidth;
    m_shownHeight = m_fit.shownHeight;
    m_pictureRect = m_fit.pictureRect;
}

// Fitted, the ready canvas is simply handed to the box; zoomed, the view is computed from
// ZoomFactor and the centre each time. The pan window's own drag passes false, so its rectangle is
// not set while the user is moving it.
void PictureDisplay::PaintThePicture(bool updatePanWindow)
{
    m_fade.Finish();
    auto* box = static_cast<LeadBox*>(pctLeadReplacement);
    // Zoom mode without a picture also takes this branch, which keeps an empty size out of
    // ZoomView.
    if (!ZoomMode() || m_picture.isNull()) {
        box->back = m_canvas;
    } else {
        m_zoomed = ZoomView(BoxWidth(), BoxHeight(), m_pictureSize.width(), m_pictureSize.height(), ZoomFactor,
            ZoomCenterX, ZoomCenterY);
        m_shownWidth = m_zoomed.shownWidth;
        m_shownHeight = m_zoomed.shownHeight;
        m_pictureRect = m_zoomed.pictureRect;
        if (box->back.size() != pctLeadReplacement->size() || box->back.format() != QImage::Format_RGB32)
            box->back = QImage(pctLeadReplacement->size(), QImage::Format_RGB32);
        PictureCanvas::PaintZoomed(
            box->back, m_picture, m_zoomed, qRgb(0, 0, 0), WhiteBorder && WhiteBorder(), QualityPainting);
        if (updatePanWindow && m_pan) {
            m_pan->SetViewRect(PanRectangle(m_zoomed.source, m_pictureSize.width(), m_pictureSize.height(),
                                   m_overview.widthPx, m_overview.heightPx),
                !m_zoomed.wholeInView);
        }
    }
    if (updatePanWindow && ZoomMode() && m_pan)
        m_pan->setWindowTitle(ZoomCaption(ZoomFactor));
    pctLeadReplacement->update();
}

// The knob rests on whole pixels within the track, so a zoom factor read from it changes in steps
// of one pixel.
void PictureDisplay::SetKnob(float leftTwips)
{
    imgZoomSlide->move(int(std::lround(m_slider.Clamp(leftTwips) / m_tx)), imgZoomSlide->y());
}

void PictureDisplay::UpdateZoomFromSlide()
{
    ZoomFactor = m_slider.ZoomAt(float(imgZoomSlide->x() * m_tx), Limits);
    PaintThePicture(true);
    PositionFaceLabels();
}

// The knob is rounded to a pixel but not read back, so ZoomFactor keeps its exact value until the
// knob next moves. Nothing is painted here.
void PictureDisplay::UpdateSlideFromZoom()
{
    imgZoomSlide->move(int(std::lround(m_slider.KnobFor(ZoomFactor, Limits) / m_tx)), imgZoomSlide->y());
    PositionFaceLabels();
}

void PictureDisplay::ZoomLargeChange(bool zoomIn)
{
    SetKnob(m_slider.LargeStep(float(imgZoomSlide->x() * m_tx), zoomIn));
    UpdateZoomFromSlide();
}

// Switches between fitted and zoomed view. The mode has to be read before setVisible, because the
// slider's visibility is what ZoomMode reports.
void PictureDisplay::imgZoom_Click()
{
    m_fade.Finish();
    const bool entering = !ZoomMode();
    m_pctZoomSlide->setVisible(entering);
    m_pctZoomSlide->raise();
    if (entering) {
        // Zoomed, every pixel of the picture may show.
        LoadFullPicture();
        QualityPainting = true;
        // The fitted geometry is kept because zoomed painting overwrites these fields. m_canvas is
        // not touched by it, so both can be used again on the way back.
        m_savedShownWidth = m_shownWidth;
        m_savedShownHeight = m_shownHeight;
        m_savedPictureRect = m_pictureRect;
        // Zooming starts at twice the fitted size: a picture fitted at 0.25 opens at 0.5. The
        // factor has to be set before UpdateSlideFromZoom, which places the knob by it.
        ZoomFactor = 2 * m_fit.fitZoom;
        UpdateSlideFromZoom();
        ZoomCenterX = RoundEven(m_pictureSize.width() / 2.0);
        ZoomCenterY = RoundEven(m_pictureSize.height() / 2.0);
        m_zoomEntryBox = pctLeadReplacement->size();
        DisplayPanWindow();
    } else {
        QualityPainting = false;
        m_tmrZoom->SetEnabled(false);
        if (m_pan) {
            // This may run inside the window's own OnClosedByUser call, so deletion waits for the
            // event loop. Clearing m_pan at once makes the next entry create a new window.
            m_pan->Unload();
            m_pan->deleteLater();
            m_pan.clear();
        }
        // A resize in zoom mode does not rebuild the canvas, so a box of another size than at
        // entry needs a new one; otherwise the kept geometry still holds.
        if (pctLeadReplacement->size() != m_zoomEntryBox) {
            LoadCurrentPicFromLead();
        } else {
            m_shownWidth = m_savedShownWidth;
            m_shownHeight = m_savedShownHeight;
            m_pictureRect = m_savedPictureRect;
        }
        PositionFaceLabels();
    }
    PaintThePicture(true);
    // Placed after painting, since PaintThePicture has just set the zoomed rectangle the labels
    // depend on.
    PositionFaceLabels();
}

void PictureDisplay::DisplayPanWindow()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a screen, a width of 1024 stands in.
    const float screenWidth = screen ? float(screen->geometry().width()) : 1024.0f;
    m_overview = OverviewSize(m_pictureSize.width(), m_pictureSize.height(), screenWidth);
    if (!m_pan) {
        m_pan = new frmPanWindow(pctLeadReplacement->window());
        m_pan->OnClosedByUser = [this] {
            if (ZoomMode())
                imgZoom_Click();
        };
        // Turns the middle of the dragged rectangle into a picture point. With an overview 200
        // wide and a picture 4000 wide, a rectangle at 50 with width 100 has its middle at 100,
        // which gives 2000. Quality painting is off until OnRelease paints once more with it.
        m_pan->OnDrag = [this](const QRect& r) {
            QualityPainting = false;
            // Both sides are divisors below.
            if (m_overview.widthPx <= 0 || m_overview.heightPx <= 0)
                return;
            ZoomCenterX = RoundEven((r.left() + r.width() / 2.0) / m_overview.widthPx * m_pictureSize.width());
            ZoomCenterY = RoundEven((r.top() + r.height() / 2.0) / m_overview.heightPx * m_pictureSize.height());
            PositionFaceLabels();
            PaintThePicture(false);
        };
        m_pan->OnRelease = [this] {
            QualityPainting = true;
            PaintThePicture(true);
        };
    }
    QImage overview;
    // The overview's two sides are already worked out, so the aspect ratio is not applied a second
    // time. With no picture or an empty size, the pan window gets a null image.
    if (!m_picture.isNull() && m_overview.widthPx > 0 && m_overview.heightPx > 0)
        overview = m_picture.scaled(
            m_overview.widthPx, m_overview.heightPx, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    m_pan->SetPicture(overview);
    m_pan->move(0, 0);
    m_pan->show();
}

// Ends a held zoom and paints once in quality. A release with no zoom running changes nothing,
// because the timer is asked first.
void PictureDisplay::DisableFastZoom()
{
    if (!m_tmrZoom->Enabled())
        return;
    m_tmrZoom->SetEnabled(false);
    QualityPainting = true;
    PaintThePicture(true);
}

// Begins zooming for as long as the button is held: left zooms in around the clicked point, right
// zooms out around the present centre. The point must be in box coordinates. The first step comes
// with the first timer tick.
void PictureDisplay::PressAt(Qt::MouseButton button, const QPointF& at)
{
    if (!ZoomMode() || (button != Qt::LeftButton && button != Qt::RightButton))
        return;
    if (button == Qt::LeftButton) {
        const QPoint centre = CentreAt(float(at.x()), float(at.y()), m_pictureRect, m_shownWidth, m_shownHeight,
            m_pictureSize.width(), m_pictureSize.height());
        ZoomCenterX = centre.x();
        ZoomCenterY = centre.y();
        ZoomDirection = 1;
    } else {
        ZoomDirection = -1;
    }
    QualityPainting = false;
    m_tmrZoom->SetEnabled(true);
}

// Moves the knob by one pixel per tick: at 15 twips per pixel and x 40, 600 + 15 = 615 gives x 41.
// At the end of the track SetKnob clamps, so further ticks leave it there.
void PictureDisplay::tmrZoom_Timer()
{
    SetKnob(float(imgZoomSlide->x() * m_tx + ZoomDirection * m_tx));
    UpdateZoomFromSlide();
}

void PictureDisplay::ClearLabels()
{
    for (const FaceLabelControls& c : m_labels) {
        delete c.box;
        delete c.caption;
    }
    m_labels.clear();
    // HoverFaceLabel counts from 1 into m_labels, with 0 for none, so it may not survive the list.
    HoverFaceLabel = 0;
}

// Each label becomes two children of the box: an empty widget over the face that senses the mouse,
// and a caption with the text. An empty font name in the record falls back to the default font.
void PictureDisplay::MakeLabels(const cv::facelabels::FaceLabelRecord& record)
{
    QFont font(record.style.font.isEmpty() ? cv::facelabels::kDefaultFont : record.style.font);
    font.setPointSizeF(11.25);
    for (const cv::facelabels::FaceLabel& label : record.labels) {
        FaceLabelControls c;
        c.label = label;
        c.box = new QWidget(pctLeadReplacement);
        c.box->setObjectName(QStringLiteral("imgFaceLabel"));
        c.box->setMouseTracking(true);
        c.box->installEventFilter(this);
        c.caption = new QLabel(pctLeadReplacement);
        c.caption->setObjectName(QStringLiteral("lblFaceLabel"));
        c.caption->setTextFormat(Qt::PlainText); // "&" shows as itself
        c.caption->setText(QStringLiteral("  ") + label.text + QStringLiteral("  "));
        c.caption->setFont(font);
        c.caption->setAlignment(Qt::AlignCenter);
        c.caption->setFrameShape(QFrame::Box);
        c.caption->setLineWidth(1);
        c.caption->setAutoFillBackground(true);
        QPalette pal = c.caption->palette();
        pal.setColor(QPalette::Window, WindowsColor(record.style.backColor));
        pal.setColor(QPalette::WindowText, WindowsColor(record.style.fontColor));
        c.caption->setPalette(pal);
        // PlaceLabel is given the caption's width, so it has to be fixed before the label is
        // placed.
        c.caption->adjustSize();
        c.caption->setMouseTracking(true);
        c.caption->installEventFilter(this);
        c.caption->hide();
        c.box->hide();
        m_labels.append(c);
    }
}

// Places each label anew from its recorded position, so repeated calls add up no rounding.
// PlaceLabel's answer is in twips and is divided back into pixels. Captions stay hidden until
// hovered, unless all are to be shown.
void PictureDisplay::PositionFaceLabels()
{
    for (const FaceLabelControls& c : m_labels) {
        c.box->hide();
        c.caption->hide();
        const LabelPlace p = PlaceLabel(c.label.left, c.label.top, c.label.width, c.label.height, m_pictureRect,
            m_shownWidth, m_shownHeight, float(c.caption->width() * m_tx), m_tx, m_ty);
        c.box->setGeometry(int(std::lround(p.left / m_tx)), int(std::lround(p.top / m_ty)),
            int(std::lround(p.width / m_tx)), int(std::lround(p.height / m_ty)));
        c.caption->move(int(std::lround(p.captionLeft / m_tx)), int(std::lround(p.captionTop / m_ty)));
        c.box->show();
        c.caption->setVisible(FaceLabelsAlwaysShown);
        if (FaceLabelsAlwaysShown)
            c.caption->raise();
    }
}

void PictureDisplay::HideCurrentFaceLabel()
{
    // The range check covers 0, when no label is hovered.
    if (HoverFaceLabel >= 1 && HoverFaceLabel <= m_labels.size())
        m_labels[HoverFaceLabel - 1].caption->hide();
}

void PictureDisplay::imgFaceLabelsButton_Click()
{
    if (!HasFaceLabels())
        return;
    // ClearLabels and Clear leave this choice alone, so it carries over to the next picture's
    // labels.
    FaceLabelsAlwaysShown = !FaceLabelsAlwaysShown;
    for (const FaceLabelControls& c : m_labels) {
        c.caption->setVisible(FaceLabelsAlwaysShown);
        if (FaceLabelsAlwaysShown)
            c.caption->raise();
    }
}

// Serves all watched widgets; true swallows the event, false lets the widget have it too. A resize
// of pctPicture only resizes the box, and the box's own resize event then rebuilds and paints.
bool PictureDisplay::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (watched == m_pctPicture && type == QEvent::Resize) {
        pctLeadReplacement->setGeometry(m_pctPicture->rect());
        return false;
    }
    if (watched == pctLeadReplacement && type == QEvent::Resize) {
        // In zoom mode the fitted canvas is left as it is; imgZoom_Click compares box sizes on
        // leaving and rebuilds it if needed.
        if (!ZoomMode())
            LoadCurrentPicFromLead();
        PaintThePicture(true);
        PositionFaceLabels();
        return false;
    }
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return false;
    // The cast holds because only the three mouse event types get past the check above.
    auto* m = static_cast<QMouseEvent*>(event);
    auto* widget = static_cast<QWidget*>(watched);
    if (watched == pctLeadReplacement) {
        if (type == QEvent::MouseButtonPress)
            PressAt(m->button(), m->position());
        else if (type == QEvent::MouseButtonRelease)
            DisableFastZoom();
        else if (HasFaceLabels() && !FaceLabelsAlwaysShown)
            HideCurrentFaceLabel();
        return false;
    }
    for (int i = 0; i < m_labels.size(); ++i) {
        const FaceLabelControls& c = m_labels[i];
        if (watched != c.box && watched != c.caption)
            continue;
        if (type == QEvent::MouseButtonPress) {
            // Labels lie over the box, so a press on one is mapped to box coordinates and zooms as
            // if the box had been hit.
            PressAt(m->button(), widget->mapTo(pctLeadReplacement, m->position().toPoint()));
        } else if (type == QEvent::MouseButtonRelease) {
            DisableFastZoom();
        } else if (watched == c.box) {
            // PositionFaceLabels hides captions without resetting HoverFaceLabel, so the index
            // alone would keep a hidden caption from coming back under the same label.
            if (!FaceLabelsAlwaysShown && (c.caption->isHidden() || HoverFaceLabel != i + 1)) {
                HideCurrentFaceLabel();
                c.caption->show();
                c.caption->raise();
                HoverFaceLabel = i + 1;
            }
        } else if (!FaceLabelsAlwaysShown) {
            HideCurrentFaceLabel();
        }
        return true;
    }
    if (watched == imgZoomSlide) {
        const float x = float(m->position().x() * m_tx);
        if (type == QEvent::MouseButtonPress) {
            m_knobDragging = true;
            m_knobGrabX = x;
            QualityPainting = false;
        } else if (type == QEvent::MouseMove && m_knobDragging) {
            // The position is relative to the knob, which moves along, so the shift since the grab
            // is added to its present left edge: at 600, grabbed at 45 and now at 75, it goes to
            // 630.
            SetKnob(float(imgZoomSlide->x() * m_tx) + (x - m_knobGrabX));
            UpdateZoomFromSlide();
        } else if (type == QEvent::MouseButtonRelease) {
            m_knobDragging = false;
            QualityPainting = true;
            PaintThePicture(true);
        }
        return true;
    }
    for (int i = 0; i < 2; ++i) {
        if (watched != imgZoomPlusMinus[i])
            continue;
        if (type == QEvent::MouseButtonPress) {
            m_tmrZoom->SetEnabled(false);
            // Index 1 is plus and zooms in, index 0 is minus and zooms out.
            ZoomDirection = i == 1 ? 1 : -1;
            QualityPainting = false;
            m_tmrZoom->SetEnabled(true);
        } else if (type == QEvent::MouseButtonRelease) {
            DisableFastZoom();
        }
        return true;
    }
    if (watched == m_pctZoomSlide && type == QEvent::MouseButtonPress) {
        const float x = float(m->position().x() * m_tx);
        // Beside the knob, a press takes a large step towards the pointer; the knob itself handles
        // presses on it above.
        const float left = float(imgZoomSlide->x() * m_tx), width = float(imgZoomSlide->width() * m_tx);
        if (x > left + width)
            ZoomLargeChange(true);
        else if (x < left)
            ZoomLargeChange(false);
        return true;
    }
    return false;
}
