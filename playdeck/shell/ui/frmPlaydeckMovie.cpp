/*
 * Builds the movie window and joins the play control, MovieWindowLogic and the host viewer. Input
 * from the bar, the keys, the menu and the control's signals goes into the logic, which answers
 * through the MovieWindowView overrides; Changed() among them lays out the bar and repaints it
 * from the logic's public state. The bar keeps no state of its own, so its painting and its hit
 * testing read the same layout. The opener calls Create(), then Form_Load(), then shows the
 * window; Unload() tells the host and deletes the window later.
 */
#include "frmPlaydeckMovie.h"

#include "MovieView.h"
#include "PlayControl.h"
#include "mdlPlaydeck2Windows.h"

#include <QAction>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

MovieWindowHost::~MovieWindowHost() = default;

namespace {

using Element = MovieWindowLogic::Element;
using Button = MovieWindowLogic::Button;
using Look = MovieWindowLogic::Look;
namespace d = MovieBarDesign;

// The three buttons inside the bar: back, play/pause, forward.
const QRect kPanel(d::kPanelLeft, d::kPanelTop, d::kPanelWidth, d::kPanelHeight);
// The rectangles leave gaps of two pixels: left covers x 12 to 66, play/pause 69 to 116, right 119
// to 171. A pointer in a gap belongs to none of the buttons.
const QRect kLeft(12, 6, 55, 46);
const QRect kPlayPause(69, 6, 48, 46);
const QRect kRight(119, 6, 53, 46);

// Packs the held buttons into bits for the logic: left 1, right 2, middle 4, so left and right
// together give 3. Other buttons are dropped.
qint16 ButtonsOf(Qt::MouseButtons buttons)
{
    qint16 b = 0;
    if (buttons & Qt::LeftButton)
        b |= 1;
    if (buttons & Qt::RightButton)
        b |= 2;
    if (buttons & Qt::MiddleButton)
        b |= 4;
    return b;
}

// Gives the colour of the button's symbol only; its frame and face are chosen in DrawButton.
// Normal leaves the switch and takes the last return.
QColor LookColor(Look look)
{
    switch (look) {
    case Look::Hi:
        return QColor(255, 255, 255);
    case Look::Down:
        return QColor(150, 150, 150);
    case Look::Disabled:
        return QColor(100, 100, 100);
    case Look::Normal:
        break;
    }
    return QColor(200, 200, 200);
}

void DrawButton(QPainter& p, const QRect& r, Button which, Look look, bool pause)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QColor c = LookColor(look);
    QRectF box = QRectF(r).adjusted(4, 4, -4, -4);
    // The pressed look shifts the face by one pixel both ways; the symbol follows because it is
    // placed from the centre of the shifted box.
    if (look == Look::Down)
        box.translate(1, 1);
    p.setPen(QPen(look == Look::Hi ? QColor(255, 255, 255) : QColor(130, 130, 130), 1));
    p.setBrush(look == Look::Hi ? QColor(0x70, 0x70, 0x70) : QColor(0x40, 0x40, 0x40));
    p.drawRoundedRect(box, 8, 8);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    const QPointF m = box.center();
    QPainterPath path;
    if (which == Button::PlayPause) {
        // The pause bars are drawn directly and leave the path empty, so the drawPath at the end
        // then adds nothing.
        if (pause) {
            p.drawRect(QRectF(m.x() - 8, m.y() - 10, 6, 20));
            p.drawRect(QRectF(m.x() + 2, m.y() - 10, 6, 20));
        } else {
            path.moveTo(m.x() - 7, m.y() - 11);
            path.lineTo(m.x() + 10, m.y());
            path.lineTo(m.x() - 7, m.y() + 11);
            path.closeSubpath();
        }
    } else {
        // The sign mirrors one double arrow for both directions. For Left, s is -1: the first
        // arrowhead runs from x +1 to its tip at -13, the second from +13 to -1, measured from the
        // centre.
        const double s = which == Button::Left ? -1 : 1;
        for (double off : {-6.0, 6.0}) {
            path.moveTo(m.x() + off - s * 7, m.y() - 9);
            path.lineTo(m.x() + off + s * 7, m.y());
            path.lineTo(m.x() + off - s * 7, m.y() + 9);
            path.closeSubpath();
        }
    }
    p.drawPath(path);
    p.restore();
}

} // namespace

