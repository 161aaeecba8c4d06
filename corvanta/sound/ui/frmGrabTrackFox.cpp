/*
 * Lists the audio tracks of a CD's first session, looks up their names and sets up the grab of the
 * chosen one. GetDBInfo locks the controls and starts the query; the grabber's statuses become
 * percentages in FreeDBEvent, which moves the bar and, at the end, starts a timer. That timer's
 * tick fills in the names and unlocks the controls, so a lookup that ends without starting it
 * would leave the window locked. The rows carry the track index by which StartRip selects the
 * track again.
 */
#include "frmGrabTrackFox.h"

#include "CdGrabber.h"
#include "Clock.h"
#include "Grid.h"
#include "PictureBox.h"
#include "Prompt.h"
#include "SoundGridIcons.h"
#include "mdlAudio.h"
#include "mdlGeneralTheme.h"
#include "mdlGrabTrack.h"
#include "mdlRaredoErrorLog.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

using namespace SoundGridIcons;

frmGrabTrackFox::frmGrabTrackFox(QWidget* parent)
    : GrabTrackWindow(QStringLiteral("frmGrabTrackFox"), QStringLiteral("Grab Audio CD Track"), 300, false, parent)
    , tmrAfterAlbumInfoFound(cv::CurrentClock().CreateTimer())
{
    lblArtist->setText(QString());
    // A new disc is read on Refresh, F5 or a drive selection only.
    Grabber().SetWatchMedia(false);
    lblGrabInfo->setCursor(Qt::PointingHandCursor);
    tmrAfterAlbumInfoFound->OnTick([this] { tmrAfterAlbumInfoFound_Timer(); });
    // The CD layer's lookup steps are the kit's progress events.
    connect(&Grabber(), &cv::CdGrabber::FreeDBQueryStatus, this, [this](int status) {
        // The final statuses are sent as 100, which FreeDBEvent takes as the end of the lookup; 10
        // and 50 just move the bar. An unknown status counts as a failure, so it also leads to the
        // unlocking.
        switch (status) {
        case 1: FreeDBEvent(10, QStringLiteral("Connecting to server...")); break;
        case 2: FreeDBEvent(50, QStringLiteral("Looking for album...")); break;
        case 3: FreeDBEvent(100, QStringLiteral("Found your album!")); break;
        case -2: FreeDBEvent(100, QStringLiteral("No information available for this album.")); break;
        default: FreeDBEvent(100, QStringLiteral("Couldn't get album information.")); break;
        }
    });
}

frmGrabTrackFox::~frmGrabTrackFox() = default;

void frmGrabTrackFox::ListDrives()
{
    for (int d = 0; d < Grabber().DriveCount(); ++d) {
        Grabber().SelectDrive(d + 1);
        cboDrives->addItem(Grabber().DriveName());
    }
    // The loop leaves the last drive selected in the grabber, so the first entry is chosen
    // explicitly afterwards.
    if (cboDrives->count() >= 1) {
        cboDrives->setCurrentIndex(0);
        SelectDriveEntry(0);
    }
}

int frmGrabTrackFox::DriveNumber(int index) const
{
    return index + 1; // the list index is the drive number from 0
}

void frmGrabTrackFox::FillTrackList(bool albumData)
{
    PopulateTrackList(albumData);
}

// n counts the audio tracks and is the grid row; i is the index on the disc, counted from 0 with
// data tracks included. With albumData false the list is rebuilt, with true the existing rows are
// updated. At i = 2 the title "Intro" gives "3 - Intro", and a blank title falls back to "Track 3"
// with its duration written again.
void frmGrabTrackFox::PopulateTrackList(bool albumData)
{
    try {
        if (!albumData) {
            albumFound = false;
            grid->ClearRows();
        }
        cv::CdGrabber& g = Grabber();
        g.SelectSession(0);
        int n = 0;
        for (int i = 0; i < g.TrackCount(); ++i) {
            g.SelectTrack(i);
            if (g.TrackIsData() != 0)
                continue;
            const QString title = g.TrackTitle();
            ++n;
            if (albumData && !title.trimmed().isEmpty()) {
                // Rows are not added in this pass, so a track beyond the list is passed over.
                if (n <= grid->RowCount())
                    grid->SetCellValue(n, kTrackName, QString(QString::number(i + 1) + QStringLiteral(" - ") + title));
                continue;
            }
            const QString name = QStringLiteral("Track ") + QString::number(i + 1);
            const QString duration
                = mdlAudio::MillisecondsToTimeText(mdlGrabTrack::MillisecondsFromBytes(g.TrackBytes()), false);
            pctMessage->hide();
            if (!albumData) {
                AddTrackRow(name, duration, 0, i);
            } else if (n <= grid->RowCount()) {
                grid->SetCellValue(n, kTrackName, name);
                grid->SetCellValue(n, kDuration, duration);
            }
        }
    } catch (...) {
        // Listed as far as it went.
    }
    // The controls follow the rows that are really there, also when the listing broke off.
    if (grid->RowCount() > 0) {
        pctMessage->hide();
        lblAlbum->setText(QStringLiteral("Audio CD"));
        // During a lookup's refill the artist is left for the timer's handler to set.
        if (!albumData)
            lblArtist->setText(QString());
        if (grid->CurRow() < 1)
            grid->SetCurCell(1, 1);
        cmdOK->setEnabled(true);
        lblGrabInfo->setEnabled(true);
    } else {
        ShowMessage(QStringLiteral("Music CD not detected -- please insert one and click the \"Refresh\" button"));
        lblAlbum->setText(QStringLiteral("Not an Audio CD"));
        lblArtist->setText(QString());
        lblGrabInfo->setEnabled(false);
        cmdOK->setEnabled(false);
    }
    setEnabled(true);
}

