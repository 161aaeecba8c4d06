/*
 * Drives a disc burner from a dialog, and writes an ISO file instead when IsoFileMode is set.
 * Showing or activating the window queues Activate, which lists the drives and has
 * CreateTheProject fill the burner according to WhatToBurn; GetTheStatus then compares the medium
 * with the project and enables Burn. Timer1 polls the medium, Timer2 paints ProgressPercent, and
 * the burner's signals feed the labels. The end of a write comes as a signal and is handled by
 * tmrDoneBurning_Timer. Closing only hides the window, and Initialize_stuff resets it for another
 * use.
 */
#include "frmBurn.h"

#include "AutorunDiscProject.h"
#include "BurnStatus.h"
#include "Clock.h"
#include "DiscBurner.h"
#include "DiscImageMaker.h"
#include "FileChooser.h"
#include "Module3.h"
#include "PictureBox.h"
#include "ProjectState.h"
#include "Prompt.h"
#include "SettingsStore.h"
#include "LibburnDiscBurner.h"
#include "mdlFileFormat.h"
#include "mdlKNVLShell.h"
#include "mdlProgressPaint.h"
#include "mdlRaredoErrorLog.h"
#include "mdlRaredoWindows.h"
#include "mdlRaredoFolders.h"
#include "mdlSettings.h"
#include "frmBurnerSettings.h"
#include "frmGraphics.h"
#include "HelpKey.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTimer>

namespace {

constexpr qint32 kBurnHelp = 1330; // the window's help topic

// Placeholder entry of the drive list. cboDrives_Click compares against it, so that its first
// letter is not taken for a drive.
const QString kLoading = QStringLiteral("Loading...");

QString BurnerSetting(const QString& section, const QString& key, const QString& fallback)
{
    return cv::Settings().read(mdlSettings::SettingsSection(), section, key).value_or(fallback);
}

// "name (2).jpg" for the second picture of one name on a picture disc.
QString FreeDiscName(const QString& name, QSet<QString>& taken)
{
    QString candidate = name;
    // A dot at position 0 does not count as the start of an extension, so ".jpg" is all stem and
    // its second copy becomes ".jpg (2)".
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot > 0 ? name.left(dot) : name;
    const QString ext = dot > 0 ? name.mid(dot) : QString();
    // The set holds lower-case names, so names that differ only in case clash too. After "a.jpg",
    // "A.jpg" becomes "A (2).jpg" and another "a.jpg" becomes "a (3).jpg".
    for (int n = 2; taken.contains(candidate.toLower()); ++n)
        candidate = stem + QStringLiteral(" (%1)").arg(n) + ext;
    taken.insert(candidate.toLower());
    return candidate;
}

// "Trouble burning?" at rest (&H6D5E3D) and under the mouse (&H9FA57E).
void SetLinkHover(QLabel* link, bool over)
{
    // The &H values are in blue-green-red order, so &H6D5E3D turns into #3d5e6d here.
    link->setStyleSheet(over ? QStringLiteral("color: #7ea59f;") : QStringLiteral("color: #3d5e6d;"));
}

} // namespace

// Optional hook, asked each time an autorun project is built. While it is unset, logging counts as
// off.
std::function<bool()> BurnLoggingMode;

BurnFolders BurnFolders::Current()
{
    using namespace mdlRaredo;
    // The values are positional, so their order must follow the fields of BurnFolders.
    return {GetFolder(CurrentProjectFolderKind, CurrentProject), GetFolder(ReadersFolderKind, CurrentProject),
            Module3::GetDataFolder(2), Module3::GetDataFolder(1), GetFolder(FrontPageFolderKind, CurrentProject),
            GetFolder(DvdBurnTempFolderKind, CurrentProject)};
}

