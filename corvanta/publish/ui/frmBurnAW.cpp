/*
 * Lets the user write a prepared VIDEO_TS folder to disc through an AltDvdWriter and follow its
 * progress. Form_Load fills the device list, then a one-second timer refreshes the disc
 * description until a burn is started. The writer's signals arrive queued: WindowProc stores the
 * progress number, which a faster timer paints, and WriteEnded unlocks the controls. Two flags
 * steer everything: m_writing blocks closing and a second burn, and m_unloaded makes late ticks
 * and messages harmless.
 */
#include "frmBurnAW.h"

#include "AltDvdWriter.h"
#include "Clock.h"
#include "LibburnDiscBurner.h"
#include "Module3.h"
#include "PictureBox.h"
#include "String_Table.h"
#include "frmBurn.h"
#include "frmGraphics.h"
#include "mdlFileFormat.h"
#include "mdlGeneralTheme.h"
#include "mdlProgressPaint.h"
#include "mdlRaredoErrorLog.h"
#include "HelpKey.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

namespace {

constexpr qint32 kHelpContext = 1320;

} // namespace

frmBurnAW::frmBurnAW(cv::AltDvdWriter& writer, QWidget* parent)
        : QDialog(parent), InputFolder(Module3::GetDataFolder(1) + QStringLiteral("DVDBurnTemp/DVD/VIDEO_TS")),
          m_writer(writer)
{
    setObjectName(QStringLiteral("frmBurnAW"));
    setWindowTitle(QStringLiteral("Burn Video DVD"));
    setFixedSize(460, 230);
    auto label = [this](const char* name, const QString& text, QRect r) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QLatin1String(name));
        l->setGeometry(r);
        return l;
    };
    auto button = [this](const char* name, const QString& text, QRect r) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(r);
        return b;
    };
    Label1 = label("Label1", QStringLiteral("Burning Device"), QRect(16, 16, 120, 20));
    cboDrives = new QComboBox(this);
    cboDrives->setObjectName(QStringLiteral("cboDrives"));
    cboDrives->setGeometry(140, 14, 304, 24);
    Label2 = label("Label2", QStringLiteral("Disc Information"), QRect(16, 48, 120, 20));
    lblDiscStatus = label("lblDiscStatus", QStringLiteral("-"), QRect(140, 48, 304, 20));
    lblStatus = label("lblStatus", QStringLiteral("Please Wait..."), QRect(16, 86, 428, 22));
    QFont bold = lblStatus->font();
    bold.setBold(true);
    lblStatus->setFont(bold);
    pctProgress = new cv::PictureBox(this);
    pctProgress->setObjectName(QStringLiteral("pctProgress"));
    pctProgress->setGeometry(50, 120, 360, 20); // the bar's artwork is 360 wide
    imgHelpSmall = label("imgHelpSmall", QString(), QRect(16, 186, 24, 24));
    imgHelpSmall->setPixmap(frmGraphics::Get().imgHelpSmall);
    imgHelpSmall->setCursor(Qt::PointingHandCursor);
    imgHelpSmall->installEventFilter(this);
    mdlRaredo::AddHelpKey(this, kHelpContext);
    cmdBurn = button("cmdBurn", QStringLiteral("&Burn"), QRect(172, 184, 86, 28));
    Command1 = button("Command1", QStringLiteral("&Abort"), QRect(264, 184, 86, 28));
    cmdCancel = button("cmdCancel", QStringLiteral("&Close"), QRect(358, 184, 86, 28));

    connect(cboDrives, &QComboBox::activated, this, [this] { cboDrives_Click(); });
    connect(cmdBurn, &QPushButton::clicked, this, [this] { cmdBurn_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    // The writer's news comes queued, on this thread, as the two messages.
    connect(
        &m_writer, &cv::AltDvdWriter::Message, this,
        [this](int message, int wParam, int lParam) { WindowProc(message, wParam, lParam); }, Qt::QueuedConnection);
    // Queued delivery means WriteEnded cannot run inside the writer's own emit, so a very short
    // write does not clear m_writing before cmdBurn_Click has set it.
    connect(
        &m_writer, &cv::AltDvdWriter::WriteDone, this, [this] { WriteEnded(); }, Qt::QueuedConnection);

    Timer1 = cv::CurrentClock().CreateTimer();
    // WindowProc only stores the number; the bar catches up on the next tick, at most about 50 ms
    // later while the event loop is running.
    Timer1->OnTick([this] {
        if (!m_unloaded && isVisible())
            mdlProgressPaint::PaintProgress(pctProgress, float(longprogress), false, false, false, false);
    });
    Timer1->Start(50);
    // Only prepared here; Form_Load starts it, so it has to exist before that call.
    tmrShowStatus = cv::CurrentClock().CreateTimer();
    tmrShowStatus->SetInterval(1000);
    tmrShowStatus->OnTick([this] { cboDrives_Click(); });

    Form_Load();
    mdlGeneralTheme::ApplyFormTheme(this);
}

frmBurnAW::~frmBurnAW()
{
    Unload();
}

void frmBurnAW::Form_Load()
{
    pctProgress->SetBorder(false);
    longprogress = 0;
    // Each slot starts as blanks, so one that GetDevice leaves untouched trims to an empty name
    // and is not listed.
    QStringList buffers(cv::AltDvdWriter::MaxDevices, QString(260, QLatin1Char(' ')));
    QString extra(260, QLatin1Char(' '));
    m_writer.GetDevice(buffers, extra);
    cboDrives->clear();
    // Only the first two devices are offered.
    for (int i = 0; i < 2 && i < buffers.size(); ++i) {
        const QString name = mdlFileFormat::TrimWS(buffers[i]);
        if (!name.isEmpty())
            cboDrives->addItem(name);
    }
    if (cboDrives->count() > 0) {
        // Selecting by code does not emit activated, so the click handler is called by hand to
        // fill SelectedDevice and the disc text.
        cboDrives->setCurrentIndex(0);
        cboDrives_Click();
    } else {
        cboDrives->setCurrentIndex(-1);
    }
    // Burning needs a device.
    cmdBurn->setEnabled(cboDrives->count() > 0);
    tmrShowStatus->SetEnabled(true);
}

void frmBurnAW::cboDrives_Click()
{
    // With no device the index is -1, which turns the timer's ticks into no-ops.
    if (m_unloaded || cboDrives->currentIndex() < 0)
        return;
    SelectedDevice = cboDrives->currentText();
    lblDiscStatus->setText(m_writer.GetDiscStatus(SelectedDevice));
}

void frmBurnAW::cmdBurn_Click()
{
    if (m_writing || cboDrives->count() == 0)
        return;
    longprogress = 0;
    // Stops the ticks first, so that they do not query the drive while it is being written.
    tmrShowStatus->SetEnabled(false);
    m_writer.Obj_Input(0, InputFolder);
    if (!m_writer.Write(
            0, SelectedDevice, 1, QString(), QStringLiteral("MOVIE"), QStringLiteral("MYPUB"), QStringLiteral("MYPre")))
        return;
    // From here to the write's end: no second burn, no closing; Abort stays.
    m_writing = true;
    cmdBurn->setEnabled(false);
    cmdCancel->setEnabled(false);
    cboDrives->setEnabled(false);
}

void frmBurnAW::Command1_Click()
{
    // Only passes the request on. The window stays locked until the writer reports WriteDone.
    m_writer.Abort();
}

void frmBurnAW::cmdCancel_Click()
{
    if (m_writing)
        return;
    Unload();
    done(QDialog::Rejected);
}

long frmBurnAW::WindowProc(int message, int wParam, int lParam)
{
    if (m_unloaded)
        return 0;
    if (message == cv::AltDvdWriter::StatusMessage) {
        // The code is narrowed to 16 bits before the lookup, so 65537 is looked up as 1. A code
        // without text leaves the last status standing, and a repeated text is not counted in
        // StatusChanges.
        const QString text = String_Table::StatusText(qint16(wParam));
        if (!text.isEmpty() && text != lblStatus->text()) {
            lblStatus->setText(text);
            ++StatusChanges;
        }
    } else if (message == cv::AltDvdWriter::ProgressMessage) {
        longprogress = lParam;
    }
    return 0;
}

void frmBurnAW::WriteEnded()
{
    if (m_unloaded)
        return;
    m_writing = false;
    cmdBurn->setEnabled(cboDrives->count() > 0);
    cmdCancel->setEnabled(true);
    cboDrives->setEnabled(true);
}

void frmBurnAW::Unload()
{
    // Close button, closeEvent, reject and destructor all lead here, often more than one for the
    // same closing, so repeats must do nothing.
    if (m_unloaded)
        return;
    // What the writer sends from now on is dropped.
    m_unloaded = true;
    // Disconnecting does not recall queued calls already posted to this window; the m_unloaded
    // checks in WindowProc and WriteEnded catch those.
    disconnect(&m_writer, nullptr, this, nullptr);
    Timer1->SetEnabled(false);
    tmrShowStatus->SetEnabled(false);
}

void frmBurnAW::closeEvent(QCloseEvent* event)
{
    // The title bar's close button bypasses the disabled Close button, so the lock is checked
    // again here.
    if (m_writing) {
        event->ignore();
        return;
    }
    Unload();
    QDialog::closeEvent(event);
}

void frmBurnAW::reject()
{
    // Escape arrives here without passing through closeEvent, hence the same check.
    if (m_writing)
        return;
    Unload();
    QDialog::reject();
}

void frmBurnAW::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    mdlGeneralTheme::ApplyFormTheme(this);
}

