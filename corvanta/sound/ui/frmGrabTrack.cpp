/*
 * Lists the audio tracks of a CD's sessions, plays a track straight from the drive as a preview
 * and sets up the grab of the chosen one. FillTrackList stores each row's session and track index,
 * and PressListen and StartRip use them to select the track again. A preview is driven by the
 * player's events, which call LoadPlayBuffer for more sound until StopPlay resets the m_preview
 * fields. A lookup locks the controls in GetDBInfo, and QueryStatus frees them at its end. These
 * jobs share one grabber, so the preview is stopped before a lookup begins.
 */
#include "frmGrabTrack.h"

#include "AudioPlayer.h"
#include "CdGrabber.h"
#include "Grid.h"
#include "Prompt.h"
#include "SoundGridIcons.h"
#include "mdlAudio.h"
#include "mdlGrabTrack.h"
#include "mdlRaredoErrorLog.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QtEndian>

using namespace SoundGridIcons;

namespace {
void Report(const char* procedure, const std::exception& e)
{
    mdlRaredo::LogError(5, QString::fromUtf8(e.what()), QString::fromLatin1(procedure), QString(), false);
}
} // namespace

frmGrabTrack::frmGrabTrack(QWidget* parent)
    : GrabTrackWindow(QStringLiteral("frmGrabTrack"), QStringLiteral("Grab Audio CD Track (Alternate)"), 250, true, parent)
    , AudioPlayer(std::make_unique<cv::AudioPlayer>())
{
    connect(&Grabber(), &cv::CdGrabber::FreeDBQueryStatus, this, &frmGrabTrack::QueryStatus);
    // A disc change is left alone while a grab or a lookup is using the grabber.
    connect(&Grabber(), &cv::CdGrabber::MediaChange, this, [this] {
        if (!Grabber().Grabbing() && !lookupBusy)
            RefreshTheCD();
    });
    // Both events ask for one more block; once the drive gives no more, the player runs dry and
    // EndPlay puts the row back.
    connect(AudioPlayer.get(), &cv::AudioPlayer::RequestOnLoadArray, this, [this] { LoadPlayBuffer(); });
    connect(AudioPlayer.get(), &cv::AudioPlayer::EndArrayPlay, this, [this] { LoadPlayBuffer(); });
    connect(AudioPlayer.get(), &cv::AudioPlayer::EndPlay, this, [this] { StopPlay(); });
    // The row test drops ticks that come while m_previewRow is -1 or lies beyond a list that has
    // become shorter.
    connect(AudioPlayer.get(), &cv::AudioPlayer::Timer, this, [this](qint64 samples, int, int) {
        try {
            if (m_previewRow >= 1 && m_previewRow <= grid->RowCount())
                grid->SetCellValue(m_previewRow, kPlay,
                    mdlAudio::MillisecondsToTimeText(qint32(AudioPlayer->SamplesToSec(samples)), false));
        } catch (const std::exception& e) {
            Report("AudioPlayer_Timer", e);
        }
    });
}

frmGrabTrack::~frmGrabTrack()
{
    // The preview is ended here, while the player and the base class's grid and grabber still
    // exist. From the base destructor, the virtual StopPlay would no longer reach this version.
    StopPlay();
}

void frmGrabTrack::ListDrives()
{
    mdlAudio::SetAudioPlayerDevice(AudioPlayer.get());
    Grabber().SetOutputSetting(1, 1);
    Grabber().SetOutputSetting(3, 1);
    // Drives are numbered from 1. The number travels as the entry's data and DriveNumber reads it
    // back; for an index without an entry, such as -1, that gives 0.
    for (int d = 1; d <= Grabber().DriveCount(); ++d) {
        Grabber().SelectDrive(d);
        cboDrives->addItem(Grabber().DriveName(), d);
    }
}

int frmGrabTrack::DriveNumber(int index) const
{
    return cboDrives->itemData(index).toInt();
}

// With albumData false the list is rebuilt; with true only the names in the existing rows are
// replaced, so both passes must walk the tracks in the same order. k counts the audio tracks over
// the sessions and is the grid row, while t is the index within a session. If a session opens with
// a data track, its first audio track has t = 1 and is named "Track 2", though it may stand in row
// 1.
void frmGrabTrack::FillTrackList(bool albumData)
{
    setEnabled(false);
    if (!albumData)
        grid->ClearRows();
    try {
        int k = 0;
        cv::CdGrabber& g = Grabber();
        for (int s = 0; s < g.SessionCount(); ++s) {
            g.SelectSession(s);
            for (int t = 0; t < g.TrackCount(); ++t) {
                g.SelectTrack(t);
                if (g.TrackIsData() != 0)
                    continue;
                ++k;
                if (albumData) {
                    // Tracks beyond the listed rows are passed over; this pass adds no rows.
                    if (k <= grid->RowCount())
                        grid->SetCellValue(
                            k, kTrackName, QString(QString::number(t + 1) + QStringLiteral(" - ") + g.TrackTitle()));
                } else {
                    // Seconds are padded to two digits: 3 minutes 7 seconds becomes "3:07".
                    AddTrackRow(QStringLiteral("Track ") + QString::number(t + 1),
                        QString::number(g.TrackMinutes()) + QLatin1Char(':')
                            + QStringLiteral("%1").arg(g.TrackSeconds(), 2, 10, QLatin1Char('0')),
                        s, t);
                }
            }
        }
    } catch (const std::exception& e) {
        Report("FillTrackList", e);
    }
    // This also runs after an exception, so the rows listed up to then stay usable and the window
    // is enabled again.
    if (grid->RowCount() > 0) {
        pctMessage->hide();
        if (grid->CurRow() < 1)
            grid->SetCurCell(1, 1);
        cmdOK->setEnabled(true);
    } else {
        ShowMessage(QStringLiteral("(music CD not detected -- please insert one)"));
        cmdOK->setEnabled(false);
    }
    setEnabled(true);
}

