/*
 * Edits the options of one burner and offers a shortcut to the project folder for people who burn
 * with other software. Form_Load copies the burner's options and speeds into the controls; nothing
 * flows back until cmdOK_Click, which updates the burner and then stores the values under its
 * device name. Cancel therefore needs no undo. The remaining code colours the folder link by hand:
 * the event filter lights it under the pointer, and movement over the surroundings puts the rest
 * colour back.
 */
#include "frmBurnerSettings.h"

#include "ControlTag.h"
#include "DiscBurner.h"
#include "SettingsStore.h"
#include "ShellLaunch.h"
#include "mdlGeneralTheme.h"
#include "mdlRaredoErrorLog.h"
#include "mdlSettings.h"
#include "HelpKey.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

namespace {

constexpr qint32 kHelpContext = 1310;
// The value in the note is ordered blue, green, red: CF, CF, C0. Reversed into the red, green,
// blue order of a style sheet it reads c0cfcf.
const char kLinkRest[] = "color: #c0cfcf;"; // &HCFCFC0
const char kLinkHover[] = "color: #ffffff;";

} // namespace

frmBurnerSettings::frmBurnerSettings(cv::DiscBurner& b, const QString& projectFolder, QWidget* parent)
        : QDialog(parent), burner(b), ProjectFolder(projectFolder), Explore(&cv::ExploreFolder)
{
    setObjectName(QStringLiteral("frmBurnerSettings"));
    setWindowTitle(QStringLiteral("Burner Settings"));
    setFixedSize(470, 440);
    // Without tracking Qt reports mouse moves only while a button is held. The window, the panel,
    // the lower hint and the link each need it for the hover colour to work.
    setMouseTracking(true);
    // The hints and options sit on a dark panel, as the link's colours expect.
    pnlHints = new QFrame(this);
    pnlHints->setObjectName(QStringLiteral("pnlHints"));
    pnlHints->setGeometry(8, 44, 454, 338);
    pnlHints->setMouseTracking(true);
    pnlHints->installEventFilter(this);
    // QLabel derives from QFrame, so a bare QFrame selector would also paint the labels on the
    // panel. The selector names the panel and must match its object name.
    pnlHints->setStyleSheet(QStringLiteral("QFrame#pnlHints { background-color: rgb(61, 94, 109); }"));
    QPalette onPanel = pnlHints->palette();
    onPanel.setColor(QPalette::WindowText, Qt::white);
    // Only labels on the dark panel get the white text; the header sits on the window itself and
    // keeps the normal palette.
    auto label = [this, onPanel](QWidget* parent, const char* name, const QString& text, QRect r, bool wrap) {
        auto* l = new QLabel(text, parent);
        if (parent == pnlHints)
            l->setPalette(onPanel);
        l->setObjectName(QLatin1String(name));
        l->setGeometry(r);
        l->setWordWrap(wrap);
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        return l;
    };
    auto check = [this, onPanel](const char* name, const QString& text, QRect r) {
        auto* c = new QCheckBox(text, pnlHints);
        c->setPalette(onPanel);
        c->setObjectName(QLatin1String(name));
        c->setGeometry(r);
        return c;
    };
    lblHeader = label(this, "lblHeader", QStringLiteral("Having trouble burning a disc?  Here are some things to try."),
        QRect(16, 12, 438, 20), false);
    QFont bold = lblHeader->font();
    bold.setBold(true);
    lblHeader->setFont(bold);
    auto* line = new QFrame(this);
    line->setObjectName(QStringLiteral("Line1"));
    line->setFrameShape(QFrame::HLine);
    line->setGeometry(16, 36, 438, 4);

    lblHint1 = label(pnlHints, "lblHint1",
        QStringLiteral("Note on Autorun CDs and DVDs: After you are done burning your new disc, Corvanta "
                       "may need to be closed and/or the disc ejected and re-inserted before the autorun "
                       "disc will work on this computer."),
        QRect(10, 8, 434, 64), true);
    cv::SetTag(lblHint1, QStringLiteral("ReplaceAppTitle"));

    lblHint2 = label(
        pnlHints, "lblHint2", QStringLiteral("Modify the settings for this device"), QRect(10, 82, 434, 20), false);
    chkFinalize = check("chkFinalize", QStringLiteral("Finalize Disc"), QRect(28, 106, 200, 22));
    chkUnderrun = check("chkUnderrun", QStringLiteral("Use Buffer Underrun Protection"), QRect(28, 132, 224, 22));
    lblSpeed = label(pnlHints, "lblSpeed", QStringLiteral("Burn Speed"), QRect(262, 110, 80, 20), false);
    cboSpeed = new QComboBox(pnlHints);
    cboSpeed->setObjectName(QStringLiteral("cboSpeed"));
    cboSpeed->setGeometry(342, 106, 100, 24);
    chkUseOPC = check("chkUseOPC", QStringLiteral("Use OPC"), QRect(28, 158, 200, 22));
    chkEject = check("chkEject", QStringLiteral("Eject After Burn"), QRect(28, 184, 200, 22));
    chkVerify = check("chkVerify", QStringLiteral("Verify after Burn"), QRect(262, 158, 180, 22));
    chkVerify->hide(); // carries the current value through only

    lblHint3 = label(pnlHints, "lblHint3",
        QStringLiteral("When burning auto-run CD-ROMs or DVD-ROMs, you can use your own CD/DVD-burning "
                       "software.  Simply copy and paste (or drag and drop) the contents of the project "
                       "folder to your software."),
        QRect(10, 222, 434, 64), true);
    lblHint3->setMouseTracking(true);
    lblHint3->installEventFilter(this);
    lblProjectsFolder = label(pnlHints, "lblProjectsFolder",
        QStringLiteral("Click here to open the folder in the file manager"), QRect(28, 296, 340, 20), false);
    lblProjectsFolder->setCursor(Qt::PointingHandCursor);
    lblProjectsFolder->setMouseTracking(true);
    lblProjectsFolder->installEventFilter(this);
    // Gives the link its rest colour before the pointer has ever touched it.
    SetLinkHover(false);

    imgHelpSmall = new QLabel(this);
    imgHelpSmall->setObjectName(QStringLiteral("imgHelpSmall"));
    imgHelpSmall->setGeometry(16, 396, 24, 24);
    imgHelpSmall->installEventFilter(this);
    mdlRaredo::AddHelpKey(this, kHelpContext);
    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(270, 394, 88, 28);
    cmdOK->setToolTip(QStringLiteral("Click here to go on."));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setGeometry(366, 394, 88, 28);
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });

    Form_Load();
    mdlGeneralTheme::ApplyFormTheme(this);
}

