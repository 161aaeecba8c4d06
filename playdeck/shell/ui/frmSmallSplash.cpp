/*
 * Prepares the player's global settings, loads the menu page hidden and shows the splash until the
 * page takes over. Form_Load() sets the interval of the first timer; its tick shows the splash and
 * starts the second timer, whose tick shows the page and closes the splash. Sizes are worked out
 * in the order message, scale, background, because each step uses the size left by the one before.
 */
#include "frmSmallSplash.h"

#include "Clock.h"
#include "FileSystem.h"
#include "PlayerStartup.h"
#include "PlaydeckGlobals.h"
#include "frmMusicControls.h"
#include "frmPlaydeckFrontPage.h"
#include "frmPlaydeckGraphics.h"
#include "mdlKNVLForms.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPalette>
#include <QScreen>

#include <cmath>

namespace {

// An inch has 1440 twips: 96 dots per inch give 15 and 120 give 12. Without a usable density, 15
// is taken.
int TwipsPerPixel(double dotsPerInch)
{
    return dotsPerInch > 0 ? int(std::nearbyint(1440.0 / dotsPerInch)) : 15;
}

// The window's design measures are twips, shown at the screen's twips per
// pixel.
int Pixels(int twips, int twipsPerPixel)
{
    // For example, the design width 5475 becomes 365 pixels at 15 twips per pixel and 456 at 12.
    return int(std::nearbyint(double(twips) / twipsPerPixel));
}

int Scaled(int pixels, double factor)
{
    return int(std::nearbyint(pixels * factor));
}

} // namespace

// Has to run before the application object is created, as Qt requires for this policy. A scale of
// 1.5 then counts as 1, while 1.75 becomes 2.
void frmSmallSplash::KeepScreenPixels()
{
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::RoundPreferFloor);
}

int frmSmallSplash::ScreenTwipsPerPixelX()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return TwipsPerPixel(screen ? screen->logicalDotsPerInchX() : 96.0);
}

int frmSmallSplash::ScreenTwipsPerPixelY()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return TwipsPerPixel(screen ? screen->logicalDotsPerInchY() : 96.0);
}