void frmGrabTrack::GetDBInfo()
{
    try {
        albumFound = false;
        StopPlay();
        cv::CdGrabber& g = Grabber();
        if (g.SessionCount() >= 1) {
            lblMessage->setText(QStringLiteral("Attempting to get CD track names...Please wait"));
            lookupBusy = true;
            cboDrives->setEnabled(false);
            cmdRefresh->setEnabled(false);
            cmdOK->setEnabled(false);
            cmdCancel->setEnabled(false);
            pctEverything->setEnabled(false);
            PumpMessages();
            g.SetCddbServer(mdlGrabTrack::CddbServerHost(), mdlGrabTrack::CddbServerPort(),
                mdlGrabTrack::CddbTimeoutSeconds());
            // The result comes through QueryStatus. If no query is running after the start, -1 is
            // passed by hand, so that the controls locked above are freed.
            g.StartCddbQuery();
            if (!g.CddbQueryRunning())
                QueryStatus(-1);
        }
        g.SelectSession(0);
        // A neutral heading; status 3 puts the album's title and artist in its place.
        lblAlbum->setText(g.TrackCount() == 0 ? QStringLiteral("Please insert a music CD") : QStringLiteral("Music CD"));
        lblArtist->setText(QString());
    } catch (const std::exception& e) {
        Report("GetDBInfo", e);
    }
}

// Statuses 1 and 2 are steps on the way and return early, which keeps the controls locked. The
// others, and an exception in any case, run on to the end, where lookupBusy is cleared and the
// controls are enabled.
void frmGrabTrack::QueryStatus(int status)
{
    try {
        lblGrabInfo->setStyleSheet(QStringLiteral("color: white;"));
        switch (status) {
        case 1:
            lblGrabInfo->setText(QStringLiteral("Connecting to server..."));
            PumpMessages();
            return;
        case 2:
            lblGrabInfo->setText(QStringLiteral("Looking for album..."));
            PumpMessages();
            return;
        case 3:
            lblGrabInfo->setText(QStringLiteral("Found your album!"));
            PumpMessages();
            albumFound = true;
            m_album = Grabber().AlbumTitle();
            m_artist = Grabber().Artist();
            lblAlbum->setText(m_album);
            lblArtist->setText(m_artist);
            FillTrackList(true);
            break;
        case -2:
            lblGrabInfo->setText(QStringLiteral("No info available."));
            cv::ShowMessage(QStringLiteral("No information available for this album."), cv::PromptIcon::Information);
            break;
        case -1:
            lblGrabInfo->setText(QStringLiteral("Connection failed."));
            cv::ShowMessage(
                QStringLiteral("Couldn't get album information.  Connection failed."), cv::PromptIcon::Information);
            break;
        default:
            break;
        }
    } catch (const std::exception& e) {
        Report("AudioGrabber_FreeDBQueryStatus", e);
    }
    lookupBusy = false;
    cboDrives->setEnabled(true);
    cmdRefresh->setEnabled(true);
    setEnabled(true);
    pctEverything->setEnabled(true);
    cmdOK->setEnabled(true);
    cmdCancel->setEnabled(true);
    EndLookupLook();
}

bool frmGrabTrack::StartRip(int row, const QString& path)
{
    cv::CdGrabber& g = Grabber();
    // Settings 1 to 3 are written before each grab because PressListen sets the same three to 0
    // for a preview.
    g.SetOutputSetting(1, 2);
    g.SetOutputSetting(2, 0);
    g.SetOutputSetting(3, 3);
    // The track is selected by the indexes stored in the row and not by the row number, since data
    // tracks are missing from the list.
    g.SelectSession(grid->CellValue(row, kSession).toInt());
    g.SelectTrack(grid->CellValue(row, kTrack).toInt());
    if (!g.StartGrab(path)) {
        RestoreAfterFailedGrab(QStringLiteral("The CD track could not be grabbed.  Please check the disc and try again."));
        return false;
    }
    return true;
}

void frmGrabTrack::CloseAfterGrab()
{
    Unload();
}

// Gives the icons of one row their highlighted form and those of the other rows the plain one. The
// form is derived from the present icon, so a "Stop" on a previewed row stays a "Stop" when the
// selection moves away.
void frmGrabTrack::MarkRow(int row)
{
    for (int r = 1; r <= grid->RowCount(); ++r) {
        for (int c : {kTrackName, kPlay}) {
            const QString icon = CellIcon(*grid, r, c);
            const QString wanted = r == row ? HiForm(icon) : PlainForm(icon);
            if (!icon.isEmpty() && wanted != icon)
                SetCellIcon(*grid, r, c, wanted);
        }
    }
}