void frmBurnerSettings::Form_Load()
{
    // Stays disabled unless the burner reports at least one speed.
    cboSpeed->setEnabled(false);
    // Override cursors form a stack, so this needs the matching restore at the end of the method.
    // Processing events lets the wait cursor appear before the speeds are queried.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QApplication::processEvents();
    cboSpeed->clear();
    const cv::BurnerOptions& o = burner.Options();
    const qint32 current = o.burnSpeed;
    // The first entry is the fallback. With speed values 4, 8 and 16, a current value of 8 selects
    // index 1, while 12 matches nothing and selects index 0; OK then stores 4.
    int selected = 0;
    const QList<cv::DeviceSpeed> speeds = burner.Speeds();
    for (int i = 0; i < speeds.size(); ++i) {
        // The text shows the factor, for example 2.4 as "2.4x", while the item's data carries the
        // value that is compared with burnSpeed and written back on OK.
        cboSpeed->addItem(QString::number(double(speeds[i].factor)) + QLatin1Char('x'), speeds[i].value);
        if (speeds[i].value == current)
            selected = i;
    }
    if (cboSpeed->count() > 0) {
        cboSpeed->setCurrentIndex(selected);
        cboSpeed->setEnabled(true);
    }
    // Any non-zero option shows as checked. OK writes back plain 1 or 0, so a stored 2 becomes 1.
    chkFinalize->setChecked(o.finalize != 0);
    chkUnderrun->setChecked(o.underrunProtection != 0);
    chkUseOPC->setChecked(o.performOpc != 0);
    chkEject->setChecked(o.ejectAfterBurn != 0);
    chkVerify->setChecked(o.verifyAfterBurn != 0);
    QApplication::restoreOverrideCursor();
}