frmBurn::frmBurn(cv::DiscBurner& b, QWidget* parent)
    : QDialog(parent)
    , burner(b)
{
    setObjectName(QStringLiteral("frmBurn"));
    setWindowTitle(QStringLiteral("Burn"));
    setFixedSize(460, 250);
    auto label = [this](const char* name, const QString& text, QRect r) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QLatin1String(name));
        l->setGeometry(r);
        return l;
    };
    lblStatus = label("lblStatus", QStringLiteral("Initializing..."), QRect(16, 12, 428, 22));
    QFont bold = lblStatus->font();
    bold.setBold(true);
    lblStatus->setFont(bold);
    lblStatus2 = label("lblStatus2", QString(), QRect(16, 36, 428, 36));
    lblStatus2->setWordWrap(true);
    lblStatus2->hide();
    Label1 = label("Label1", QStringLiteral("Burning Device"), QRect(16, 80, 120, 20));
    cboDrives = new QComboBox(this);
    cboDrives->setObjectName(QStringLiteral("cboDrives"));
    cboDrives->setGeometry(140, 78, 304, 24);
    txtISO = new QLineEdit(this);
    txtISO->setObjectName(QStringLiteral("txtISO"));
    // The ISO name box takes the same place as the drive list; SetupISOMode shows one or the
    // other.
    txtISO->setGeometry(140, 78, 220, 24);
    txtISO->hide();
    cmdBrowse = new QPushButton(QStringLiteral("Browse..."), this);
    cmdBrowse->setObjectName(QStringLiteral("cmdBrowse"));
    cmdBrowse->setGeometry(366, 78, 78, 24);
    cmdBrowse->hide();
    lblTitle = label("lblTitle", QStringLiteral("Required"), QRect(16, 110, 120, 20));
    lblRequired = label("lblRequired", QString(), QRect(140, 110, 200, 20));
    lblVideoDVDType = label("lblVideoDVDType", QString(), QRect(350, 110, 94, 20));
    lblVideoDVDType->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    pctProgress = new cv::PictureBox(this);
    pctProgress->setObjectName(QStringLiteral("pctProgress"));
    pctProgress->setGeometry(50, 140, 360, 20); // the bar's artwork is 360 wide
    Label2 = label("Label2", QStringLiteral("Discs Burned:"), QRect(16, 168, 100, 20));
    Label3 = label("Label3", QStringLiteral("0"), QRect(116, 168, 60, 20));
    Label2->hide();
    Label3->hide();
    lblProjectsFolder = label("lblProjectsFolder", QStringLiteral("Trouble burning?"), QRect(16, 214, 120, 20));
    lblProjectsFolder->setCursor(Qt::PointingHandCursor);
    lblProjectsFolder->setMouseTracking(true);
    SetLinkHover(lblProjectsFolder, false);
    // A QLabel has no clicked signal, so the link's clicks and hover reach the window through
    // eventFilter.
    lblProjectsFolder->installEventFilter(this);
    setMouseTracking(true);
    imgHelpSmall = label("imgHelpSmall", QString(), QRect(0, 212, 24, 24));
    imgHelpSmall->setPixmap(frmGraphics::Get().imgHelpSmall);
    imgHelpSmall->setCursor(Qt::PointingHandCursor);
    imgHelpSmall->installEventFilter(this);
    mdlRaredo::AddHelpKey(this, kBurnHelp);
    cmdErase = new QPushButton(QStringLiteral("&Erase Disc"), this);
    cmdErase->setObjectName(QStringLiteral("cmdErase"));
    cmdErase->setGeometry(170, 210, 90, 28);
    cmdErase->hide();
    cmdBurn = new QPushButton(QStringLiteral("&Burn"), this);
    cmdBurn->setObjectName(QStringLiteral("cmdBurn"));
    cmdBurn->setGeometry(268, 210, 86, 28);
    cmdBurn->setEnabled(false);
    cmdCancel = new QPushButton(QStringLiteral("&Close"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setGeometry(358, 210, 86, 28);
    PlaceHelpIcon();

    connect(cmdBurn, &QPushButton::clicked, this, [this] { cmdBurn_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(cmdErase, &QPushButton::clicked, this, [this] { cmdErase_Click(); });
    connect(cmdBrowse, &QPushButton::clicked, this, [this] { cmdBrowse_Click(); });
    connect(cboDrives, &QComboBox::activated, this, [this] { cboDrives_Click(); });

    // int() cuts the fraction: 42.7 shows as 42% and 99.9 as 99%. At 100 an ISO file is reported
    // as finished, while a disc goes back to the plain waiting text, because finalizing or
    // verifying may still follow.
    connect(&burner, &cv::DiscBurner::ProcessEvent, this, [this](float percent) {
        ProgressPercent = percent;
        if (int(percent) != 100)
            lblStatus->setText(QStringLiteral("Please wait...") + QString::number(int(percent)) + QStringLiteral("% complete"));
        else
            lblStatus->setText(IsoFileMode ? QStringLiteral("Finished!") : QStringLiteral("Please wait..."));
    });
    connect(&burner, &cv::DiscBurner::FinalizeEvent, this,
            [this] { lblStatus->setText(QStringLiteral("Please wait...Finalizing")); });
    connect(&burner, &cv::DiscBurner::VerifyingData, this,
            [this] { lblStatus->setText(QStringLiteral("Please wait...Verifying Data")); });
    connect(&burner, &cv::DiscBurner::Verifying, this,
            [this](const QString& what) { lblStatus->setText(QStringLiteral("Please wait...Verifying ") + what); });
    connect(&burner, &cv::DiscBurner::VerifyComplete, this, [this](int errors) {
        lblStatus->setText(QStringLiteral("Please wait...Verifying Complete!  ") + QString::number(errors)
                           + QStringLiteral(" errors."));
    });
    connect(&burner, &cv::DiscBurner::VerifyErrorEvent, this, [this](const QString& a, const QString& b2) {
        ShowStatus2(QStringLiteral("Error found: ") + b2);
        mdlRaredo::LogError(0, QStringLiteral("Verify error"), QStringLiteral("burner_VerifyErrorEvent"),
                            a + QStringLiteral(" -- ") + b2, true);
    });
    connect(&burner, &cv::DiscBurner::ScanProgress, this, [this](float percent) {
        if (lblStatus->text() != QLatin1String("Scanning Video"))
            lblStatus->setText(QStringLiteral("Scanning Video"));
        ProgressPercent = percent;
        // cmdCancel_Click sets the flag, and the next progress report of the scan acts on it.
        if (CancelRequested)
            burner.AbortScan();
    });
    connect(&burner, &cv::DiscBurner::ScanDone, this, [this] {
        // GetTheStatus returns early while this flag is set, so clearing it lets Timer1's next
        // tick judge the medium.
        WaitingForScan = false;
        ProgressPercent = 0;
        RestorePointer();
    });
    // The end is only noted here. The 10 ms single-shot timer does the rest, so the window's state
    // is not changed inside the burner's own signal.
    connect(&burner, &cv::DiscBurner::BurnDoneEvent, this, [this](const QString& text) {
        DoneErrorText = text;
        tmrDoneBurning->SetEnabled(true);
    });

    Timer1 = cv::CurrentClock().CreateTimer();
    Timer1->OnTick([this] { Timer1_Timer(); });
    Timer1->Start(500);
    Timer2 = cv::CurrentClock().CreateTimer();
    Timer2->OnTick([this] {
        if (isVisible())
            pctProgress_Paint();
    });
    // Twenty ticks a second. The burner's handlers only store ProgressPercent, and this timer
    // brings it to the screen.
    Timer2->Start(50);
    tmrDoneBurning = cv::CurrentClock().CreateTimer();
    tmrDoneBurning->SetSingleShot(true);
    tmrDoneBurning->SetInterval(10);
    tmrDoneBurning->OnTick([this] { tmrDoneBurning_Timer(); });
}

frmBurn::~frmBurn() = default;

// Resets what an earlier use left behind, since the window survives being closed. With
// DrivesListed still set, Activate would return at once and build nothing; with ProjectCreated
// still set, CreateTheProject would keep the old contents.
void frmBurn::Initialize_stuff()
{
    IsoFileMode = false;
    DiscsBurned = 0;
    txtISO->setText(mdlSettings::GetStringSetting(QStringLiteral("ISO Filename"), QString()));
    lblVideoDVDType->setText(QString());
    // Set before there is a scan, so that a Timer1 tick does not judge the medium until
    // CreateTheProject has chosen a project type and cleared the flag.
    WaitingForScan = true;
    DrivesListed = false;
    Label3->hide();
    Label2->hide();
    lblStatus->setText(QStringLiteral("Initializing..."));
    lblStatus2->hide();
    pctProgress->SetBorder(false);
    CancelRequested = false;
    ProjectCreated = false;
    // Lies outside -1 to 3, the statuses for which GetTheStatus sets the Burn button, so the first
    // of those to be read counts as a change.
    LastMediumStatus = 123;
    ProgressPercent = 0;
    burner.SetProjectType(cv::ProjectNone);
    // A use after a failed burn polls and closes again.
    Timer1->SetEnabled(true);
    cmdCancel->setText(QStringLiteral("&Close"));
}

// Switches the window between burning a disc and writing an ISO file. It has to come after
// Initialize_stuff, which sets IsoFileMode back to false.
void frmBurn::SetupISOMode(bool isoMode)
{
    IsoFileMode = isoMode;
    // Erase is hidden for ISO files but not brought up for discs; GetTheStatus shows it when the
    // medium calls for it.
    cmdErase->setVisible(!isoMode && cmdErase->isVisible());
    lblProjectsFolder->setVisible(!isoMode);
    cboDrives->setVisible(!isoMode);
    lblRequired->setVisible(!isoMode);
    lblTitle->setVisible(!isoMode);
    txtISO->setVisible(isoMode);
    cmdBrowse->setVisible(isoMode);
    txtISO->move(txtISO->x(), cboDrives->y());
    cmdBrowse->move(cmdBrowse->x(), cboDrives->y());
    Label2->hide();
    Label3->hide();
    lblStatus2->hide();
    cmdBurn->setText(isoMode ? QStringLiteral("Create &ISO") : QStringLiteral("&Burn"));
    Label1->setText(isoMode ? QStringLiteral("ISO Filename") : QStringLiteral("Burning Device"));
    setWindowTitle(isoMode ? QStringLiteral("Save Auto-Run Corvanta Presentation as ISO File") : QStringLiteral("Burn"));
}

// The source is borrowed for the length of exec only, so it may be destroyed once this returns.
void frmBurn::ShowModal(const PublishSource& source)
{
    m_source = &source;
    setModal(true);
    exec();
    m_source = nullptr;
}

// Unlike ShowModal this returns at once and keeps the pointer, so the source must stay alive for
// as long as the window may build a project from it. A null source gives a project without the
// source's files.
void frmBurn::Begin(const PublishSource* source)
{
    m_source = source;
    show();
}

void frmBurn::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Queued so that showing the window is finished before the slow work begins. The window may
    // have been hidden again by then, hence the second look at isVisible.
    QTimer::singleShot(0, this, [this] {
        if (isVisible())
            Activate();
    });
}

bool frmBurn::event(QEvent* e)
{
    // Showing the window often activates it too, so Activate can be queued twice; its own checks
    // make the second call harmless. Activations during a build are dropped by the Loading test.
    if (e->type() == QEvent::WindowActivate && !Loading)
        QTimer::singleShot(0, this, [this] {
            if (isVisible())
                Activate();
        });
    return QDialog::event(e);
}

void frmBurn::Activate()
{
    if (DrivesListed || Loading)
        return;
    // DrivesListed is not set in this mode, so later activations get here again; CreateTheProject
    // then returns at once because ProjectCreated is set.
    if (IsoFileMode) {
        Loading = true;
        setEnabled(false);
        CreateTheProject(false);
        Loading = false;
        setEnabled(true);
        return;
    }
    Loading = true;
    DrivesListed = true;
    setEnabled(false);
    CancelRequested = false;
    ListDevices();
    // Loading is still set here, so a GetTheStatus call at the end of CreateTheProject does not
    // look at the medium yet. The first real look is left to a later Timer1 tick.
    CreateTheProject(false);
    setEnabled(true);
    Loading = false;
}

void frmBurn::ListDevices()
{
    cboDrives->clear();
    cboDrives->addItem(kLoading);
    cboDrives->setCurrentIndex(0);
    const int count = burner.DeviceCount();
    QStringList entries;
    for (int i = 0; i < count; ++i) {
        const QString letter = burner.DeviceName(i).left(1);
        // The capabilities and vendor are asked of the selected device, so each drive is selected
        // in turn. The burner is left on the last one, and cboDrives_Click below selects the
        // chosen drive.
        burner.SetDevice(letter);
        entries << DriveEntryText(letter, burner.GetDeviceCapabilities(), burner.GetDeviceInformationVendorID());
    }
    cboDrives->clear();
    cboDrives->addItems(entries);
    if (entries.isEmpty()) {
        cboDrives->setEnabled(false);
        lblStatus->setText(QStringLiteral("No burning devices found!"));
        return;
    }
    cboDrives->setEnabled(true);
    const QString wanted = BurnerSetting(QStringLiteral("Burner"), QStringLiteral("Default Drive"), QString());
    int chosen = -1;
    // Only the drive letter is compared. With entries for D and E and a saved "E", index 1 is
    // chosen; if no entry matches, the first drive is taken.
    for (int i = 0; i < entries.size(); ++i)
        if (!wanted.isEmpty() && entries[i].left(1) == wanted.left(1))
            chosen = i;
    cboDrives->setCurrentIndex(chosen < 0 ? 0 : chosen);
    // The activated signal is sent for the user's choices only, so setting the index in code needs
    // this call.
    cboDrives_Click();
}

void frmBurn::cboDrives_Click()
{
    const QString text = cboDrives->currentText();
    if (IsoFileMode || text == kLoading || text.isEmpty())
        return;
    const QString letter = text.left(1);
    // The letter alone is not enough: ListDevices moves the burner through the drives, so an
    // unchanged choice may still need SetDevice.
    if (letter == LastDriveLetter && LastDriveLetter == burner.Device())
        return;
    ProjectCreated = false;
    LastDriveLetter = letter;
    burner.SetDevice(letter);
    cv::Settings().write(mdlSettings::SettingsSection(), QStringLiteral("Burner"), QStringLiteral("Default Drive"), letter);
    GetTheStatus(true);
    const QString section = QStringLiteral("Burner ") + burner.Device();
    cv::BurnerOptions& o = burner.Options();
    bool ok = false;
    const auto number = [&](const QString& key, int fallback) {
        const int v = BurnerSetting(section, key, QString::number(fallback)).trimmed().toInt(&ok);
        return ok ? v : fallback; // an unreadable value keeps the current one
    };
    o.burnSpeed = number(QStringLiteral("Burn Speed"), o.burnSpeed);
    o.performOpc = number(QStringLiteral("OptionPerformOPC"), o.performOpc);
    o.ejectAfterBurn = number(QStringLiteral("OptionEjectAfterBurn"), 1);
    o.finalize = number(QStringLiteral("OptionFinalize"), 1);
    o.underrunProtection = number(QStringLiteral("OptionUnderrunProtection"), 1);
    o.verifyAfterBurn = 0;
}

// Fills the burner in two passes over WhatToBurn: the first switch resets it to a project type,
// the second adds the contents. An existing project is kept. An exception on the way is logged and
// gives false, but an autorun project that fails hides the window and still returns true.
bool frmBurn::CreateTheProject(bool forceUdf)
{
    if (ProjectCreated)
        return true;
    lblStatus->setText(QStringLiteral("Preparing..."));
    cmdBurn->setEnabled(false);
    // Qt stacks override cursors, so m_busyPointer lets only one be pushed. RestorePointer pops it
    // once, whether an exit of this method or the ScanDone signal gets there first.
    if (!m_busyPointer) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_busyPointer = true;
    }
    // Read before the reset, so that the same drive can be selected again afterwards.
    const QString device = burner.Device();
    const auto reset = [&](int type, bool setDevice) {
        burner.ResetProject();
        burner.SetProjectType(type);
        if (setDevice)
            burner.SetDevice(device);
    };
    try {
        switch (WhatToBurn) {
        case 1: reset(cv::ProjectVideoCd, true); break;
        case 2: reset(cv::ProjectSuperVideoCd, true); break;
        case 3: reset(cv::ProjectUdf, true); break;
        case 4: {
            // Setting 1 takes ProjectUdf. Setting 0 takes it when forceUdf is set or the medium is
            // a DVD-R, and otherwise ProjectUdfIso. Other values stay with ProjectUdfIso, whatever
            // the medium.
            const int setting = mdlSettings::GetIntSetting(QStringLiteral("Video DVD"), 0);
            if (setting == 1 || (setting == 0 && forceUdf)) {
                reset(cv::ProjectUdf, true);
            } else {
                reset(cv::ProjectUdfIso, true);
                if (setting == 0 && burner.GetMediumInfoType() == QLatin1String("DVD-R"))
                    reset(cv::ProjectUdf, true);
            }
            break;
        }
        default:
            if (IsoFileMode) {
                reset(cv::ProjectData, false);
            } else {
                reset(cv::ProjectData, true);
                cv::BurnerOptions& o = burner.Options();
                o.joliet = 1;
                o.bootable = 0;
                o.bootImage.clear();
                o.ejectAfterBurn = 1;
                o.underrunProtection = 1;
                o.verifyAfterBurn = 0;
                o.volumeLabel = QStringLiteral("CORVANTA");
            }
        }
        lblVideoDVDType->setText(cv::FileSystemCaption(burner.GetProjectType()));
        WaitingForScan = false;

        switch (WhatToBurn) {
        case 0:
            if (!CreateAutorunProject()) {
                CancelRequested = true;
                RestorePointer();
                hide();
                return true;
            }
            lblRequired->setText(BlankDiscRequired(BytesNeeded));
            ProjectCreated = true;
            break;
        case 1:
        case 2: {
            lblRequired->setText(QStringLiteral("Blank CD"));
            // Set before AddFile, so that a ScanDone raised during that call is not overwritten.
            // Until the flag is cleared GetTheStatus leaves Burn disabled. A failed AddFile clears
            // it below, as there is then no scan to wait for.
            WaitingForScan = true;
            // The file name is appended directly, so the data folder must end with a separator.
            QString staging = FoldersSource().data + QStringLiteral("VCDMovie.mpg");
            if (VideoFilename.compare(staging, Qt::CaseInsensitive) == 0) {
                staging = VideoFilename; // already the staging file, in its own letters
            } else {
                // QFile::copy does not overwrite, so an older copy has to go first. The comparison
                // above keeps this from deleting the movie itself when it is already the staging
                // file.
                QFile::remove(staging);
                if (!QFile::copy(VideoFilename, staging))
                    throw std::runtime_error(QStringLiteral("The movie %1 could not be copied to %2.")
                                                 .arg(VideoFilename, staging)
                                                 .toStdString());
            }
            burner.AddFile(staging, QStringLiteral("\\"), QString(), 1, 0);
            if (burner.GetLastError() != 0)
                WaitingForScan = false;
            BytesNeeded = burner.GetImageSize();
            RestorePointer();
            return true;
        }
        case 3:
            lblRequired->setText(QStringLiteral("Blank DVD"));
            WaitingForScan = true;
            burner.AddFile(VideoFilename, QStringLiteral("\\"), QFileInfo(VideoFilename).fileName(), 1, 0);
            if (burner.GetLastError() != 0)
                WaitingForScan = false;
            BytesNeeded = burner.GetImageSize();
            RestorePointer();
            return true;
        case 4:
            lblRequired->setText(QStringLiteral("Blank DVD"));
            burner.AddFolder(FoldersSource().dvdWork + QStringLiteral("DVD/VIDEO_TS"),
                             QStringLiteral("\\"), QStringLiteral("*.*"), 63, 0, 2);
            // ProjectCreated stays false in this case, which is what lets GetTheStatus call
            // CreateTheProject(true) and get a real rebuild.
            BytesNeeded = burner.GetImageSize();
            RestorePointer();
            return true;
        case 5: {
            BytesNeeded = 0;
            QSet<QString> taken;
            QStringList pictures = m_source ? m_source->JPEGFileList() : QStringList();
            const QString front = FoldersSource().frontPage + QStringLiteral("FrontPage.jpg");
            // The front page is added last, so a picture that is also called FrontPage.jpg keeps
            // its name and the front page becomes "FrontPage (2).jpg".
            if (m_source && m_source->IncludeFrontPage() && QFileInfo(front).isFile())
                pictures << front;
            for (const QString& path : pictures) {
                burner.AddFile(path, QStringLiteral("\\"), FreeDiscName(QFileInfo(path).fileName(), taken), 0, 0);
                if (burner.GetLastError() != 0)
                    throw std::runtime_error(burner.ErrorText(burner.GetLastError()).toStdString());
                BytesNeeded += double(QFileInfo(path).size());
                // Set only once a file is in, so an empty picture list does not count as a project
                // and the next call tries again.
                ProjectCreated = true;
            }
            lblRequired->setText(BlankDiscRequired(BytesNeeded));
            break;
        }
        default:
            break;
        }
        RestorePointer();
        GetTheStatus(false);
        return true;
    } catch (const std::exception& e) {
        RestorePointer();
        mdlRaredo::LogError(1, QString::fromStdString(e.what()), QStringLiteral("CreateTheProject"), QString(), false);
        return false;
    }
}

// Collects the source's lists, the folders and the logging choice into one input, and leaves the
// building to the free function of the same name. Without a source the lists stay as
// AutorunProjectInput sets them up. A failure is logged here and returned as false, and
// CreateTheProject then hides the window.
bool frmBurn::CreateAutorunProject()
{
    AutorunProjectInput in;
    if (m_source) {
        in.folders = m_source->CDROMFolders();
        in.files = m_source->CDROMFiles();
        in.sizes = m_source->CDROMSizes();
        in.includeMovies = m_source->IncludeMovies();
        in.includeReaders = m_source->IncludeReaders();
    }
    const BurnFolders folders = FoldersSource();
    in.projectFolder = folders.project;
    in.readersFolder = folders.readers;
    in.localDataFolder = folders.localData;
    in.logFolder = folders.data;
    in.loggingMode = BurnLoggingMode && BurnLoggingMode();
    in.now = cv::CurrentClock().Now();
    // Runs during the build. With repaint set the bar is painted at once instead of at Timer2's
    // next tick.
    in.progress = [this](float percent, bool repaint) {
        ProgressPercent = percent;
        if (repaint)
            pctProgress_Paint();
    };
    // The leading :: picks the free function; without it the name would mean this member.
    const AutorunProjectResult r = ::CreateAutorunProject(burner, in);
    BytesNeeded = r.bytesNeeded;
    if (r.ok)
        return true;
    mdlRaredo::LogError(r.errorNumber, r.errorDescription, QStringLiteral("CreateAutorunProject"), QString(), false);
    if (in.loggingMode && !r.logPath.isEmpty()
        && cv::Ask(QLatin1Char('"') + r.logPath + QStringLiteral("\" was created.  View now?"), cv::PromptButtons::YesNo,
                   cv::PromptIcon::Information)
            == cv::PromptAnswer::Yes)
        mdlKNVL::RunFile(r.logPath, {}, false);
    return false;
}

// Looks at the medium and sets the status text, Burn and Erase from it. Timer1 passes false, so an
// unchanged medium leaves a message such as a finished verification in place; callers that need
// the text and buttons set again pass true.
void frmBurn::GetTheStatus(bool force)
{
    if (IsoFileMode) {
        lblStatus->setText(QStringLiteral("Enter ISO filename and then click \"Create ISO\""));
        cmdBurn->setEnabled(true);
        return;
    }
    if (WaitingForScan)
        return;
    if (Loading || burner.Device().trimmed().isEmpty()) {
        lblStatus->setText(burner.Device().trimmed().isEmpty() ? QStringLiteral("Please wait....")
                                                               : QStringLiteral("Please wait...still loading"));
        cmdBurn->setEnabled(false);
        return;
    }
    // The status is read first, and the type and sizes only after a change or when forced, so an
    // idle poll costs a single query.
    const int status = burner.GetMediumInfoStatus();
    if (!force && status == LastMediumStatus)
        return;
    const MediumView medium{status, burner.GetMediumInfoType(), burner.GetMediumInfoFreeSize(),
                            burner.GetMediumInfoSize(), burner.GetMediumInfoUsedSize()};
    const MediumVerdict v = CheckMedium(WhatToBurn, medium, BytesNeeded, burner.GetProjectType(),
                                        mdlSettings::GetIntSetting(QStringLiteral("Video DVD"), 0));
    // CheckMedium is given the burner's project type, so after the rebuild the medium has to be
    // judged again. LastMediumStatus is not updated on this path, so if a change of status led
    // here, the inner call still sees it.
    if (v.rebuildAsUdf) {
        CreateTheProject(true);
        GetTheStatus(false);
        return;
    }
    if (v.hasText)
        lblStatus->setText(v.text);
    // A status outside this range leaves Burn as it was.
    if (status >= -1 && status <= 3)
        cmdBurn->setEnabled(v.burnEnabled);
    cmdErase->setVisible(v.showErase);
    // Must follow the change to Erase, whose visibility decides where the icon goes.
    PlaceHelpIcon();
    LastMediumStatus = status;
}

void frmBurn::PlaceHelpIcon()
{
    // isVisibleTo also gives the right answer while the window itself is hidden, as it is in the
    // constructor. The 24-pixel icon ends 8 pixels left of the button: x = 268 - 8 - 24 = 236
    // beside Burn, or 170 - 32 = 138 beside Erase.
    const QPushButton* beside = cmdErase->isVisibleTo(this) ? cmdErase : cmdBurn;
    imgHelpSmall->move(beside->x() - 8 - imgHelpSmall->width(), imgHelpSmall->y());
}

// Turns Burn off but not on again; whether it may be pressed is for GetTheStatus to decide.
void frmBurn::enableStuff(bool enabled)
{
    if (!enabled)
        cmdBurn->setEnabled(false);
    lblProjectsFolder->setEnabled(enabled);
    cboDrives->setEnabled(enabled);
    cmdErase->setEnabled(enabled);
}

void frmBurn::BurnerWarning()
{
    cv::ShowMessage(burner.ErrorText(burner.GetLastError()), cv::PromptIcon::Exclamation);
}

// Starts the write. Errors that show up right after a burner call are handled here, while the end
// of the write is reported through BurnDoneEvent and tmrDoneBurning_Timer.
void frmBurn::cmdBurn_Click()
{
    ProgressPercent = 0;
    if (IsoFileMode) {
        const QString path = txtISO->text().trimmed();
        if (QFileInfo::exists(path)
            && cv::Ask(QStringLiteral("ISO File already exists.  Overwrite?"), cv::PromptButtons::YesNo,
                       cv::PromptIcon::Question)
                == cv::PromptAnswer::No)
            return;
        lblStatus->setText(QStringLiteral("Writing ISO File..."));
        mdlSettings::SaveStringSetting(QStringLiteral("ISO Filename"), path);
        burner.Options().ejectAfterBurn = 0;
        burner.Options().volumeLabel = QStringLiteral("CORVANTA");
        enableStuff(false);
        burner.PrepareToWriteImage();
        if (burner.GetLastError() == 0)
            burner.WriteImage(path);
        // Covers both steps: if the preparation failed, WriteImage was skipped and its error is
        // still the last one.
        if (burner.GetLastError() != 0) {
            BurnerWarning();
            enableStuff(true);
            // In ISO mode this just brings back the prompt and enables Burn, which enableStuff
            // does not do.
            GetTheStatus(true);
        }
        return;
    }
    enableStuff(false);
    burner.PrepareToBurn();
    if (burner.GetLastError() != 0) {
        // Nothing was burnt: the controls come back and the drive is watched.
        BurnerWarning();
        enableStuff(true);
        GetTheStatus(true);
        return;
    }
    cmdCancel->setText(QStringLiteral("&Cancel"));
    // Polling stops before the burn, so the drive is not queried meanwhile and a cancel does not
    // hide the window before the burn has ended.
    Timer1->SetEnabled(false);
    lblStatus2->hide();
    // Written before Burn, so the diagnostics exist even if the burn fails.
    mdlFileFormat::SaveFile(FoldersSource().data + QStringLiteral("DVDBurn.txt"), BurnerDiagnostics(burner));
    burner.Burn();
    if (burner.GetLastError() != 0) {
        BurnerWarning();
        cmdCancel->setText(QStringLiteral("&Close"));
        Timer1->SetEnabled(true);
        enableStuff(true);
        GetTheStatus(true);
        return;
    }
    // Burn stays disabled after this, and cmdCancel_Click relies on that to know that it should
    // abort.
    enableStuff(true);
}

// Deals with the end of a write, good or bad: an empty DoneErrorText means success. An ISO leaves
// the bar full, while a disc empties it and raises the count, ready for another.
void frmBurn::tmrDoneBurning_Timer()
{
    tmrDoneBurning->SetEnabled(false);
    if (IsoFileMode) {
        if (!DoneErrorText.isEmpty()) {
            ShowStatus2(QStringLiteral("Error saving ISO file: ") + DoneErrorText);
        } else {
            ProgressPercent = 100;
            lblStatus->setText(QStringLiteral("ISO Finished!"));
        }
    } else if (!DoneErrorText.isEmpty()) {
        ShowStatus2(QStringLiteral("Error burning disc: ") + DoneErrorText);
        LastMediumStatus = 123; // the medium is looked at afresh
    } else {
        ProgressPercent = 0;
        Label2->show();
        ++DiscsBurned;
        Label3->setText(QString::number(DiscsBurned));
        Label3->show();
        ShowStatus2(QStringLiteral("Burn finished!  You may burn another or just close the window."));
    }
    // After every end the drive is watched again and Close hides.
    Timer1->SetEnabled(true);
    cmdCancel->setText(QStringLiteral("&Close"));
    enableStuff(true);
    // Timer1_Timer does nothing in ISO mode, so no later poll would enable the button.
    if (IsoFileMode)
        cmdBurn->setEnabled(true);
}

// For an ISO file the window is hidden here. For a disc Timer1 hides it when it sees
// CancelRequested; during a burn that timer is off, so the window stays until tmrDoneBurning_Timer
// starts it again. A disabled Burn button is taken as a sign of work in progress to abort.
void frmBurn::cmdCancel_Click()
{
    CancelRequested = true;
    if (IsoFileMode) {
        if (burner.Busy())
            burner.Abort();
        ProgressPercent = 0;
        hide();
        return;
    }
    if (!cmdBurn->isEnabled())
        burner.Abort();
}

void frmBurn::cmdErase_Click()
{
    burner.Erase(0);
    if (burner.GetLastError() != 0)
        mdlRaredo::LogError(burner.GetLastError(), burner.ErrorText(burner.GetLastError()), QStringLiteral("cmdErase"),
                            QString(), false);
}

void frmBurn::cmdBrowse_Click()
{
    const QString chosen = cv::CurrentFileChooser().ChooseSaveFile(
        this, QStringLiteral("ISO Filename"), QStringLiteral("ISO Files (*.iso);;All files (*)"), txtISO->text());
    if (!chosen.isEmpty())
        txtISO->setText(chosen);
}

void frmBurn::lblProjectsFolder_Click()
{
    // The click comes from eventFilter, so the state that enableStuff gave the link is checked by
    // hand.
    if (!lblProjectsFolder->isEnabled())
        return;
    frmBurnerSettings settings(burner, FoldersSource().project, this);
    settings.exec();
}

bool frmBurn::eventFilter(QObject* watched, QEvent* event)
{
    if (mdlRaredo::HelpIconPressed(watched, imgHelpSmall, event, kBurnHelp))
        return true;
    if (watched == lblProjectsFolder) {
        if (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter) {
            SetLinkHover(lblProjectsFolder, true);
            // Not passed on to the window, which would put the rest colour back.
            return event->type() == QEvent::MouseMove;
        } else if (event->type() == QEvent::Leave)
            SetLinkHover(lblProjectsFolder, false);
        else if (event->type() == QEvent::MouseButtonPress
                 && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            lblProjectsFolder_Click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmBurn::mouseMoveEvent(QMouseEvent* event)
{
    // eventFilter consumes moves over the link, so a move that arrives here means the mouse is
    // elsewhere in the window.
    SetLinkHover(lblProjectsFolder, false);
    QDialog::mouseMoveEvent(event);
}

void frmBurn::Timer1_Timer()
{
    if (IsoFileMode || !isVisible())
        return;
    // Off during the check, because GetTheStatus may rebuild the whole project and must not be
    // entered again by the next tick.
    Timer1->SetEnabled(false);
    GetTheStatus(false);
    Timer1->SetEnabled(true);
    if (CancelRequested)
        hide();
}

void frmBurn::ShowStatus2(const QString& text)
{
    lblStatus2->setText(text);
    lblStatus2->show();
}

void frmBurn::pctProgress_Paint()
{
    mdlProgressPaint::PaintProgress(pctProgress, ProgressPercent, false, false, false, false);
}

void frmBurn::RestorePointer()
{
    if (m_busyPointer) {
        QApplication::restoreOverrideCursor();
        m_busyPointer = false;
    }
}

// The event is refused and the window hidden, so the object lives on for the next use. Hiding also
// ends the loop of exec, which lets ShowModal return.
void frmBurn::closeEvent(QCloseEvent* event)
{
    event->ignore();
    hide();
}

// Escape comes here. The window is hidden without QDialog::reject, so no rejected signal is sent.
void frmBurn::reject()
{
    hide();
}

void frmBurn::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F5) {
        // Forced, so F5 refreshes the text and buttons even when the status has not changed.
        GetTheStatus(true);
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Creates the burner first, because the window keeps a reference to it, and then makes it the
// window's child so that both go together. Qt deletes children after the window's own destructor
// has run, so the reference holds until then. The destroyed handler clears the registered window,
// which would otherwise be left dangling.
void InstallBurnWindow(QWidget* parent)
{
    // The machine's drives, scanned in the background.
    auto* burnerInstance = new cv::LibburnDiscBurner(true);
    auto* window = new frmBurn(*burnerInstance, parent);
    burnerInstance->setParent(window);
    SetBurnWindowPeer(window);
    QObject::connect(window, &QObject::destroyed, [] { SetBurnWindowPeer(nullptr); });
}