// The control bar: every element drawn from the logic's state, the mouse
// handed to the logic by the element under it.
class MovieControlBar final : public QWidget {
public:
    // Tracking delivers moves with no button held, which the hover looks need. The opaque
    // attribute stops Qt from clearing the background, so paintEvent must fill the whole rectangle
    // first.
    MovieControlBar(MovieWindowLogic& logic, QWidget* parent) : QWidget(parent), m_logic(logic)
    {
        setObjectName(QStringLiteral("pctMovieControls"));
        setMouseTracking(true);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    QRect QuitRow() const { return {Logic().Layout.quitLeft, d::kRowTop, d::kQuitWidth, d::kRowHeight}; }
    QRect OptionsRow() const { return {Logic().Layout.optionsLeft, d::kRowTop, d::kOptionsWidth, d::kRowHeight}; }
    QRect Progress() const
    {
        return {d::kProgressLeft, d::kProgressTop, Logic().Layout.progressWidth, d::kProgressHeight};
    }
    // The logic keeps the slider's left edge as a fraction of a pixel; it is rounded here once, so
    // that drawing and hit testing agree on the place.
    QRect Slider() const
    {
        return {int(std::lround(Logic().SliderLeft)), d::kSliderTop, d::kSliderWidth, d::kSliderHeight};
    }
    QRect Text() const { return {d::kProgressLeft, d::kTextTop, Logic().Layout.progressWidth, d::kTextHeight}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const MovieWindowLogic& l = Logic();
        QPainter p(this);
        p.fillRect(rect(), QColor(0x50, 0x50, 0x50));
        DrawButton(p, kLeft, Button::Left, l.LeftLook, false);
        DrawButton(p, kPlayPause, Button::PlayPause, l.PlayPauseLook, l.ShowsPause());
        DrawButton(p, kRight, Button::Right, l.RightLook, false);
        // ElementAt() tests the slider, the track and the text under the same condition, so what
        // isn't drawn can't be hit either. Keep the two together.
        if (l.Layout.progressShown) {
            p.setPen(Qt::white);
            QFont f(QStringLiteral("Arial"));
            f.setPointSize(9);
            p.setFont(f);
            p.drawText(Text(), Qt::AlignLeft | Qt::AlignVCenter, l.TimeText);
            const QRect bar = Progress();
            QLinearGradient g(bar.topLeft(), bar.bottomLeft());
            g.setColorAt(0, QColor(0x5b, 0x8d, 0xc3));
            g.setColorAt(1, QColor(0x3b, 0x7d, 0x9b).darker(130));
            p.fillRect(bar, g);
            p.setPen(QColor(0x40, 0x40, 0x40));
            p.drawLine(l.Layout.line1X, 26, l.Layout.line1X, 40);
            p.drawLine(l.Layout.line2X, 26, l.Layout.line2X, 40);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(QPen(QColor(40, 40, 40), 1));
            p.setBrush(l.SliderHighlighted ? QColor(255, 240, 160) : QColor(220, 220, 220));
            p.drawRoundedRect(QRectF(Slider()).adjusted(2.5, 2.5, -2.5, -2.5), 5, 5);
            // Back to hard edges for the frames of the rows below.
            p.setRenderHint(QPainter::Antialiasing, false);
        }
        const auto row = [&](const QRect& r, const QString& caption, bool highlighted) {
            p.setPen(Qt::white);
            p.setBrush(highlighted ? QColor(0x60, 0x60, 0x60) : QColor(0x30, 0x30, 0x30));
            // A one-pixel outline reaches one pixel past the rectangle's width and height, so the
            // rectangle is shrunk by one to keep the frame inside the row.
            p.drawRect(r.adjusted(0, 0, -1, -1));
            QFont f(QStringLiteral("Arial"));
            f.setPointSize(9);
            f.setBold(true);
            p.setFont(f);
            p.drawText(r, Qt::AlignCenter, caption);
        };
        // The row numbers, 0 for quit and 1 for options, are the ones ElementAt() gives out and
        // OptionRowClick() receives.
        if (l.Layout.optionsShown)
            row(OptionsRow(), QStringLiteral("Movie Options"), l.HighlightedRow == 1);
        row(QuitRow(), QStringLiteral("Quit Movie"), l.HighlightedRow == 0);
    }

    void mouseMoveEvent(QMouseEvent* e) override
    {
        const QPoint at = e->position().toPoint();
        const qint16 buttons = ButtonsOf(e->buttons());
        MovieWindowLogic& l = Logic();
        // During a drag each move belongs to the slider, even when the pointer has left it, and x
        // counts from the slider's present left edge: slider at 200, pointer at 230 gives 30.
        // Otherwise the position is passed in the bar's own pixels.
        if (l.SliderDragging) {
            l.MouseMove(Element::Slider, buttons, float(at.x() - Slider().left()), float(at.y() - d::kSliderTop));
            return;
        }
        int row = 0;
        const Element element = ElementAt(at, row);
        l.MouseMove(element, buttons, float(at.x()), float(at.y()), row);
    }

    void mousePressEvent(QMouseEvent* e) override
    {
        const QPoint at = e->position().toPoint();
        int row = 0;
        const Element element = ElementAt(at, row);
        MovieWindowLogic& l = Logic();
        switch (element) {
        case Element::Left:
            l.ButtonDown(Button::Left);
            break;
        case Element::PlayPause:
            l.ButtonDown(Button::PlayPause);
            break;
        case Element::Right:
            l.ButtonDown(Button::Right);
            break;
        case Element::Slider:
            // The slider gets x from its own left edge, the track from the track's left edge. The
            // rows have no case here because they act on release.
            l.SliderMouseDown(float(at.x() - Slider().left()));
            break;
        case Element::Progress:
            l.ProgressMouseDown(float(at.x() - d::kProgressLeft));
            break;
        default:
            break;
        }
    }

    void mouseReleaseEvent(QMouseEvent* e) override
    {
        MovieWindowLogic& l = Logic();
        // A drag ends wherever the pointer is, so this comes before the search for an element;
        // otherwise a release above a button would click it and leave the drag running.
        if (l.SliderDragging) {
            l.SliderMouseUp();
            return;
        }
        const QPoint at = e->position().toPoint();
        int row = 0;
        const Element element = ElementAt(at, row);
        if (e->button() != Qt::LeftButton)
            return;
        switch (element) {
        case Element::Left:
            // The button's look is released first, then its action runs.
            l.ButtonUp(Button::Left);
            l.imgLeft_Click();
            break;
        case Element::PlayPause:
            l.ButtonUp(Button::PlayPause);
            l.imgPlayPause_Click();
            break;
        case Element::Right:
            l.ButtonUp(Button::Right);
            l.imgRight_Click();
            break;
        case Element::OptionRow:
        case Element::OptionLabel:
            l.OptionRowClick(row);
            break;
        default:
            break;
        }
    }

private:
    MovieWindowLogic& Logic() const { return m_logic; }

    // Finds the element at a point of the bar; the first match wins, so the order of the tests
    // matters. The row number is written only when a row is hit, which is why callers set it to 0
    // beforehand.
    Element ElementAt(const QPoint& at, int& row) const
    {
        const MovieWindowLogic& l = Logic();
        const auto inRow = [&](const QRect& r, int index) {
            if (!r.contains(at))
                return false;
            row = index;
            return true;
        };
        if (inRow(QuitRow(), 0))
            return Element::OptionRow;
        if (l.Layout.optionsShown && inRow(OptionsRow(), 1))
            return Element::OptionRow;
        if (l.Layout.progressShown) {
            // Tested before the track, so that the slider wins where the two overlap.
            if (Slider().contains(at))
                return Element::Slider;
            if (Progress().contains(at))
                return Element::Progress;
            if (Text().contains(at))
                return Element::Text;
        }
        if (kLeft.contains(at))
            return Element::Left;
        if (kPlayPause.contains(at))
            return Element::PlayPause;
        if (kRight.contains(at))
            return Element::Right;
        // Reached only when no button was hit, so this stands for the panel's space around and
        // between the buttons.
        if (kPanel.contains(at))
            return Element::ButtonPanel;
        return Element::Bar;
    }

    MovieWindowLogic& m_logic;
};

// Makes the control first, so the constructor can rely on having one and use it without a test.
// The caller still has to run Form_Load(). The window deletes itself after Unload(), so the caller
// must not delete it again then.
frmPlaydeckMovie* frmPlaydeckMovie::Create(MovieWindowHost& host, QWidget* parent)
{
    std::unique_ptr<cv::PlayControl> control = cv::CreatePlayControl();
    if (!control)
        return nullptr;
    return new frmPlaydeckMovie(host, std::move(control), parent);
}

frmPlaydeckMovie::frmPlaydeckMovie(MovieWindowHost& host, std::unique_ptr<cv::PlayControl> control, QWidget* parent)
        : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), m_host(host),
          m_control(std::move(control))
{
    setObjectName(QStringLiteral("frmPlaydeckMovie"));
    // Closing goes through Unload(), which does the deleting, so Qt must not delete the window as
    // well.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // The view interface is a private base, so the conversion has to happen here in a member;
    // inside make_unique it would not be accessible.
    MovieWindowView& view = *this;
    m_logic = std::make_unique<MovieWindowLogic>(view, *m_control);

    m_view = new MovieView(this);
    m_view->setObjectName(QStringLiteral("LeadSlideshowMovie"));
    m_view->setMouseTracking(true);
    // The picture's moves and clicks reach the logic through its control
    // only, never as the window's too.
    m_view->setAttribute(Qt::WA_NoMousePropagation);
    // The picture area gets a plain pointer; the window stays the control's owner.
    m_view->SetControl(m_control.get());
    m_behind = new QWidget(this);
    m_behind->setObjectName(QStringLiteral("pctBehindControls"));
    m_behind->setAutoFillBackground(true);
    m_behind->setPalette(pal);
    m_behind->hide();
    // Created after the picture and the panel behind it, so the bar starts on top of these
    // siblings.
    m_bar = new MovieControlBar(*m_logic, this);

    m_menu = new QMenu(QStringLiteral("Movie Options"), this);
    m_fullScreen = m_menu->addAction(QStringLiteral("Full-Screen Mode"));
    m_fit = m_menu->addAction(QStringLiteral("Fit to Window"));
    m_repeat = m_menu->addAction(QStringLiteral("Auto-Repeat"));
    for (QAction* a : {m_fullScreen, m_fit, m_repeat})
        a->setCheckable(true);
    connect(m_fullScreen, &QAction::triggered, this, [this] { m_logic->mnuFullScreenMode_Click(); });
    connect(m_fit, &QAction::triggered, this, [this] { m_logic->mnuViewAtNaturalSize_Click(); });
    connect(m_repeat, &QAction::triggered, this, [this] { m_logic->mnuAutoRepeat_Click(); });
    // A checkable action flips its own mark when clicked. The logic holds the real settings, so
    // the marks are set from it each time the menu opens.
    connect(m_menu, &QMenu::aboutToShow, this, [this] {
        m_fullScreen->setChecked(m_logic->FullScreenChecked);
        m_fit->setChecked(m_logic->FitToWindowChecked);
        m_repeat->setChecked(m_logic->AutoRepeatChecked);
    });

    cv::PlayControl* c = m_control.get();
    // The signals only wake the logic: of a media event it gets just the code, and of a position
    // change not even the position.
    connect(c, &cv::PlayControl::MediaEvent, this, [this](int code, qint32, qint32) { m_logic->MediaEvent(code); });
    connect(c, &cv::PlayControl::TrackingPositionChanged, this, [this](qint32) { m_logic->TrackingPositionChanged(); });
    connect(c, &cv::PlayControl::Click, this, [this] { m_logic->PictureClick(); });
    connect(c, &cv::PlayControl::MouseMove, this, [this](int button, int, int x, int y) {
        m_logic->MouseMove(Element::Picture, qint16(button), float(x), float(y));
    });
    // Comes last because resizeEvent() uses both the picture area and the logic.
    resize(594, 491); // the design size
}

