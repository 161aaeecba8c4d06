/*
 * Shows the menu page as a frameless window and passes its input to the page logic in m_logic.
 * Form_Load reads the page's files, hands the buttons and the map to the logic, and sizes the
 * window or maximises it. Mouse events on the picture and keys on the window go to the logic,
 * which calls back through methods such as ShowTooltip, MoveWindowBy and EndPlayer. Closing takes
 * two passes when music has to fade out first: the first close is refused, and the end of the fade
 * closes the window again.
 */
#include "frmPlaydeckFrontPage.h"

#include "ErrorReport.h"
#include "PlaydeckGlobals.h"
#include "PlaydeckPlayer.h"
#include "Prompt.h"
#include "frmMusicControls.h"
#include "mdlPlaydeck2.h"
#include "mdlWindowShape.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointer>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

// The page picture: its mouse events go to the menu page's logic.
class PageLabel final : public QLabel {
public:
    explicit PageLabel(frmPlaydeckFrontPage* page)
        : QLabel(page)
        , m_page(page)
    {
        setObjectName(QStringLiteral("pctFP"));
        // Tracking brings mouse moves while no button is down, which hovering needs. Without focus
        // on the label, the keys stay with the window.
        setMouseTracking(true);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void mouseMoveEvent(QMouseEvent* event) override
    {
        // The position is relative to the label, which has the picture's size, so it is also a
        // position in the picture.
        const QPoint at = event->position().toPoint();
        m_page->m_logic.MouseMove(at.x(), at.y());
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        const QPoint at = event->position().toPoint();
        m_page->m_logic.MouseDown(event->button() == Qt::LeftButton, at.x(), at.y());
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // Qt sends the release to the widget that got the press even when the pointer has left it,
        // so the position has to be checked here.
        const bool inside = rect().contains(event->position().toPoint());
        m_page->m_logic.MouseUp();
        // A click is a press and a release on the picture.
        if (inside && event->button() == Qt::LeftButton)
            m_page->m_logic.Click();
    }

private:
    frmPlaydeckFrontPage* m_page;
};

// The tooltip is a child of the picture, so its box is given in picture coordinates and it moves
// with the picture when that is centred. Qt's parent links delete the child widgets.
frmPlaydeckFrontPage::frmPlaydeckFrontPage(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
    , m_logic(*this)
    , m_page(new PageLabel(this))
    , m_toolTip(new QWidget(m_page))
    , m_tooltipLabel(new QLabel(m_toolTip))
{
    setObjectName(QStringLiteral("frmPlaydeckFrontPage"));
    setWindowTitle(QStringLiteral("Playdeck"));
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // A first size, 419 by 294 pixels, from twips at 15 to the pixel; Form_Load replaces it.
    resize(6285 / 15, 4410 / 15);
    m_toolTip->setObjectName(QStringLiteral("pctToolTip"));
    m_toolTip->setAutoFillBackground(true);
    QPalette tipPalette = m_toolTip->palette();
    tipPalette.setColor(QPalette::Window, QColor(64, 64, 64));
    m_toolTip->setPalette(tipPalette);
    m_toolTip->hide();
    m_tooltipLabel->setObjectName(QStringLiteral("lblTooltip"));
    // 80 twips down: at 15 twips per pixel that is 5.33, rounded to 5.
    m_tooltipLabel->move(0, int(std::nearbyint(80.0 / Playdeck::TwipsPerPixelY)));
    QPalette labelPalette = m_tooltipLabel->palette();
    labelPalette.setColor(QPalette::WindowText, Qt::white);
    m_tooltipLabel->setPalette(labelPalette);
    m_end = [] {
        // quick_exit does not promise to flush open C streams, so they are flushed first.
        std::fflush(nullptr);
        // At once, without destructors; the handlers registered for a quick
        // exit (the viewer's private thumbnail folder) still run.
        std::quick_exit(0);
    };
}

frmPlaydeckFrontPage::~frmPlaydeckFrontPage() = default;

QWidget* frmPlaydeckFrontPage::pctFP() const
{
    return m_page;
}

// Returns -1 after a message when files are missing, before anything of the page is set up.
// Otherwise it returns an interval for the caller: 10, or 1000 when the background music is
// running.
int frmPlaydeckFrontPage::Form_Load()
{
    MenuPageFiles files = ReadMenuPageFiles(Playdeck::ProjectPath);
    if (!files.Missing.isEmpty()) {
        cv::ShowMessage(files.Missing, cv::PromptIcon::Exclamation);
        return -1;
    }
    Playdeck::ProjectTitle = files.Title;
    // A button that cannot be placed is left out and reported; the page
    // still comes up, so the player is never left running unseen.
    for (const QString& problem : files.Page.Problems)
        mdlPlaydeck2::ReportError(9, problem, QStringLiteral("Menu Load"), QString());
    if (files.Page.HasBackground) {
        // The lowest byte is red, then green, then blue, the order of a Windows COLORREF: 0x204080
        // gives red 0x80, green 0x40 and blue 0x20.
        const quint32 c = files.Page.FillBackAreaColor;
        QPalette palette = this->palette();
        palette.setColor(QPalette::Window, QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)));
        setPalette(palette);
        setAutoFillBackground(true);
    }
    m_fillBackArea = files.Page.FillBackArea;
    m_roundCorners = files.Page.RoundCorners;
    m_logic.PageButtons = files.Page.Buttons;
    m_logic.Map = files.Map;
    m_page->setPixmap(QPixmap::fromImage(files.Picture));
    m_page->resize(files.Picture.size());
    // A maximised window gets its picture placed by CentrePage when it is resized or activated;
    // otherwise the window shrinks to the picture, which sits in its corner.
    if (m_fillBackArea) {
        setWindowState(Qt::WindowMaximized);
    } else {
        m_page->move(0, 0);
        resize(m_page->size());
    }
    if (!files.Page.HasExitButton)
        cv::ShowMessage(QStringLiteral("There is no \"exit button\" on the front page.  You can exit by pressing ESC."),
            cv::PromptIcon::Information);
    int interval = 10;
    if (!Playdeck::NoMultimedia) {
        m_logic.StartBackgroundMusic(QString());
        // The players' form or the music player may not exist, so both are checked before the
        // state is asked.
        frmMusicControls* players = frmMusicControls::Instance();
        if (players && players->leadPlayBackground && players->leadPlayBackground->IsRunning())
            interval = 1000;
    }
    // In a maximised window the shape goes on the picture alone; otherwise the window has the
    // picture's size and is shaped itself.
    if (m_roundCorners)
        mdlWindowShape::SetWindowShape(m_fillBackArea ? static_cast<QWidget*>(m_page) : this, 1);
    return interval;
}