void frmGrabTrackFox::GetDBInfo()
{
    albumFound = false;
    lblMessage->setText(QStringLiteral("Attempting to get CD track names...Please wait"));
    lookupBusy = true;
    cboDrives->setEnabled(false);
    cmdRefresh->setEnabled(false);
    cmdOK->setEnabled(false);
    cmdCancel->setEnabled(false);
    pctEverything->setEnabled(false);
    PumpMessages();
    try {
        cv::CdGrabber& g = Grabber();
        g.SetCddbServer(mdlGrabTrack::CddbServerHost(), mdlGrabTrack::CddbServerPort(), mdlGrabTrack::CddbTimeoutSeconds());
        g.StartCddbQuery();
        // No final status can be counted on when the query is not running, so the timer is started
        // by hand; otherwise the controls locked above would stay locked. The exception path does
        // the same.
        if (!g.CddbQueryRunning()) {
            cv::ShowMessage(QStringLiteral("Couldn't get album information."), cv::PromptIcon::Exclamation);
            tmrAfterAlbumInfoFound->Start(10);
        }
    } catch (const std::exception& e) {
        mdlRaredo::LogError(5, QString::fromUtf8(e.what()), QStringLiteral("GetDBInfo"), QString(), false);
        tmrAfterAlbumInfoFound->Start(10);
    }
}

void frmGrabTrackFox::FreeDBEvent(double percent, const QString& statusText)
{
    // Of the percentages sent here, 100 passes this limit. The list is refilled on the timer's
    // tick, after the grabber's signal handler has returned, and not inside it.
    if (percent >= 95)
        tmrAfterAlbumInfoFound->Start(10);
    lblGrabbing->setText(statusText);
    lblGrabbing->show();
    pctProgress->show();
    progress = float(percent);
    PaintBar();
}

void frmGrabTrackFox::tmrAfterAlbumInfoFound_Timer()
{
    // One tick is wanted for each lookup, so the timer is stopped before the work starts.
    tmrAfterAlbumInfoFound->Stop();
    try {
        // This runs after failed lookups too; tracks without a title then keep their plain "Track"
        // names.
        PopulateTrackList(true);
        lookupBusy = false;
        cboDrives->setEnabled(true);
        cmdRefresh->setEnabled(true);
        lblGrabbing->hide();
        pctProgress->hide();
        setEnabled(true);
        pctEverything->setEnabled(true);
        // The lookup may have been run on an empty list, so OK comes back only if there is a row
        // to grab.
        cmdOK->setEnabled(grid->RowCount() > 0);
        cmdCancel->setEnabled(true);
        EndLookupLook();
        m_album = Grabber().AlbumTitle();
        m_artist = Grabber().Artist();
        // The labels are written after PopulateTrackList, which sets the album label to its
        // general text and would overwrite the title.
        lblAlbum->setText(m_album);
        lblArtist->setText(m_artist);
        albumFound = true;
    } catch (const std::exception& e) {
        lookupBusy = false;
        mdlRaredo::LogError(5, QString::fromUtf8(e.what()), QStringLiteral("tmrAfterAlbumInfoFound"), QString(), false);
    }
}

bool frmGrabTrackFox::StartRip(int row, const QString& path)
{
    cv::CdGrabber& g = Grabber();
    g.SetOggParams(-1, 128, -1, true);
    // The title is taken from the row's text as it stands now, so names filled in by a lookup are
    // used.
    mdlGrabTrack::GrabbedTitle = mdlGrabTrack::TitleFromRow(RowText(row));
    // Session 0 is the one PopulateTrackList lists, so the index stored in the row belongs to it.
    g.SelectSession(0);
    g.SelectTrack(grid->CellValue(row, kTrack).toInt());
    // A track whose end does not lie beyond its start is refused before a file is begun: start
    // 15000 and end 15000 leave nothing to read.
    if (g.TrackEndSector() <= g.TrackStartSector()) {
        RestoreAfterFailedGrab(QStringLiteral("This track holds no sound to grab."));
        return false;
    }
    if (!g.StartGrab(path)) {
        RestoreAfterFailedGrab(QStringLiteral("The CD track could not be grabbed.  Please check the disc and try again."));
        return false;
    }
    return true;
}

// Marks the chosen row in the name column and sets the others back to plain. Cells without an icon
// are skipped, and icons already in the wanted form are not set again.
void frmGrabTrackFox::MarkRow(int row)
{
    for (int r = 1; r <= grid->RowCount(); ++r) {
        const QString icon = CellIcon(*grid, r, kTrackName);
        const QString wanted = r == row ? HiForm(icon) : PlainForm(icon);
        if (!icon.isEmpty() && wanted != icon)
            SetCellIcon(*grid, r, kTrackName, wanted);
    }
}

void frmGrabTrackFox::CloseAfterGrab()
{
    // As Cancel: the window closes 200 ms later.
    cmdCancel_Click();
}
