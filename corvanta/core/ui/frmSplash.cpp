/*
 * Draws a frameless picture window that serves both as start-up splash and as About box, and does
 * the slow start-up work while it shows. The constructor builds the controls and both timers, runs
 * Form_Load and then starts Timer3, whose single tick does the long work. At start-up Timer1 polls
 * until the window has shown long enough. The closing tick, OK and Escape all end in Unload, which
 * takes effect once. Whether cmdOK is hidden tells the closing code which of the two roles the
 * window has.
 */
#include "frmSplash.h"

#include "Clock.h"
#include "ControlTag.h"
#include "ErrorReport.h"
#include "RaisedError.h"
#include "SplashWork.h"
#include "StartupServices.h"
#include "Twips.h"
#include "mdlGeneralTheme.h"
#include "mdlKNVLForms.h"
#include "mdlKNVLShell.h"
#include "mdlRaredoErrorLog.h"
#include "mdlRaredoStartup.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

#include <cmath>

// Q_INIT_RESOURCE cannot be used inside a namespace, hence this function at global scope. It has
// to run before the splash picture is loaded from the resources.
static void InitSplashPictures()
{
    Q_INIT_RESOURCE(CoreUiPictures);
}

namespace {

// Any negative value means no override; 0 is a valid show time.
int g_showTimeOverride = -1;

const QColor kSlate(61, 94, 109);

QLabel* Caption(const QString& name, QWidget* parent, QRect place, int px, QColor color, bool bold)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setGeometry(place);
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(px);
    f.setBold(bold);
    label->setFont(f);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, color);
    label->setPalette(pal);
    // Without tracking, a label would get move events only while a button is held, and eventFilter
    // could not underline the link on hovering.
    label->setMouseTracking(true);
    return label;
}

} // namespace

void frmSplash::SetShowTimeOverride(int ms)
{
    g_showTimeOverride = ms;
}

frmSplash::frmSplash(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    InitSplashPictures();
    setObjectName(QStringLiteral("frmSplash"));
    setWindowTitle(QString());
    setModal(true);
    setMouseTracking(true);
    // At 15 twips to a pixel the window is 600 x 280 pixels.
    const QRect client = cv::TwipsToRect(0, 0, 9000, 4200);
    setFixedSize(client.size());
    m_picture = QPixmap(QStringLiteral(":/splash/splash.png"));

    lblVersion
        = Caption(QStringLiteral("lblVersion"), this, cv::TwipsToRect(3990, 2640, 3300, 270), 12, kSlate.darker(130), true);
    lblLink = Caption(QStringLiteral("lblLink"), this, cv::TwipsToRect(3990, 2970, 3300, 270), 12, QColor(40, 80, 140), false);
    lblCopyright
        = Caption(QStringLiteral("lblCopyright"), this, cv::TwipsToRect(3990, 3720, 4830, 240), 10, kSlate.darker(110), false);
    cv::SetTag(lblLink, QStringLiteral("NeedHand"));
    lblCopyright->setText(cv::SplashWork::CopyrightNotice());
    for (QLabel* l : {lblVersion, lblLink, lblCopyright})
        l->installEventFilter(this);

    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(cv::TwipsToRect(7560, 2850, 1140, 420));
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });

    pctFontProgress = new QWidget(this);
    pctFontProgress->setObjectName(QStringLiteral("pctFontProgress"));
    // In pixels this is -1, 276, 602 x 6: the strip overhangs the window by one pixel on the left
    // and right, so its ends are out of sight.
    pctFontProgress->setGeometry(cv::TwipsToRect(-15, 4140, 9030, 90));
    shpFontProgress = new QWidget(pctFontProgress);
    shpFontProgress->setObjectName(QStringLiteral("shpFontProgress"));
    shpFontProgress->setGeometry(0, 0, 0, pctFontProgress->height());
    shpFontProgress->setAutoFillBackground(true);
    QPalette pal = shpFontProgress->palette();
    pal.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    shpFontProgress->setPalette(pal);
    shpFontProgress->hide();

    // As designed: the OK button shows and the closing tick waits, until the
    // load has put the window in its start-up state.
    Timer1 = cv::CurrentClock().CreateTimer();
    Timer1->SetInterval(cv::SplashWork::kTickMs);
    Timer1->OnTick([this] { Timer1_Timer(); });
    Timer3 = cv::CurrentClock().CreateTimer();
    // The long work waits for a tick instead of being called here, so that the constructor can
    // return and the window can be shown first.
    Timer3->SetInterval(10);
    Timer3->SetSingleShot(true);
    Timer3->OnTick([this] { Timer3_Timer(); });

    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // Needs the controls and both timers to exist, since it hides cmdOK and sets up Timer1.
    Form_Load();
    Timer3->SetEnabled(true);
}