void frmPlaydeckFrontPage::CentrePage()
{
    if (!m_fillBackArea)
        return;
    // A window 1920 wide and a picture 800 wide give x 560. A picture larger than the window gets
    // a negative offset and is cut equally on both sides.
    m_page->move((width() - m_page->width()) / 2, (height() - m_page->height()) / 2);
}

void frmPlaydeckFrontPage::keyPressEvent(QKeyEvent* event)
{
    const Qt::KeyboardModifiers mods = event->modifiers();
    int key = event->key();
    // Qt's code for Escape is not the character code 27 that the logic is given; letters and
    // digits already have their ASCII values in Qt.
    if (key == Qt::Key_Escape)
        key = 27;
    // A key the logic does not use goes to QWidget, which leaves the event ignored so that Qt can
    // pass it on.
    if (!m_logic.KeyDown(key, mods & Qt::ShiftModifier, mods & Qt::ControlModifier, mods & Qt::AltModifier))
        QWidget::keyPressEvent(event);
}

// Reached when the pointer is over the window but off the picture, because the label handles its
// own moves.
void frmPlaydeckFrontPage::mouseMoveEvent(QMouseEvent* event)
{
    m_logic.MouseMoveOutside();
    QWidget::mouseMoveEvent(event);
}

void frmPlaydeckFrontPage::closeEvent(QCloseEvent* event)
{
    // Checked before m_fading, which stays set after the fade: this is the pass that really closes
    // the window.
    if (m_fadedOut) {
        event->accept();
        return;
    }
    // The window stays, under the hourglass, while the music fades out, and
    // closes when it has; with nothing to fade it closes now (a close asked
    // for from inside this one would be refused).
    if (m_fading) {
        event->ignore();
        return;
    }
    m_fading = true;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // The window may be gone before the fade ends, and the guarded pointer then reads as null.
    QPointer<frmPlaydeckFrontPage> self(this);
    // True while this call is still running. If the fade ends at once, the callback just sets
    // m_fadedOut and the event is accepted below; if it ends later, the callback calls close()
    // itself. The flag is shared because the callback can outlive this function.
    const auto inside = std::make_shared<bool>(true);
    m_logic.FadeOutOnClose([self, inside] {
        // Comes before the test for the window, since the override cursor belongs to the whole
        // application and would stay on if the window were gone.
        QGuiApplication::restoreOverrideCursor();
        if (!self)
            return;
        self->m_fadedOut = true;
        if (!*inside)
            self->close();
    });
    *inside = false;
    if (m_fadedOut)
        event->accept();
    else
        event->ignore();
}

bool frmPlaydeckFrontPage::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate)
        CentrePage();
    return QWidget::event(event);
}

void frmPlaydeckFrontPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    CentrePage();
}

void frmPlaydeckFrontPage::SetHandPointer(bool hand)
{
    // The label has no cursor of its own and takes the window's, so setting it here also works
    // over the picture.
    if (hand)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}

void frmPlaydeckFrontPage::ShowTooltip(const QString& text, const QRect& box)
{
    // The label is fitted to its new text, while the box comes from the caller; text wider than
    // the box is cut off at its edge.
    m_tooltipLabel->setText(text);
    m_tooltipLabel->adjustSize();
    m_toolTip->setGeometry(box);
    m_toolTip->show();
    m_toolTip->raise();
}

void frmPlaydeckFrontPage::HideTooltip()
{
    m_toolTip->hide();
}

int frmPlaydeckFrontPage::TooltipTextWidth(const QString& text) const
{
    // Measured with the font of the label that shows the text, so a box sized from this width fits
    // it.
    return m_tooltipLabel->fontMetrics().horizontalAdvance(text);
}

QSize frmPlaydeckFrontPage::PictureSize() const
{
    return m_page->size();
}

bool frmPlaydeckFrontPage::IsNormalState() const
{
    return !(windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen));
}

void frmPlaydeckFrontPage::MoveWindowBy(int dx, int dy)
{
    move(x() + dx, y() + dy);
}

void frmPlaydeckFrontPage::EndPlayer()
{
    // An empty m_end makes this do nothing; the one set in the constructor ends the process and
    // does not return.
    if (m_end)
        m_end();
}