frmSmallSplash::frmSmallSplash(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
    , m_label(new QLabel(this))
    , m_showMe(cv::CurrentClock().CreateTimer())
    , m_timeToShow(cv::CurrentClock().CreateTimer())
{
    setObjectName(QStringLiteral("frmSmallSplash"));
    setWindowTitle(QStringLiteral("Playdeck"));
    const int tx = ScreenTwipsPerPixelX(), ty = ScreenTwipsPerPixelY();
    setFixedSize(Pixels(5475, tx), Pixels(2820, ty));
    m_label->setObjectName(QStringLiteral("Label1"));
    m_label->setGeometry(Pixels(600, tx), Pixels(2640, ty), Pixels(4335, tx), Pixels(1095, ty));
    m_label->setWordWrap(true);
    m_label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QPalette grey = m_label->palette();
    grey.setColor(QPalette::WindowText, QColor(128, 128, 128));
    m_label->setPalette(grey);
    m_label->hide();

    // The show timer waits (interval 0) until the menu page's load sets it.
    m_showMe->SetInterval(0);
    m_showMe->SetEnabled(true);
    // Works once: it shows the splash, starts the second wait and stops itself.
    m_showMe->OnTick([this] {
        show();
        m_timeToShow->SetEnabled(true);
        m_showMe->Stop();
    });
    m_timeToShow->SetInterval(4000);
    m_timeToShow->OnTick([this] {
        m_timeToShow->Stop();
        if (m_frontPage) {
            m_frontPage->Logic().tmrPlayWelcomeSound().SetEnabled(true);
            m_frontPage->show();
            m_frontPage->activateWindow();
            m_frontPage->setFocus();
        }
        // Must be set before close(), because closeEvent() refuses until then.
        m_handedOver = true;
        close();
    });
}

frmSmallSplash::~frmSmallSplash() = default;

// The splash can't be closed early; only the handover to the menu page lets it go.
void frmSmallSplash::closeEvent(QCloseEvent* event)
{
    if (m_handedOver)
        event->accept();
    else
        event->ignore();
}

void frmSmallSplash::NoMultimediaHandling()
{
    Playdeck::NoMultimedia = true;
    m_label->setText(QStringLiteral("Sound/music, if any, won't be played because this computer offers no sound "
                                    "playback."));
    // Makes room for the message: a height of 188 becomes 235. The wait is doubled too, from 4000
    // to 8000 ms, to give time for reading.
    setFixedSize(width(), int(std::nearbyint(height() * 1.25)));
    m_label->show();
    m_timeToShow->SetInterval(m_timeToShow->Interval() * 2);
}

std::unique_ptr<frmPlaydeckFrontPage> frmSmallSplash::Form_Load(const QStringList& arguments,
    const QString& programFolder)
{
    PlayerStartup::SetSoundTypes();
    // Nothing needs copying or registering here: the decoders are the
    // system's own.
    Playdeck::NoMultimedia = false;
    // Runs before the scaling below, so the 0.8 also shrinks the added height.
    if (!frmMusicControls::Load())
        NoMultimediaHandling();
    const QString commandLine = PlayerStartup::CommandLine(arguments);
    Playdeck::CommandLine = commandLine;
    Playdeck::ErrorViewMode = PlayerStartup::ErrorViewFor(commandLine);
    Playdeck::TwipsPerPixelX = ScreenTwipsPerPixelX();
    Playdeck::TwipsPerPixelY = ScreenTwipsPerPixelY();
    // 12 twips per pixel means 120 dots per inch; a width of 456 goes back to 365.
    if (Playdeck::TwipsPerPixelX == 12) {
        // Back to the splash picture's own pixels; the message below it
        // moves and shrinks with the window so that it stays inside.
        Playdeck::ScreenScaleFactor = 0.8f;
        setFixedSize(Scaled(width(), 0.8), Scaled(height(), 0.8));
        const QRect g = m_label->geometry();
        m_label->setGeometry(Scaled(g.x(), 0.8), Scaled(g.y(), 0.8), Scaled(g.width(), 0.8), Scaled(g.height(), 0.8));
    } else {
        Playdeck::ScreenScaleFactor = 1.0f;
    }
    // The control-scaling helper works with the player's factor.
    mdlKNVL::ScreenScaleFactor = Playdeck::ScreenScaleFactor;
    // The project folder must be known before the readers are loaded, since their source depends
    // on it.
    Playdeck::ProjectPath = PlayerStartup::ProjectFolderFor(programFolder, commandLine);
    PlayerStartup::LoadReaders(PlayerStartup::RunsFromProject(programFolder, Playdeck::ProjectPath));

    // The picture at the top; a taller window (the no-multimedia message)
    // continues in its darkest colour.
    QPixmap background(size());
    background.fill(QColor(10, 20, 44));
    // The picture keeps its 367 x 184 shape: at a width of 365 it is 182 high, and the fill colour
    // shows below. The unnamed painter ends with this statement, before the pixmap is used as a
    // brush.
    QPainter(&background).drawPixmap(0, 0, frmPlaydeckGraphics::Get().pctSplash.scaled(width(),
        std::min(height(), 184 * width() / 367), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    QPalette palette = this->palette();
    palette.setBrush(QPalette::Window, background);
    setPalette(palette);
    setAutoFillBackground(true);

    auto page = std::make_unique<frmPlaydeckFrontPage>();
    const int interval = page->Form_Load();
    // The page is destroyed on this return and the show timer keeps its interval of 0. The caller
    // takes nullptr as the end of the player.
    if (interval < 0)
        return nullptr;
    m_frontPage = page.get();
    m_showMe->SetInterval(interval);
    m_showMe->SetEnabled(true);
    if (const QScreen* s = QGuiApplication::primaryScreen())
        move(s->geometry().center() - rect().center());
    // The caller owns the page and has to keep it alive for the second timer to show it.
    return page;
}