void frmBurnerSettings::cmdOK_Click()
{
    // This is a reference to the burner's own options, so each assignment below takes effect at
    // once.
    cv::BurnerOptions& o = burner.Options();
    // Without a listed speed the burner keeps the one it had.
    if (cboSpeed->count() > 0 && cboSpeed->currentIndex() >= 0)
        o.burnSpeed = cboSpeed->currentData().toInt();
    // The box is hidden, so this normally returns the value that Form_Load put into it.
    o.verifyAfterBurn = chkVerify->isChecked() ? 1 : 0;
    o.performOpc = chkUseOPC->isChecked() ? 1 : 0;
    o.ejectAfterBurn = chkEject->isChecked() ? 1 : 0;
    o.finalize = chkFinalize->isChecked() ? 1 : 0;
    o.underrunProtection = chkUnderrun->isChecked() ? 1 : 0;

    // What the burner now holds is what is stored, under its device.
    if (!burner.Device().isEmpty()) {
        // Each device has its own section, made from the prefix and the device text, so settings
        // for one drive do not overwrite another's. With no device selected, the new options live
        // only in the burner.
        const QString section = QStringLiteral("Burner ") + burner.Device();
        const cv::BurnerOptions& now = burner.Options();
        const std::pair<const char*, int> values[] = {
            {"Burn Speed", now.burnSpeed},
            {"OptionPerformOPC", now.performOpc},
            {"OptionEjectAfterBurn", now.ejectAfterBurn},
            {"OptionFinalize", now.finalize},
            {"OptionUnderrunProtection", now.underrunProtection},
            {"OptionVerifyAfterBurn", now.verifyAfterBurn},
        };
        // All values, flags included, are stored as decimal text.
        for (const auto& [key, value] : values)
            cv::Settings().write(mdlSettings::SettingsSection(), section, QLatin1String(key), QString::number(value));
    }
    accept();
}

void frmBurnerSettings::cmdCancel_Click()
{
    // The controls are the only thing the user has changed so far, so dropping them is enough.
    reject();
}

void frmBurnerSettings::lblProjectsFolder_Click()
{
    // Does nothing when no folder was given or the Explore callback is empty.
    if (Explore && !ProjectFolder.isEmpty())
        Explore(ProjectFolder);
}

void frmBurnerSettings::SetLinkHover(bool over)
{
    lblProjectsFolder->setStyleSheet(QLatin1String(over ? kLinkHover : kLinkRest));
}

bool frmBurnerSettings::eventFilter(QObject* watched, QEvent* event)
{
    // A move over the link is consumed, but Enter is let through after setting the colour. Only
    // the left button opens the folder; other presses go on to the default handling.
    if (watched == lblProjectsFolder) {
        if (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter) {
            SetLinkHover(true);
            // Not passed on to the window, which would put the rest colour back.
            return event->type() == QEvent::MouseMove;
        } else if (event->type() == QEvent::Leave)
            SetLinkHover(false);
        else if (event->type() == QEvent::MouseButtonPress
            && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            lblProjectsFolder_Click();
            return true;
        }
    } else if ((watched == lblHint3 || watched == pnlHints) && event->type() == QEvent::MouseMove) {
        // A second way back to the rest colour besides Leave. The event is not consumed and
        // continues to the base class.
        SetLinkHover(false);
    } else if (watched == imgHelpSmall && event->type() == QEvent::MouseButtonPress) {
        // The right button asks for the help ID, any other button opens the help topic itself.
        if (static_cast<QMouseEvent*>(event)->button() == Qt::RightButton)
            mdlRaredo::ShowHelpID(kHelpContext);
        else
            mdlRaredo::ShowHelp(kHelpContext, mdlRaredo::kOwnHelpContext);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void frmBurnerSettings::mouseMoveEvent(QMouseEvent* event)
{
    // Covers the parts of the window outside the panel, where the event filter sees no moves.
    SetLinkHover(false);
    QDialog::mouseMoveEvent(event);
}

void frmBurnerSettings::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    mdlGeneralTheme::ApplyFormTheme(this);
}