// The icon itself is the state: "Play" starts a preview, "Stop" ends it, and other cells do
// nothing. x is limited to 20 pixels past the combined widths of the name and duration columns:
// with widths of 200 and 60, a press at 280 counts and one at 281 does not.
void frmGrabTrack::PressListen(int row, int x)
{
    try {
        if (row < 1 || row > grid->RowCount())
            return;
        // Only the icon at the column's left edge.
        if (x > grid->columnWidth(kTrackName - 1) + grid->columnWidth(kDuration - 1) + 20)
            return;
        const QString icon = PlainForm(CellIcon(*grid, row, kPlay));
        if (icon == QLatin1String("Stop")) {
            StopPlay();
            return;
        }
        if (icon != QLatin1String("Play"))
            return;
        // A preview on another row is ended first, as there is one player and one raw read to
        // share.
        StopPlay();
        // These fields are set before anything can fail: StopPlay and LoadPlayBuffer return at
        // once while they are -1, so the failure exits below could not put the row's font and icon
        // back.
        m_previewSession = grid->CellValue(row, kSession).toInt();
        m_previewTrack = grid->CellValue(row, kTrack).toInt();
        m_previewRow = row;
        QFont bold = grid->font();
        bold.setBold(true);
        grid->item(row - 1, kPlay - 1)->setFont(bold);
        cv::CdGrabber& g = Grabber();
        g.SelectSession(m_previewSession);
        g.SelectTrack(m_previewTrack);
        g.SetOutputSetting(1, 0);
        g.SetOutputSetting(2, 0);
        g.SetOutputSetting(3, 0);
        if (!g.StartRawRead()) {
            StopPlay();
            return;
        }
        // CD sound is 44100 samples a second in two channels.
        AudioPlayer->SetFormatArray(44100, 2);
        if (!AudioPlayer->StartDevice()) {
            StopPlay();
            return;
        }
        SetCellIcon(*grid, row, kPlay, QStringLiteral("StopHi"));
        // Two blocks are queued at the start, so that one can play while the next is read. At 75
        // sectors a second, a block of 26 lasts about 0.35 seconds.
        LoadPlayBuffer();
        LoadPlayBuffer();
    } catch (const std::exception& e) {
        Report("grid_MouseDown", e);
    }
}

void frmGrabTrack::LoadPlayBuffer()
{
    // An event that arrives after the preview has ended must not read from the drive.
    if (m_previewTrack < 0)
        return;
    try {
        const QByteArray raw = Grabber().ReadRaw(26);
        if (raw.isEmpty())
            return; // the player ends once what it holds is played
        // Each sample is two bytes, low byte first, with left and right alternating. A full block
        // of 26 sectors of 2352 bytes is 61152 bytes and gives 30576 samples.
        cv::SampleArray samples(raw.size() / 2);
        for (qsizetype i = 0; i < samples.size(); ++i)
            samples[i] = qFromLittleEndian<qint16>(raw.constData() + 2 * i);
        AudioPlayer->SendArray(samples);
    } catch (const std::exception& e) {
        StopPlay();
        Report("LoadPlayBuffer", e);
    }
}

// May be called with no preview running; it then returns at once.
void frmGrabTrack::StopPlay()
{
    try {
        if (m_previewTrack < 0 || m_previewRow < 1)
            return;
        const int row = m_previewRow;
        // The fields are cleared before the device stops, so that player events raised by the stop
        // find no preview and do not start this again. The row is kept in a local for the repair
        // below.
        m_previewSession = -1;
        m_previewTrack = -1;
        m_previewRow = -1;
        if (AudioPlayer)
            AudioPlayer->StopDevice();
        Grabber().StopRawRead();
        // The list may have become shorter since the preview began, so the row is checked before
        // its cells are touched.
        if (row <= grid->RowCount()) {
            SetCellIcon(*grid, row, kPlay, grid->CurRow() == row ? QStringLiteral("PlayHi") : QStringLiteral("Play"));
            grid->SetCellValue(row, kPlay, QString());
            grid->item(row - 1, kPlay - 1)->setFont(grid->font());
        }
    } catch (const std::exception& e) {
        Report("StopPlay", e);
    }
}

bool frmGrabTrack::eventFilter(QObject* watched, QEvent* event)
{
    // A disabled pctEverything, as during a lookup, blocks the preview too. Model indexes count
    // from 0 and grid rows and columns from 1. The scroll offset turns the press into a position
    // within the whole grid.
    if (watched == grid->viewport() && event->type() == QEvent::MouseButtonPress && pctEverything->isEnabled()) {
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        const QModelIndex index = grid->indexAt(at);
        if (index.isValid() && index.column() + 1 == kPlay)
            PressListen(index.row() + 1, at.x() + grid->horizontalScrollBar()->value());
    }
    return GrabTrackWindow::eventFilter(watched, event);
}