// Balances FormLoaded when the window is destroyed without having gone through Unload, which makes
// the same call.
frmSplash::~frmSplash()
{
    if (!m_unloaded)
        mdlKNVL::FormUnloaded(this);
}

// Errors are logged with the last step reached and go no further, so the constructor still
// finishes. A failure before the end leaves OK showing and Timer1 stopped, and the user can then
// close the window by hand.
void frmSplash::Form_Load()
{
    const bool startUp = mdlRaredo::SplashAtStartUp;
    const QString cmd = mdlRaredo::CommandLine();
    int step = 0;
    try {
        m_loadedAtMs = cv::CurrentClock().MonotonicMs();
        m_showMs = cv::SplashWork::ShowMs(cmd);
        // A developer word on the command line takes precedence over the override.
        if (g_showTimeOverride >= 0 && !cv::SplashWork::IsDeveloperWord(cmd))
            m_showMs = g_showTimeOverride;
        lblLink->setText(cv::SplashWork::WebAddress());
        mdlKNVL::FormLoaded(this);
        mdlGeneralTheme::ApplyHandCursors(this);
        mdlGeneralTheme::ApplyFormTheme(this);

        // The About box leaves the sound volume as the user has set it.
        if (startUp) {
            step = 3;
            step = 4;
            cv::SplashWork::SetVolumeFromSettings();
            cv::SplashWork::ReadVolumeBack();
        }
        step = 6;
        if (cv::SplashWork::IsDeveloperWord(cmd))
            Timer1->SetInterval(cv::SplashWork::kDeveloperTickMs);
        step = 7;
        // Lets the next resize event scale the window, once. Qt holds back the resize event of a
        // hidden window until it is shown, so the size set in the constructor arrives after this
        // point.
        m_scaleArmed = true;
        lblVersion->setText(cv::SplashWork::VersionCaption());
        step = 8;
        if (startUp) {
            cmdOK->hide();
            Timer1->SetEnabled(true);
        }
    } catch (const cv::RaisedError& e) {
        mdlRaredo::LogError(qint32(e.number()), e.description(),
            QStringLiteral("Splash Load (") + QString::number(step) + QLatin1Char(')'), QString(), false);
    } catch (const std::exception& e) {
        mdlRaredo::LogError(cv::ErrInvalidProcedureCall, QString::fromLocal8Bit(e.what()),
            QStringLiteral("Splash Load (") + QString::number(step) + QLatin1Char(')'), QString(), false);
    }
}

void frmSplash::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    Form_Resize();
}

void frmSplash::Form_Resize()
{
    if (!m_scaleArmed)
        return;
    // Cleared before setFixedSize below, which causes a further resize event; otherwise the window
    // would shrink again, from 600 to 480 to 384 pixels.
    m_scaleArmed = false;
    // On a large-font screen the window keeps the pixels it was drawn for.
    if (mdlRaredo::CurrentStartupServices().TwipsPerPixelX() != 12)
        return;
    // 0.8 is 12 / 15, so 600 x 280 becomes 480 x 224.
    const QSize scaled(int(std::lround(width() * 0.8)), int(std::lround(height() * 0.8)));
    setFixedSize(scaled);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().width() / 2 - scaled.width() / 2, y());
    // Scales places, not sizes: OK moves from x 504 to 403 and, still 76 pixels wide, ends at 479
    // of 480.
    for (QWidget* c : findChildren<QWidget*>())
        c->move(int(std::lround(c->x() * 0.8)), int(std::lround(c->y() * 0.8)));
}