bool frmBurnAW::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == imgHelpSmall && event->type() == QEvent::MouseButtonPress) {
        if (static_cast<QMouseEvent*>(event)->button() == Qt::RightButton)
            mdlRaredo::ShowHelpID(kHelpContext);
        else
            mdlRaredo::ShowHelp(kHelpContext, mdlRaredo::kOwnHelpContext);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Runs the window modally on the burn window's burner, or on one created just for this call when
// that window is not there.
void ShowAlternateDvdBurner(QWidget* parent)
{
    // The burn window's burner holds the drives; a second one could not
    // take them.
    cv::DiscBurner* burner = nullptr;
    if (auto* window = dynamic_cast<frmBurn*>(CurrentBurnWindowPeer()))
        burner = &window->burner;
    // Declared before the writer and the window, so it is destroyed after them. The window's
    // destructor still disconnects from the writer, which in turn was built on this burner.
    std::unique_ptr<cv::LibburnDiscBurner> own;
    if (!burner) {
        own = std::make_unique<cv::LibburnDiscBurner>(true);
        // Waits before the window is built, because its constructor already asks for the devices.
        own->WaitForDriveThread();
        burner = own.get();
    }
    cv::AltDvdWriter writer(*burner);
    frmBurnAW window(writer, parent);
    window.exec();
}