// Covers a window destroyed without Unload(), for example by its parent. The flag keeps the host
// from being told twice.
frmPlaydeckMovie::~frmPlaydeckMovie()
{
    if (!m_unloaded) {
        m_unloaded = true;
        m_host.MovieWindowLoaded(false);
    }
    if (m_control)
        m_control->Stop();
}

QWidget* frmPlaydeckMovie::pctMovieControls() const
{
    return m_bar;
}

// Either state counts as full screen, and IsMaximized() gives the logic this same answer.
bool frmPlaydeckMovie::IsFullScreen() const
{
    return windowState() & (Qt::WindowFullScreen | Qt::WindowMaximized);
}

// The host is told first, so calls the logic makes back to it while loading come after that
// notice.
void frmPlaydeckMovie::Form_Load()
{
    m_host.MovieWindowLoaded(true);
    m_logic->Form_Load();
}

void frmPlaydeckMovie::Unload()
{
    if (m_unloaded)
        return;
    // Set before the calls below, so that a second Unload() started from one of them returns at
    // once.
    m_unloaded = true;
    if (m_control)
        m_control->Stop();
    m_host.MovieWindowLoaded(false);
    hide();
    // The logic can ask for the close while one of the window's or bar's own event handlers is
    // still running, so deletion waits for the event loop.
    deleteLater();
}