// Runs in both roles, but the About box only loads the font list. The work holds up the event
// loop, so the closing tick cannot come before it is finished.
void frmSplash::Timer3_Timer()
{
    Timer3->SetEnabled(false);
    const QString programFolder = mdlRaredo::CurrentStartupServices().ProgramFolder();
    if (mdlRaredo::SplashAtStartUp) {
        try {
            // With nothing to count, the share is 1.0, which fills the strip and avoids a division
            // by zero.
            cv::SplashWork::FirstRunWork(programFolder,
                [this](qint64 done, qint64 count) { SetFontProgress(count > 0 ? double(done) / double(count) : 1.0); });
        } catch (...) {
            // Each part of the first-run work stands on its own.
        }
    }
    try {
        mdlRaredo::CurrentStartupServices().LoadFontList([this](double share) { SetFontProgress(share); });
    } catch (...) {
        // A font list that cannot be loaded stays empty.
    }
}

void frmSplash::ConvertFiles(const QString& folderName, bool sampleProject)
{
    cv::SplashWork::ConvertFiles(mdlRaredo::CurrentStartupServices().ProgramFolder(), folderName, sampleProject,
        [this](qint64 done, qint64 count) { SetFontProgress(count > 0 ? double(done) / double(count) : 1.0); });
}

// The share is limited to 0 to 1, then taken of the strip's width: 0.5 of 602 pixels gives 301.
void frmSplash::SetFontProgress(double share)
{
    shpFontProgress->resize(
        int(std::lround(qBound(0.0, share, 1.0) * pctFontProgress->width())), pctFontProgress->height());
    shpFontProgress->show();
    // The work runs without yielding to the event loop: paint the strip now.
    pctFontProgress->repaint();
}

// The time is measured from the load, so the work done in Timer3_Timer counts towards it. The
// run-time files are copied before Unload, while the window is still up.
void frmSplash::Timer1_Timer()
{
    if (!cv::SplashWork::ClosingTimeReached(m_loadedAtMs, cv::CurrentClock().MonotonicMs(), m_showMs))
        return;
    cv::SplashWork::CopyChangedRunTimeFiles(mdlRaredo::CurrentStartupServices().ProgramFolder());
    Unload();
}

void frmSplash::cmdOK_Click()
{
    Unload();
}

void frmSplash::Unload()
{
    if (m_unloaded)
        return;
    // Set first, so that a close event or another call during the steps below does not unload the
    // window a second time.
    m_unloaded = true;
    Timer1->SetEnabled(false);
    Timer3->SetEnabled(false);
    m_unloadedAtMs = cv::CurrentClock().MonotonicMs();
    mdlKNVL::FormUnloaded(this);
    done(QDialog::Accepted);
}

// isHidden() reports an explicit hide(), so the answer is right even while the window itself is
// not on screen yet.
void frmSplash::reject()
{
    // Escape works like OK, and only where OK is offered.
    if (!cmdOK->isHidden())
        Unload();
}

// Refuses a close by the user, such as Alt+F4, during start-up. Otherwise QDialog::closeEvent
// calls reject() on a visible window, which leads to Unload.
void frmSplash::closeEvent(QCloseEvent* event)
{
    if (!m_unloaded && event->spontaneous() && cmdOK->isHidden()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void frmSplash::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (!m_picture.isNull())
        p.drawPixmap(rect(), m_picture);
    p.setPen(kSlate.darker(160));
    // An outline drawn with a one-pixel pen reaches one pixel beyond its rectangle, so the right
    // and bottom edges are drawn in by one.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void frmSplash::SetLinkUnderline(bool on)
{
    QFont f = lblLink->font();
    // Mouse moves come in quick succession; this avoids setting the font again for each one.
    if (f.underline() == on)
        return;
    f.setUnderline(on);
    lblLink->setFont(f);
}

void frmSplash::mouseMoveEvent(QMouseEvent* event)
{
    SetLinkUnderline(false);
    QDialog::mouseMoveEvent(event);
}

bool frmSplash::eventFilter(QObject* watched, QEvent* event)
{
    // A label's own mouse events stay with it, so that the window's move
    // event does not take the underline away again.
    if (event->type() == QEvent::MouseMove) {
        SetLinkUnderline(watched == lblLink);
        return true;
    }
    if (watched == lblLink && event->type() == QEvent::MouseButtonRelease) {
        lblLink_Click();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void frmSplash::lblLink_Click()
{
    // The label shows the address without a scheme, so it is added here.
    mdlKNVL::RunFile(QStringLiteral("http://") + lblLink->text());
}
