/*
 * Runs the dialog that lists the tracks of an audio CD and copies the chosen one to a sound file.
 * The first showing finds the drives, Timer1 then picks the first one, and reading its disc fills
 * the grid. A grab starts from the selected row and goes on through the grabber's signals; its
 * result is left in mdlGrabTrack. Cancel, Esc and the close box set cancelFlag, which silences
 * those signals, and tmrClosing then waits until no lookup is running. Unload ends the dialog, and
 * m_unloading tells its own close from one the user asked for.
 */
#include "GrabTrackWindow.h"

#include "AudioInfo.h"
#include "CdGrabber.h"
#include "Clock.h"
#include "ControlTag.h"
#include "FileSystem.h"
#include "Grid.h"
#include "MessagePump.h"
#include "PictureBox.h"
#include "Prompt.h"
#include "SoundGridIcons.h"
#include "Twips.h"
#include "frmGraphics.h"
#include "frmProductGraphics.h"
#include "mdlGeneralTheme.h"
#include "mdlGrabTrack.h"
#include "mdlKNVL.h"
#include "mdlKNVLForms.h"
#include "mdlProgressPaint.h"
#include "mdlRaredoErrorLog.h"
#include "mdlSettings.h"
#include "RaisedError.h"
#include "HelpKey.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QShortcut>

namespace {
constexpr int kHelpContext = 1420;
// The number beside it keeps red in the low byte, while QColor takes red first, so C0 leads here.
const QColor kGrabInfoColor(0xC0, 0xCF, 0xCF); // 0x00CFCFC0

} // namespace