// Qt's own close is refused and Unload() does the work, so the title-less window ends the same way
// whether the system or the logic closes it.
void frmPlaydeckMovie::closeEvent(QCloseEvent* event)
{
    event->ignore();
    Unload();
}

void frmPlaydeckMovie::resizeEvent(QResizeEvent*)
{
    m_view->setGeometry(rect());
    m_logic->Form_Resize();
}

// The logic calls this after its state changes. Places are rounded from the logic's numbers and
// the width is the window's.
void frmPlaydeckMovie::Changed()
{
    const MovieWindowLogic& l = *m_logic;
    m_bar->setGeometry(0, int(std::lround(l.BarTop)), width(), d::kBarHeight);
    m_bar->setVisible(l.BarVisible);
    m_behind->setGeometry(0, int(std::lround(l.BehindTop)), width(), d::kBehindHeight);
    m_behind->setVisible(l.BehindVisible);
    if (l.BarRaised)
        m_bar->raise();
    // A new look or time text leaves the geometry as it was, so the repaint has to be asked for.
    m_bar->update();
}

// Translates four Qt keys into the logic's key codes. Other keys go to the base class and return
// before accept(), so they are not marked as used.
void frmPlaydeckMovie::keyReleaseEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        m_logic->KeyUp(27);
        break;
    case Qt::Key_Left:
        m_logic->KeyUp(37);
        break;
    case Qt::Key_Right:
        m_logic->KeyUp(39);
        break;
    case Qt::Key_Space:
        m_logic->KeyUp(32);
        break;
    default:
        QWidget::keyReleaseEvent(event);
        return;
    }
    event->accept();
}