// The timers come from the current clock, so a replacement clock must be set before the window is
// built. Drives are looked up at the first showing, not here; Timer1, started near the end, waits
// for that list.
GrabTrackWindow::GrabTrackWindow(const QString& name, const QString& caption, int trackNameWidth, bool listenShown, QWidget* parent)
    : QDialog(parent)
    , m_grabber(std::make_unique<cv::CdGrabber>())
    , Timer1(cv::CurrentClock().CreateTimer())
    , tmrClosing(cv::CurrentClock().CreateTimer())
{
    setObjectName(name);
    setWindowTitle(caption);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(cv::TwipsToPixels(7500), cv::TwipsToPixels(7080));

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(cv::TwipsToRect(180, 120, 720, 720));
    Image1->setScaledContents(true);
    lblTitle = new QLabel(QStringLiteral("Grab Audio CD Track"), this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    QFont title = lblTitle->font();
    title.setPointSize(14);
    title.setBold(true);
    lblTitle->setFont(title);
    lblTitle->setGeometry(cv::TwipsToRect(1020, 240, 6000, 450));

    pctEverything = new QWidget(this);
    pctEverything->setObjectName(QStringLiteral("pctEverything"));
    pctEverything->setGeometry(cv::TwipsToRect(180, 960, 7140, 4560));
    pctEverything->setAutoFillBackground(true);
    QPalette dark = pctEverything->palette();
    dark.setColor(QPalette::Window, QColor(41, 63, 73));
    dark.setColor(QPalette::WindowText, Qt::white);
    pctEverything->setPalette(dark);

    lblAlbum = new QLabel(QStringLiteral("Audio CD"), pctEverything);
    lblAlbum->setObjectName(QStringLiteral("lblAlbum"));
    QFont album = lblAlbum->font();
    album.setPointSize(12);
    album.setBold(true);
    lblAlbum->setFont(album);
    lblAlbum->setGeometry(cv::TwipsToRect(120, 90, 4500, 330));
    lblArtist = new QLabel(QStringLiteral("Artist"), pctEverything);
    lblArtist->setObjectName(QStringLiteral("lblArtist"));
    lblArtist->setGeometry(cv::TwipsToRect(120, 420, 4500, 270));
    Label1 = new QLabel(QStringLiteral("CD Drive"), pctEverything);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(cv::TwipsToRect(4260, 120, 900, 270));
    Label1->hide();
    cboDrives = new QComboBox(pctEverything);
    cboDrives->setObjectName(QStringLiteral("cboDrives"));
    cboDrives->setGeometry(cv::TwipsToRect(4260, 390, 1800, 330));
    cboDrives->hide();
    cmdRefresh = new QPushButton(QStringLiteral("Refresh"), pctEverything);
    cmdRefresh->setObjectName(QStringLiteral("cmdRefresh"));
    cmdRefresh->setToolTip(QStringLiteral(" Reload CD  (F5) "));
    cmdRefresh->setGeometry(cv::TwipsToRect(6420 - 300, 390, 900, 330));

    grid = new cv::Grid(pctEverything);
    grid->setObjectName(QStringLiteral("grid"));
    grid->setGeometry(cv::TwipsToRect(120, 840, 6900, 3180));
    SetupGrid(trackNameWidth, listenShown);

    lblGrabInfo = new QLabel(QStringLiteral("Click here to attempt to get CD album information from the Internet."),
        pctEverything);
    lblGrabInfo->setObjectName(QStringLiteral("lblGrabInfo"));
    lblGrabInfo->setGeometry(cv::TwipsToRect(120, 4110, 6900, 300));
    lblGrabInfo->setStyleSheet(QStringLiteral("color: %1; text-decoration: underline;").arg(kGrabInfoColor.name()));
    lblGrabInfo->setCursor(Qt::PointingHandCursor);
    lblGrabInfo->installEventFilter(this);

    pctMessage = new QWidget(pctEverything);
    pctMessage->setObjectName(QStringLiteral("pctMessage"));
    pctMessage->setGeometry(cv::TwipsToRect(600, 1800, 5940, 900));
    pctMessage->setAutoFillBackground(true);
    QPalette white = pctMessage->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    pctMessage->setPalette(white);
    lblMessage = new QLabel(QStringLiteral("Please wait..."), pctMessage);
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    lblMessage->setAlignment(Qt::AlignCenter);
    lblMessage->setWordWrap(true);
    lblMessage->setGeometry(cv::TwipsToRect(120, 60, 5700, 780));

    lblGrabbing = new QLabel(QStringLiteral("Grabbing Track..."), this);
    lblGrabbing->setObjectName(QStringLiteral("lblGrabbing"));
    lblGrabbing->setGeometry(cv::TwipsToRect(180, 5640, 7140, 270));
    lblGrabbing->hide();
    pctProgress = new cv::PictureBox(this);
    pctProgress->setObjectName(QStringLiteral("pctProgress"));
    pctProgress->SetPicture(QPixmap::fromImage(frmProductGraphics::Get().pctEmptyProgressBrown));
    // The position is in twips but the size is the picture's own in pixels, so the bar is not
    // stretched at other resolutions.
    pctProgress->setGeometry(QRect(cv::TwipsToPixels(180), cv::TwipsToPixels(5940),
        frmProductGraphics::Get().pctEmptyProgressBrown.width(), frmProductGraphics::Get().pctEmptyProgressBrown.height()));
    pctProgress->hide();

    cmdOK = new QPushButton(QStringLiteral("&Grab"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setToolTip(QStringLiteral("Click here to add the selected CD track into your project."));
    cmdOK->setGeometry(cv::TwipsToRect(4860, 6480, 1155, 375));
    // Starts off; grid_DblClick asks the same flag, so a double-click cannot start a grab either
    // while the button is disabled.
    cmdOK->setEnabled(false);
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setToolTip(QStringLiteral("Click here to cancel adding the CD track."));
    cmdCancel->setGeometry(cv::TwipsToRect(6165, 6480, 1155, 375));
    imgHelpSmall = new QLabel(this);
    imgHelpSmall->setObjectName(QStringLiteral("imgHelpSmall"));
    imgHelpSmall->setGeometry(cv::TwipsToRect(180, 6520, 300, 300));
    imgHelpSmall->setPixmap(frmGraphics::Get().imgHelpSmall);
    imgHelpSmall->installEventFilter(this);
    mdlRaredo::AddHelpKey(this, kHelpContext);

    connect(cmdOK, &QPushButton::clicked, this, &GrabTrackWindow::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &GrabTrackWindow::cmdCancel_Click);
    connect(cmdRefresh, &QPushButton::clicked, this, &GrabTrackWindow::RefreshTheCD);
    connect(cboDrives, &QComboBox::activated, this, &GrabTrackWindow::SelectDriveEntry);
    // F5 and Esc wherever the focus is.
    auto* f5 = new QShortcut(QKeySequence(Qt::Key_F5), this);
    f5->setContext(Qt::WindowShortcut);
    connect(f5, &QShortcut::activated, this, [this] {
        // The shortcut belongs to the window and not to the button, so it has to ask for itself;
        // pctEverything is disabled during a grab, when the disc must not be read anew.
        if (cmdRefresh->isEnabled() && pctEverything->isEnabled())
            RefreshTheCD();
    });
    connect(m_grabber.get(), &cv::CdGrabber::OperationProgress, this, [this](double percent) {
        if (cancelFlag)
            return;
        progress = float(percent);
        PaintBar();
    });
    connect(m_grabber.get(), &cv::CdGrabber::GrabRetry, this, [this](int, int) {
        if (cancelFlag)
            m_grabber->Abort();
    });
    connect(m_grabber.get(), &cv::CdGrabber::GrabFinished, this, &GrabTrackWindow::OnGrabFinished);

    Timer1->OnTick([this] { Timer1_Timer(); });
    tmrClosing->OnTick([this] { tmrClosing_Timer(); });

    mdlKNVL::FormLoaded(this);
    Image1->setPixmap(frmProductGraphics::Get().pctReplace[9]);
    albumFound = false;
    lookupBusy = false;
    firstActivation = true;
    progress = 0;
    cboDrives->setEnabled(true);
    cmdRefresh->setEnabled(true);
    Timer1->Start(10);
    mdlGeneralTheme::ApplyFormTheme(this);
}

// cancelFlag is set first so that a signal caused by Abort finds the handlers silent. The timers
// stop before the grabber is closed, because their ticks call back into this window.
GrabTrackWindow::~GrabTrackWindow()
{
    cancelFlag = true;
    Timer1->Stop();
    tmrClosing->Stop();
    m_grabber->Abort();
    m_grabber->Close();
    mdlKNVL::FormUnloaded(this);
}

void GrabTrackWindow::SetupGrid(int trackNameWidth, bool listenShown)
{
    try {
        grid->AddCol(QStringLiteral("TrackName"), QStringLiteral("Track"), trackNameWidth);
        grid->AddCol(QStringLiteral("Duration"), QStringLiteral("Duration"), 80);
        grid->AddCol(QStringLiteral("Play"), QStringLiteral("Listen"), 90);
        grid->AddCol(QStringLiteral("Session"), QStringLiteral("Session"), 40);
        grid->AddCol(QStringLiteral("Track"), QStringLiteral("Track"), 40);
        // The column constants count from 1 and Qt's columns from 0, hence the - 1; the row + 1 in
        // the connections below is the same step in reverse.
        grid->setColumnHidden(kPlay - 1, !listenShown);
        grid->setColumnHidden(kSession - 1, true);
        grid->setColumnHidden(kTrack - 1, true);
        grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        grid->setSelectionMode(QAbstractItemView::SingleSelection);
        grid->setSelectionBehavior(QAbstractItemView::SelectRows);
        // Rows must keep the order they were added in: m_grabRow is a row number and is read again
        // after the grab.
        grid->setSortingEnabled(false);
        grid->verticalHeader()->hide();
        grid->verticalHeader()->setDefaultSectionSize(22);
        grid->horizontalHeader()->setSectionsClickable(false);
        grid->horizontalHeader()->setStretchLastSection(false);
        grid->setIconSize(QSize(24, 24));
        grid->setStyleSheet(QStringLiteral(
            "QHeaderView::section { background: rgb(41, 63, 73); color: white; font-weight: bold; border: 0; padding: 2px; }"
            "QTableView { outline: 0; }"));
        grid->viewport()->installEventFilter(this);
        connect(grid, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { grid_DblClick(row + 1); });
        connect(grid, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) { MarkRow(row + 1); });
    } catch (const std::exception& e) {
        mdlRaredo::LogError(5, QString::fromUtf8(e.what()), QStringLiteral("SetupGrid"), QString(), false);
    }
}

// Session and track numbers go into hidden columns, so the row itself carries what identifies the
// track on the disc. Returns the row number, counted from 1.
int GrabTrackWindow::AddTrackRow(const QString& name, const QString& duration, int session, int track)
{
    const int row = grid->AddRow();
    grid->SetCellValue(row, kTrackName, name);
    SoundGridIcons::SetCellIcon(*grid, row, kTrackName, QStringLiteral("note"), 0);
    grid->SetCellValue(row, kDuration, duration);
    grid->SetCellValue(row, kPlay, QString());
    SoundGridIcons::SetCellIcon(*grid, row, kPlay, QStringLiteral("Play"), 0);
    grid->SetCellValue(row, kSession, session);
    grid->SetCellValue(row, kTrack, track);
    return row;
}

// A row outside 1 to RowCount gives an empty text, so callers need not check whether the grid was
// cleared meanwhile.
QString GrabTrackWindow::RowText(int row) const
{
    return row >= 1 && row <= grid->RowCount() ? grid->CellText(row, kTrackName) : QString();
}

void GrabTrackWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (firstActivation)
        Form_Activate();
}

void GrabTrackWindow::Form_Activate()
{
    firstActivation = false;
    // The results live outside the window and Unload reads GrabDone from there, so they are reset
    // before this session can end, even by an error below.
    mdlGrabTrack::ResetResults();
    try {
        m_grabber->Initialise();
        cboDrives->clear();
        ListDrives();
        if (cboDrives->count() > 1) {
            Label1->show();
            cboDrives->show();
        }
        // No drive is treated like a failed start: the throw lands in the catch below, which logs
        // it and closes the window.
        if (cboDrives->count() < 1)
            throw cv::RaisedError(100, QStringLiteral("Grab Audio CD Track"), QStringLiteral("No valid CD-ROM drives found!"));
    } catch (const cv::RaisedError& e) {
        mdlRaredo::LogError(qint32(e.number()), e.description(), QStringLiteral("Grab Audio CD Track Form_Activate"),
            QString(), false);
        // Queued because this still runs inside showEvent; the window closes once the event loop
        // is back in control.
        QMetaObject::invokeMethod(this, [this] { Unload(); }, Qt::QueuedConnection);
    } catch (const std::exception& e) {
        mdlRaredo::LogError(5, QString::fromUtf8(e.what()), QStringLiteral("Grab Audio CD Track Form_Activate"),
            QString(), false);
        QMetaObject::invokeMethod(this, [this] { Unload(); }, Qt::QueuedConnection);
    }
}

// Until a drive is listed the tick returns with the timer still running, so it tries again 10 ms
// later. Once there is one, the timer stops before the disc is read, so that it cannot fire again
// while messages are pumped.
void GrabTrackWindow::Timer1_Timer()
{
    if (cboDrives->count() < 1)
        return;
    Timer1->Stop();
    cboDrives->setCurrentIndex(0);
    // setCurrentIndex does not emit activated, which only a user's choice does, so the selection
    // is carried out by hand.
    SelectDriveEntry(0);
}

void GrabTrackWindow::SelectDriveEntry(int index)
{
    try {
        StopPlay();
        if (index < 0 || index >= cboDrives->count())
            return;
        m_grabber->SelectDrive(DriveNumber(index));
        RefreshTheCD();
    } catch (const std::exception& e) {
        mdlRaredo::LogError(5, QString::fromUtf8(e.what()), QStringLiteral("cboDrives_Click"), QString(), false);
    }
}

void GrabTrackWindow::RefreshTheCD()
{
    try {
        StopPlay();
        QApplication::setOverrideCursor(Qt::WaitCursor);
        ShowMessage(QStringLiteral("Reading CD drive..."));
        grid->ClearRows();
        cmdOK->setEnabled(false);
        PumpMessages();
        // The disc may have been changed, so the names of the former album must go; albumFound
        // also decides whether OnGrabFinished writes a description.
        if (albumFound) {
            albumFound = false;
            lblAlbum->setText(QStringLiteral("Audio CD"));
            lblArtist->setText(QString());
        }
        m_grabber->RefreshDisc();
        FillTrackList(false);
        QApplication::restoreOverrideCursor();
        PumpMessages();
    } catch (const std::exception& e) {
        QApplication::restoreOverrideCursor();
        mdlRaredo::LogError(5, QString::fromUtf8(e.what()), QStringLiteral("RefreshTheCD"), QString(), false);
    }
}

void GrabTrackWindow::ShowMessage(const QString& text)
{
    lblMessage->setText(text);
    pctMessage->show();
    pctMessage->raise();
}

// cmdCancel is not covered, so it stays usable during a grab.
void GrabTrackWindow::EnableThings(bool enabled)
{
    pctEverything->setEnabled(enabled);
    cmdOK->setEnabled(enabled);
}

void GrabTrackWindow::PaintBar()
{
    mdlProgressPaint::PaintProgress(pctProgress, progress, false, true, false, false);
    pctProgress->update();
}

// Handles waiting events at once, which means a click can run a slot of this window before the
// caller goes on.
void GrabTrackWindow::PumpMessages()
{
    cv::CurrentMessagePump().Wait(0);
}

void GrabTrackWindow::EndLookupLook()
{
    lblGrabInfo->hide();
    // Without the flag each call would make the grid taller. At 15 twips a pixel it grows from 212
    // to 212 + 1.5 x 20 = 242, which is also the limit, 304 - 56 - 6 = 242.
    if (!m_lookupLookDone) {
        // The grid takes the room of the lookup label.
        m_lookupLookDone = true;
        QRect r = grid->geometry();
        r.setHeight(r.height() + int(1.5 * lblGrabInfo->height()));
        r.setHeight(std::min(r.height(), pctEverything->height() - r.top() - 6));
        grid->setGeometry(r);
    }
}

void GrabTrackWindow::grid_DblClick(int row)
{
    if (row < 1 || !cmdOK->isEnabled())
        return;
    cmdOK_Click();
}

void GrabTrackWindow::cmdOK_Click()
{
    try {
        const int row = grid->CurRow();
        if (row < 1)
            return;
        StopPlay();
        const QString path = mdlGrabTrack::OutputFilePath(Preferences.AudioRecordingFormat);
        // An older output must go first: OnGrabFinished looks for an existing, readable file, and
        // a leftover would pass for the new track.
        mdlKNVL::DeleteFiles(mdlKNVL::GetFolderPart(path), mdlKNVL::GetFileNamePart(path));
        lblGrabbing->setText(QStringLiteral("Please wait...Grabbing '") + RowText(row) + QStringLiteral("'"));
        lblGrabbing->show();
        // Must come before PumpMessages, or a second click handled there could start another grab.
        EnableThings(false);
        progress = 0;
        pctProgress->show();
        PaintBar();
        cancelFlag = false;
        // The grab finishes later by signal, so the row is kept here for the title that
        // OnGrabFinished makes.
        m_grabRow = row;
        PumpMessages();
        cv::fs::MakeFolders(mdlKNVL::GetFolderPart(path));
        StartRip(row, path);
    } catch (const std::exception& e) {
        mdlRaredo::LogError(5, QString::fromUtf8(e.what()), QStringLiteral("cmdOK_Click"), QString(), false);
    }
}

// Undoes what cmdOK_Click changed on screen, so the user can try again; an empty text skips the
// message box.
void GrabTrackWindow::RestoreAfterFailedGrab(const QString& text)
{
    lblGrabbing->hide();
    pctProgress->hide();
    EnableThings(true);
    if (!text.isEmpty())
        cv::ShowMessage(text, cv::PromptIcon::Exclamation);
}

// After a cancel the window is already closing through tmrClosing or Unload, so the outcome is
// dropped.
void GrabTrackWindow::OnGrabFinished(bool ok)
{
    if (cancelFlag)
        return;
    // Built again from the preference and not remembered from cmdOK_Click, so the format must not
    // change while a grab runs, or the wrong file is looked for.
    const QString path = mdlGrabTrack::OutputFilePath(Preferences.AudioRecordingFormat);
    // Complete only when the file is there and holds a sound we can read.
    cv::AudioInfo info;
    // The grabber's word is not enough: a missing file, or one whose length reads as 0 or less,
    // counts as a failure too.
    if (!ok || !mdlKNVL::FileExists(path) || info.LengthMs(path) <= 0) {
        RestoreAfterFailedGrab(QStringLiteral("The CD track could not be grabbed.  Please check the disc and try again."));
        return;
    }
    // The results must be written before the window closes, because Unload turns GrabDone into
    // Accepted or Rejected. Without a found album the description stays empty.
    mdlGrabTrack::GrabDone = true;
    mdlGrabTrack::GrabbedFile = path;
    mdlGrabTrack::GrabbedTitle = mdlGrabTrack::TitleFromRow(RowText(m_grabRow));
    mdlGrabTrack::GrabbedDescription = albumFound ? mdlGrabTrack::DescriptionFrom(m_album, m_artist) : QString();
    EnableThings(true);
    CloseAfterGrab();
}

void GrabTrackWindow::cmdCancel_Click()
{
    cancelFlag = true;
    // The rip stops now; its partial file goes with it.
    m_grabber->Abort();
    setCursor(Qt::WaitCursor);
    tmrClosing->Start(200);
}

void GrabTrackWindow::tmrClosing_Timer()
{
    // While a lookup runs the timer is not stopped, and the disabled window takes no more clicks.
    if (lookupBusy) {
        ShowMessage(QStringLiteral("Closing..."));
        setEnabled(false);
        return; // tried again in 200 ms
    }
    tmrClosing->Stop();
    Unload();
}

// Does its work once; later calls return at the flag. The flag also has to be set before done, so
// that a close event or reject that follows is let through instead of starting another cancel.
void GrabTrackWindow::Unload()
{
    if (m_unloading)
        return;
    m_unloading = true;
    StopPlay();
    cancelFlag = true;
    m_grabber->Abort();
    unsetCursor();
    QDialog::done(mdlGrabTrack::GrabDone ? QDialog::Accepted : QDialog::Rejected);
}

void GrabTrackWindow::closeEvent(QCloseEvent* event)
{
    if (m_unloading) {
        QDialog::closeEvent(event);
        return;
    }
    // A close the window did not ask for is a cancel, refused for now.
    event->ignore();
    cmdCancel_Click();
}

// QDialog sends Esc here, so it takes the same path as the Cancel button unless Unload has begun.
void GrabTrackWindow::reject()
{
    if (m_unloading) {
        QDialog::reject();
        return;
    }
    cmdCancel_Click();
}

void GrabTrackWindow::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    mdlGeneralTheme::ApplyFormTheme(this);
}

// Label events are only observed and go on to the base class, while a press on the help picture is
// consumed. lookupBusy keeps a second click from starting another lookup and leaves the hover
// colours alone meanwhile.
bool GrabTrackWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lblGrabInfo) {
        if (event->type() == QEvent::MouseButtonRelease && lblGrabInfo->isEnabled() && !lookupBusy)
            GetDBInfo();
        else if (event->type() == QEvent::Enter && !m_lookupLookDone && !lookupBusy)
            lblGrabInfo->setStyleSheet(QStringLiteral("color: white; text-decoration: underline;"));
        else if (event->type() == QEvent::Leave && !m_lookupLookDone && !lookupBusy)
            lblGrabInfo->setStyleSheet(
                QStringLiteral("color: %1; text-decoration: underline;").arg(kGrabInfoColor.name()));
    }
    if (watched == imgHelpSmall && event->type() == QEvent::MouseButtonPress) {
        if (static_cast<QMouseEvent*>(event)->button() == Qt::RightButton)
            mdlRaredo::ShowHelpID(kHelpContext);
        else
            mdlRaredo::ShowHelp(kHelpContext, kHelpContext);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