// Receives moves that no child keeps, such as those from the plain panel behind the bar, and
// reports them as the window's.
void frmPlaydeckMovie::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF at = event->position();
    m_logic->MouseMove(Element::Window, ButtonsOf(event->buttons()), float(at.x()), float(at.y()));
}

void frmPlaydeckMovie::mouseReleaseEvent(QMouseEvent*)
{
    m_logic->PictureClick();
}

void frmPlaydeckMovie::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    m_host.RaiseViewer();
}

// Maximized means full screen here; showNormal() undoes it.
void frmPlaydeckMovie::SetMaximized(bool maximized)
{
    if (maximized)
        showFullScreen();
    else
        showNormal();
}

void frmPlaydeckMovie::SetTopmost(bool topmost)
{
    // Changing a window flag hides the window, so nothing is done when the flag already fits. The
    // constructor sets it, so a first SetTopmost(true) ends here.
    if (bool(windowFlags() & Qt::WindowStaysOnTopHint) == topmost)
        return;
    const bool shown = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, topmost);
    // Brings back a window that was visible before the flag change; a hidden one stays hidden.
    if (shown)
        show();
}

void frmPlaydeckMovie::ShowMouseCursor(bool show)
{
    m_host.ShowMouseCursor(show);
}

void frmPlaydeckMovie::FitToItem()
{
    m_host.FitMovieWindowToItem();
}

void frmPlaydeckMovie::PopUpOptions()
{
    // The row's place is in the bar's pixels, so the bar's position is added before mapping to the
    // screen. popup() returns at once, without waiting for a choice.
    m_menu->popup(mapToGlobal(QPoint(m_bar->x() + m_logic->Layout.optionsLeft, m_bar->y() + d::kRowTop)));
}

void frmPlaydeckMovie::CloseWindow()
{
    Unload();
}
