/*
 * Opens an audio CD or a disc image through libcdio, turns one track at a time into a sound file,
 * hands out raw samples and looks up titles through libcddb. Initialise lists the drives,
 * SelectDrive and RefreshDisc open one into m_disc, and SelectTrack picks what StartGrab and
 * StartRawRead work on. The rip's thread uses m_disc and m_output directly, so Abort must wait for
 * it before either is replaced. The lookup's thread works on copies and fills a result that is
 * read once it has ended. Queued calls bring both ends back to the grabber's thread.
 */
#include "CdGrabber.h"

#include "AudioFile.h"
#include "Clock.h"
#include "FileSystem.h"
#include "mdlFileFormat.h"

extern "C" {
#include <cdio/cdio.h>
#include <cdio/logging.h>
#include <cdio/paranoia/cdda.h>
#include <cdio/paranoia/paranoia.h>
#include <cddb/cddb.h>
}

#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QThread>
#include <QtEndian>

#include <atomic>
#include <cstring>
#include <vector>

namespace cv {

namespace {

// Shared by all grabbers. Initialise copies the names into a grabber's own drive list, while
// IsSimulated looks here at each call.
QStringList g_simulatedImages;

// Compares the name as it was given, before fs::ResolvePath, so a drive name must be passed here
// unresolved.
bool IsSimulated(const QString& drive)
{
    return !drive.isEmpty() && g_simulatedImages.contains(drive);
}

// What tells one image's disc from another: the sizes and modification
// times of the cue sheet and the .bin files beside it.
qint64 ImageStamp(const QString& cuePath)
{
    const cv::fs::Info cue = cv::fs::Stat(cuePath);
    qint64 stamp = cue.size * 1000003 + cue.modifiedMs;
    const QString folder = QFileInfo(cuePath).absolutePath();
    // Each .bin file in the folder counts, whether or not the cue sheet names it. Multiplying by
    // 31 makes the order of the files matter as well.
    for (const cv::fs::Entry& e : cv::fs::List(folder, QStringLiteral("*.bin"), cv::fs::ListFlag::Files).entries)
        stamp = stamp * 31 + e.size * 1000003 + e.modifiedMs;
    return stamp;
}

// One second of CD audio.
constexpr int kSectorsPerStep = 75;
constexpr int kSectorBytes = CDIO_CD_FRAMESIZE_RAW; // 2352

// Takes the place of libcdio's own handler, which writes to the console.
void QuietLog(cdio_log_level_t, const char*) { }

// The grabber whose rip paranoia's callback reports to: the rip's own thread
// sets it while it reads.
thread_local CdGrabber* g_reporting = nullptr;
// Retries within the current sector: ReadSectors sets it to 0 before each one, and the callback
// counts up.
thread_local int g_retries = 0;
CdGrabber::RipGate g_ripGate;
// Read by RefreshDisc when it opens a disc, so a disc that is already open keeps its way of
// reading.
bool g_verifyImageReads = false;
void ParanoiaCallback(long position, paranoia_cb_mode_t mode);

// Both ends are inclusive sector numbers, so a track holds last - first + 1 sectors.
struct TrackInfo {
    lsn_t first = 0;
    lsn_t last = 0;
    bool audio = false;
};

} // namespace

// Owns the three library handles of one opened disc. A null paranoia is what sends ReadSectors
// down the plain path. The rip's thread reads through this object, so it must outlive that thread.
struct CdGrabber::Disc {
    CdIo_t* cdio = nullptr;
    bool image = false; // reads back exactly what the file holds
    std::vector<TrackInfo> tracks;
    // The first sector after the last track; the database lookup derives the disc's length from
    // it.
    lsn_t leadout = 0;
    cdrom_drive_t* drive = nullptr;
    cdrom_paranoia_t* paranoia = nullptr;

    // Frees in the reverse order of opening, since paranoia reads through drive and drive through
    // cdio. Closing a drive that still holds p_cdio would destroy that handle, and the last step
    // would then do it a second time.
    ~Disc()
    {
        if (paranoia)
            cdio_paranoia_free(paranoia);
        if (drive) {
            drive->p_cdio = nullptr; // ours to destroy
            cdio_cddap_close(drive);
        }
        if (cdio)
            cdio_destroy(cdio);
    }

    // Needs an open cdio. Data tracks are kept too, so that an index into tracks still matches the
    // position on the disc. A failure part way leaves the tracks read so far, which RefreshDisc
    // clears.
    bool ReadToc()
    {
        tracks.clear();
        const track_t first = cdio_get_first_track_num(cdio);
        const track_t count = cdio_get_num_tracks(cdio);
        if (first == CDIO_INVALID_TRACK || count == CDIO_INVALID_TRACK || count == 0)
            return false;
        // A disc need not begin at track 1: with first 3 and count 4 this visits 3 to 6, stored at
        // indexes 0 to 3.
        for (track_t t = first; t < first + count; ++t) {
            TrackInfo info;
            info.first = cdio_get_track_lsn(cdio, t);
            info.last = cdio_get_track_last_lsn(cdio, t);
            info.audio = cdio_get_track_format(cdio, t) == TRACK_FORMAT_AUDIO;
            if (info.first == CDIO_INVALID_LSN || info.last == CDIO_INVALID_LSN || info.last < info.first)
                return false;
            tracks.push_back(info);
        }
        leadout = cdio_get_track_lsn(cdio, CDIO_CDROM_LEADOUT_TRACK);
        return true;
    }

    // Paranoia where the drive takes it; plain reads otherwise.
    void OpenParanoia()
    {
        drive = cdio_cddap_identify_cdio(cdio, CDDA_MESSAGE_FORGETIT, nullptr);
        if (drive && cdio_cddap_open(drive) == 0) {
            paranoia = cdio_paranoia_init(drive);
            // Full checking without "never skip" lets paranoia give up on a sector it cannot
            // settle; with it, a scratch could hold the rip up without end.
            if (paranoia)
                paranoia_modeset(paranoia, PARANOIA_MODE_FULL ^ PARANOIA_MODE_NEVERSKIP);
            return;
        }
        if (drive) {
            // Detached before closing because cdio stays in use: the plain reads go through it.
            drive->p_cdio = nullptr;
            cdio_cddap_close(drive);
            drive = nullptr;
        }
    }

    // Reads count sectors from first into out as samples in host order
    // (2352 bytes a sector). A drive's sectors go one by one through
    // paranoia, which reads overlapping stretches until they agree and
    // reports its retries. Without it (an image, which holds the exact
    // samples, or a drive that does not take paranoia) they come in one read.
    bool ReadSectors(lsn_t first, int count, qint16* out, const std::atomic<bool>& stop)
    {
        // 1176 samples, which is 588 for each of the two channels.
        constexpr int kSamplesPerSector = kSectorBytes / 2;
        if (!paranoia) {
            if (cdio_read_audio_sectors(cdio, out, first, uint32_t(count)) != DRIVER_OP_SUCCESS)
                return false;
            // Plain reads deliver the disc's little-endian bytes, so a big-endian machine swaps
            // them in place.
            if constexpr (Q_BYTE_ORDER != Q_LITTLE_ENDIAN)
                qFromLittleEndian<qint16>(out, qsizetype(count) * kSamplesPerSector, out);
            return true;
        }
        for (int i = 0; i < count; ++i) {
            // Checked for each sector, so a stop waits for no more than the sector being read.
            if (stop)
                return false;
            qint16* sector = out + qsizetype(i) * kSamplesPerSector;
            g_retries = 0;
            // Paranoia keeps its own position and moves on by itself: first plays no part here,
            // and the calls must follow the seek in StartGrab without gaps. The 5 limits its
            // retries. The buffer belongs to paranoia, hence the copy; its words are already in
            // host order.
            if (const int16_t* words = cdio_paranoia_read_limited(paranoia, ParanoiaCallback, 5)) {
                std::memcpy(sector, words, kSectorBytes);
                continue;
            }
            // Paranoia refused this one: read it plainly.
            if (cdio_read_audio_sector(cdio, sector, first + i) != DRIVER_OP_SUCCESS)
                return false;
            if constexpr (Q_BYTE_ORDER != Q_LITTLE_ENDIAN)
                qFromLittleEndian<qint16>(sector, kSamplesPerSector, sector);
        }
        // A stop that arrives during the last sector still makes the block count as unread.
        return !stop;
    }
};

namespace {
// Paranoia calls this on the thread that is reading, so the signal leaves from the rip's thread
// and Qt queues it for receivers living on another. The position counts 16-bit words: 117600 /
// 1176 gives sector 100.
void ParanoiaCallback(long position, paranoia_cb_mode_t mode)
{
    if (!g_reporting)
        return;
    // Only read errors, skips and drift count as retries; the other modes are ignored.
    if (mode == PARANOIA_CB_READERR || mode == PARANOIA_CB_SKIP || mode == PARANOIA_CB_DRIFT)
        Q_EMIT g_reporting->GrabRetry(++g_retries, int(position / CD_FRAMEWORDS));
}
} // namespace

// The state of one rip, shared by two threads. The grabber's thread sets stop, the rip's thread
// sets ok, and ok is read only after waiting for the thread. Whoever ends the rip, FinishGrab or
// Abort, deletes the thread object.
struct CdGrabber::Grab {
    QString path;
    lsn_t first = 0;
    lsn_t last = 0;
    QThread* thread = nullptr;
    std::atomic<bool> stop {false};
    bool ok = false; // written by the rip's thread before it ends
    // Tells this rip's queued events from those of an earlier one that was aborted.
    quint64 generation = 0;
};

// Filled by the lookup's thread and read after it has ended. The status starts as a failure (-1),
// so a thread that gives up early needs to set nothing; 3 means found and -2 no match.
struct CdGrabber::Lookup {
    QThread* thread = nullptr;
    int status = -1;
    QString album;
    QString artist;
    QStringList titles;
};

CdGrabber::CdGrabber(QObject* parent)
    : QObject(parent)
    , m_output(std::make_unique<AudioFile>())
{
    // A starting format for OutputFile; StartGrab sets it anew from the file's suffix.
    m_output->SetFormatOggVorbis(44100, 2);
}

// A lookup cannot be cancelled, so destruction waits until it has answered or failed. Its thread
// writes into m_lookup, which must not go before that.
CdGrabber::~CdGrabber()
{
    Close();
    if (m_lookup) {
        m_lookup->thread->wait();
        delete m_lookup->thread;
    }
}

void CdGrabber::SetSimulatedImage(const QString& cuePath)
{
    SetSimulatedImages(cuePath.isEmpty() ? QStringList() : QStringList {cuePath});
}

// Replaces the whole list. A grabber takes up the new images at its next Initialise.
void CdGrabber::SetSimulatedImages(const QStringList& cuePaths)
{
    g_simulatedImages = cuePaths;
}

bool CdGrabber::Initialise()
{
    cdio_log_set_handler(QuietLog);
    m_drives.clear();
    if (char** devices = cdio_get_devices(DRIVER_DEVICE)) {
        for (char** d = devices; *d; ++d)
            m_drives << QString::fromLocal8Bit(*d);
        cdio_free_device_list(devices);
    }
    // Images come after the real drives: with one real drive and two images, the images are
    // numbers 2 and 3.
    m_drives << g_simulatedImages;
    return true;
}

int CdGrabber::DriveCount() const
{
    return int(m_drives.size());
}

QString CdGrabber::DriveName() const
{
    if (m_drive < 1 || m_drive > m_drives.size())
        return QString();
    const QString& d = m_drives[m_drive - 1];
    return IsSimulated(d) ? QStringLiteral("Simulated drive (") + QFileInfo(d).fileName()
            + QStringLiteral(")")
                                                 : d;
}

// A number out of range keeps the drive and disc as they are, though a preview has ended by then.
// A valid number stays selected even when this returns false for want of a disc, so that PollMedia
// can notice one being put in.
bool CdGrabber::SelectDrive(int number)
{
    StopRawRead();
    if (number < 1 || number > m_drives.size())
        return false;
    m_drive = number;
    return RefreshDisc();
}

bool CdGrabber::RefreshDisc()
{
    // Must come first: the rip's thread reads through m_disc, which the next line destroys.
    Abort();
    m_disc.reset();
    m_album.clear();
    m_artist.clear();
    m_titles.clear();
    if (m_drive < 1 || m_drive > m_drives.size())
        return false;
    const QString& name = m_drives[m_drive - 1];
    auto disc = std::make_unique<Disc>();
    disc->image = IsSimulated(name);
    if (disc->image)
        m_imageStamp = ImageStamp(fs::ResolvePath(name));
    const QByteArray path = QFile::encodeName(disc->image ? fs::ResolvePath(name) : name);
    disc->cdio = cdio_open(path.constData(), disc->image ? DRIVER_BINCUE : DRIVER_DEVICE);
    if (!disc->cdio || !disc->ReadToc()) {
        // Created once and restarted by later calls. It runs after a failure too, since that is
        // when a new disc is awaited.
        if (!m_mediaTimer) {
            m_mediaTimer = CurrentClock().CreateTimer();
            m_mediaTimer->OnTick([this] { PollMedia(); });
        }
        m_mediaTimer->Start(2000);
        // A drive without a disc stays open so its change is noticed.
        if (disc->cdio)
            m_disc = std::move(disc);
        // Drops what a failed ReadToc had gathered, so the drive counts as having no tracks.
        if (m_disc)
            m_disc->tracks.clear();
        return false;
    }
    // An image reads back exactly what it holds: nothing for paranoia's
    // overlapping re-reads to correct.
    if (!disc->image || g_verifyImageReads)
        disc->OpenParanoia();
    {
        if (!m_mediaTimer) {
            m_mediaTimer = CurrentClock().CreateTimer();
            m_mediaTimer->OnTick([this] { PollMedia(); });
        }
        m_mediaTimer->Start(2000);
    }
    m_disc = std::move(disc);
    m_session = 0;
    m_track = 0;
    return true;
}

// Does nothing during a rip, because RefreshDisc would abort it. Images are watched by their
// stamp, drives by asking the library.
void CdGrabber::PollMedia()
{
    if (!m_watchMedia || Grabbing() || m_drive < 1 || m_drive > m_drives.size())
        return;
    const QString& name = m_drives[m_drive - 1];
    if (IsSimulated(name)) {
        // RefreshDisc stores the new stamp, so one change gives one MediaChange.
        if (ImageStamp(fs::ResolvePath(name)) != m_imageStamp) {
            RefreshDisc();
            Q_EMIT MediaChange();
        }
        return;
    }
    if (!m_disc || !m_disc->cdio)
        return;
    // Only 1 means changed; the library's error codes are negative and must not pass for a new
    // disc.
    if (cdio_get_media_changed(m_disc->cdio) == 1) {
        RefreshDisc();
        Q_EMIT MediaChange();
    }
}

// Abort waits for the rip's thread before the disc it reads is freed. The drive number is kept, so
// RefreshDisc can open the drive again.
void CdGrabber::Close()
{
    Abort();
    StopRawRead();
    if (m_mediaTimer)
        m_mediaTimer->Stop();
    m_disc.reset();
}

void CdGrabber::SetOutputSetting(int index, int value)
{
    if (index >= 1 && index <= 3)
        m_settings[index - 1] = value;
}

// A readable disc is shown as one session, number 0; for another number TrackCount gives 0.
int CdGrabber::SessionCount() const
{
    return m_disc && !m_disc->tracks.empty() ? 1 : 0;
}

void CdGrabber::SelectSession(int session)
{
    m_session = session;
}

int CdGrabber::TrackCount() const
{
    return m_disc && m_session == 0 ? int(m_disc->tracks.size()) : 0;
}

// Takes any number unchecked; the methods that use it test the range themselves.
void CdGrabber::SelectTrack(int track)
{
    m_track = track;
}

// No valid track counts as data, so this one test lets StartGrab and StartRawRead refuse both
// cases.
int CdGrabber::TrackIsData() const
{
    if (m_track < 0 || m_track >= TrackCount())
        return 1;
    return m_disc->tracks[size_t(m_track)].audio ? 0 : 1;
}

namespace {
// Whole seconds, rounded down: 18100 sectors / 75 gives 241, which TrackMinutes and TrackSeconds
// show as 4 and 1.
int TrackSecondsOf(const TrackInfo& t)
{
    return int((t.last - t.first + 1) / CDIO_CD_FRAMES_PER_SEC);
}
} // namespace

int CdGrabber::TrackMinutes() const
{
    return m_track >= 0 && m_track < TrackCount() ? TrackSecondsOf(m_disc->tracks[size_t(m_track)]) / 60 : 0;
}

int CdGrabber::TrackSeconds() const
{
    return m_track >= 0 && m_track < TrackCount() ? TrackSecondsOf(m_disc->tracks[size_t(m_track)]) % 60 : 0;
}

// Checked against the titles rather than the tracks, as the database's list may differ in length
// from the disc's.
QString CdGrabber::TrackTitle() const
{
    return m_track >= 0 && m_track < m_titles.size() ? m_titles[m_track] : QString();
}

qint64 CdGrabber::TrackBytes() const
{
    if (m_track < 0 || m_track >= TrackCount())
        return 0;
    const TrackInfo& t = m_disc->tracks[size_t(m_track)];
    // Widened before multiplying, so the product is formed in 64 bits: 18000 sectors give 42336000
    // bytes.
    return qint64(t.last - t.first + 1) * kSectorBytes;
}

int CdGrabber::TrackStartSector() const
{
    return m_track >= 0 && m_track < TrackCount() ? int(m_disc->tracks[size_t(m_track)].first) : 0;
}

// With no track the end is -1 and the start 0, so end - start + 1 still comes to 0 sectors.
int CdGrabber::TrackEndSector() const
{
    return m_track >= 0 && m_track < TrackCount() ? int(m_disc->tracks[size_t(m_track)].last) : -1;
}

void CdGrabber::SetWatchMedia(bool watch)
{
    m_watchMedia = watch;
}

// Negative rates become 0, which stands for none. StartGrab passes the values on, so a running rip
// is not affected.
void CdGrabber::SetOggParams(int minKbps, int nominalKbps, int maxKbps, bool variableBitrate)
{
    m_oggMin = std::max(0, minKbps);
    m_oggNominal = std::max(0, nominalKbps);
    m_oggMax = std::max(0, maxKbps);
    m_oggVariable = variableBitrate;
}

// --- CD database ---------------------------------------------------------------

QString CdGrabber::CleanAnswer(const QByteArray& text)
{
    QString s = QString::fromUtf8(text);
    // Bytes that are not valid UTF-8 decode to the replacement character; the whole text is then
    // read again as Latin-1, where each byte is a character. "Caf" followed by the byte E9 becomes
    // "Café" this way.
    if (s.contains(QChar::ReplacementCharacter))
        s = QString::fromLatin1(text);
    for (QChar& c : s) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || (c.unicode() >= 0x80 && c.unicode() < 0xA0))
            c = QLatin1Char(' ');
    }
    // Runs after the control characters have become spaces, so a line break ends up as a single
    // space. The cut comes last, so the limit applies to the final text.
    s = mdlFileFormat::NeutraliseMarkers(s).simplified();
    return s.left(256);
}

// The timeout is at least one second. A lookup under way keeps the values it copied.
void CdGrabber::SetCddbServer(const QString& host, int port, int timeoutSeconds)
{
    m_host = host;
    m_port = port;
    m_timeout = std::max(1, timeoutSeconds);
}

void CdGrabber::StartCddbQuery()
{
    // One lookup at a time: a further call, or one without tracks, returns without a signal.
    if (m_lookup || !m_disc || m_disc->tracks.empty())
        return;
    // The database counts frames from the start of the lead-in gap, 150 sectors before sector 0,
    // so a track at sector 0 has offset 150. The disc ID is computed from these offsets and the
    // length, so data tracks must be included.
    std::vector<int> offsets;
    for (const TrackInfo& t : m_disc->tracks)
        offsets.push_back(t.first + CDIO_PREGAP_SECTORS);
    const int lengthSeconds = (m_disc->leadout + CDIO_PREGAP_SECTORS) / CDIO_CD_FRAMES_PER_SEC;
    const QByteArray host = m_host.toUtf8();
    const int port = m_port;
    const int timeout = m_timeout;
    m_lookup = std::make_unique<Lookup>();
    Lookup* lookup = m_lookup.get();
    // The thread gets copies of the settings. The bare lookup pointer stays valid because
    // LookupDone and the destructor wait for the thread before freeing it.
    lookup->thread = QThread::create([=] {
        cddb_log_set_level(qEnvironmentVariableIsSet("CV_CDDB_DEBUG") ? CDDB_LOG_DEBUG : CDDB_LOG_NONE);
        cddb_conn_t* conn = cddb_new();
        if (!conn)
            return;
        cddb_set_server_name(conn, host.constData());
        cddb_set_server_port(conn, port);
        cddb_set_timeout(conn, unsigned(timeout));
        cddb_http_disable(conn);
        cddb_cache_disable(conn);
        // The greeting names nobody.
        cddb_set_email_address(conn, "anonymous@localhost");
        cddb_set_client(conn, "cddb-client", "1.0");
        cddb_disc_t* disc = cddb_disc_new();
        for (int offset : offsets) {
            cddb_track_t* track = cddb_track_new();
            cddb_track_set_frame_offset(track, offset);
            cddb_disc_add_track(disc, track);
        }
        cddb_disc_set_length(disc, unsigned(lengthSeconds));
        cddb_disc_calc_discid(disc);
        // With several matches libcddb puts the first into disc, and cddb_read then fetches that
        // entry in full.
        const int matches = cddb_query(conn, disc);
        if (matches < 0) {
            lookup->status = -1;
        } else if (matches == 0) {
            lookup->status = -2;
        } else if (!cddb_read(conn, disc)) {
            lookup->status = -1;
        } else {
            lookup->status = 3;
            lookup->album = CleanAnswer(cddb_disc_get_title(disc));
            lookup->artist = CleanAnswer(cddb_disc_get_artist(disc));
            for (int i = 0; i < cddb_disc_get_track_count(disc); ++i) {
                cddb_track_t* track = cddb_disc_get_track(disc, i);
                // A missing track still adds an empty title, so that the later titles keep their
                // index.
                lookup->titles << CleanAnswer(track ? cddb_track_get_title(track) : "");
            }
        }
        cddb_disc_destroy(disc);
        cddb_destroy(conn);
    });
    // Queued, so LookupDone runs on the grabber's thread: it waits for the worker and deletes it,
    // which the worker cannot do to itself.
    connect(lookup->thread, &QThread::finished, this, &CdGrabber::LookupDone, Qt::QueuedConnection);
    // "Started" is queued before the thread can end: a refused connection
    // ends it at once, and its end must not be told before its start.
    QMetaObject::invokeMethod(this, [this] { Q_EMIT FreeDBQueryStatus(1); }, Qt::QueuedConnection);
    lookup->thread->start();
}

void CdGrabber::LookupDone()
{
    if (!m_lookup)
        return;
    // Taken out of the member first, so that CddbQueryRunning is already false when the signal
    // goes out and a receiver may start another lookup.
    std::unique_ptr<Lookup> lookup = std::move(m_lookup);
    lookup->thread->wait();
    delete lookup->thread;
    if (lookup->status == 3) {
        m_album = lookup->album;
        m_artist = lookup->artist;
        m_titles = lookup->titles;
    }
    Q_EMIT FreeDBQueryStatus(lookup->status);
}

// --- Rip -------------------------------------------------------------------------

bool CdGrabber::StartGrab(const QString& path)
{
    // A rip still running is given up and its file removed, because the new one needs the same
    // m_output and drive.
    Abort();
    StopRawRead();
    if (!m_disc || TrackIsData() != 0)
        return false;
    const TrackInfo& t = m_disc->tracks[size_t(m_track)];
    const bool wav = QFileInfo(path).suffix().compare(QLatin1String("wav"), Qt::CaseInsensitive) == 0;
    const int fileRate = 44100;
    const int fileChannels = 2;
    if (wav)
        m_output->SetFormatPCM(fileRate, fileChannels);
    else
        m_output->SetFormatOggVorbis(fileRate, fileChannels, m_oggNominal, m_oggMin, m_oggMax, m_oggVariable);
    m_output->SetArrayFormat(44100, 2); // CD audio
    if (!m_output->CreateFile(path))
        return false;
    // Sets paranoia's position once; RunGrab then reads the sectors strictly in order from here.
    if (m_disc->paranoia)
        cdio_paranoia_seek(m_disc->paranoia, t.first, SEEK_SET);
    // Made only once the file is open, so a failed start leaves Grabbing false and sends no event.
    m_grab = std::make_unique<Grab>();
    m_grab->path = m_output->FileName();
    m_grab->first = t.first;
    m_grab->last = t.last;
    m_grab->generation = ++m_generation;
    Grab* grab = m_grab.get();
    grab->thread = QThread::create([this, grab] { RunGrab(grab); });
    // This event can arrive after an Abort and even after the next StartGrab. If rip 1 was aborted
    // and rip 2 is running, the event carries 1, m_grab holds 2, and it is dropped.
    connect(grab->thread, &QThread::finished, this, [this, generation = grab->generation] {
        if (m_grab && m_grab->generation == generation)
            FinishGrab();
    }, Qt::QueuedConnection);
    grab->thread->start();
    return true;
}

// Set it while no rip is running: the rip's thread reads the gate without a lock.
void CdGrabber::SetRipGate(RipGate gate)
{
    g_ripGate = std::move(gate);
}

void CdGrabber::SetImageReadsVerified(bool verified)
{
    g_verifyImageReads = verified;
}

// On the rip's own thread: reads a second of sectors at a time, writes it,
// and posts the progress to the grabber's thread.
void CdGrabber::RunGrab(Grab* grab)
{
    g_reporting = this;
    const auto stopping = [grab] { return grab->stop.load(); };
    bool ok = true;
    // One block for every second of the track: read into, then encoded from.
    SampleArray samples;
    // next moves by whole blocks: a track of 200 sectors is read as 75, 75 and 50.
    for (lsn_t next = grab->first; next <= grab->last;) {
        // Called before the stop test, so a stop that arrives while the gate waits is seen before
        // more is read.
        if (g_ripGate)
            g_ripGate(100.0 * double(next - grab->first) / double(grab->last - grab->first + 1), stopping);
        if (grab->stop) {
            ok = false;
            break;
        }
        // One past the block's last sector, whereas grab->last is itself part of the track.
        const lsn_t end = std::min<lsn_t>(grab->last + 1, next + kSectorsPerStep);
        samples.resize(qsizetype(end - next) * (kSectorBytes / 2));
        if (!m_disc->ReadSectors(next, int(end - next), samples.data(), grab->stop)) {
            ok = false;
            break;
        }
        if (!m_output->WriteFile(samples)) {
            ok = false;
            break;
        }
        next = end;
        // The last block posts no progress; FinishGrab reports 100 once the file has been closed.
        if (next > grab->last)
            break;
        const double percent = 100.0 * double(next - grab->first) / double(grab->last - grab->first + 1);
        QMetaObject::invokeMethod(this, [this, percent, generation = grab->generation] {
            if (m_grab && m_grab->generation == generation)
                Q_EMIT OperationProgress(percent);
        }, Qt::QueuedConnection);
    }
    g_reporting = nullptr;
    // A plain bool is enough, as FinishGrab reads it only after wait has returned.
    grab->ok = ok;
}

// Runs on the grabber's thread. m_grab is cleared before the signals, so a receiver sees Grabbing
// as false and may start the next rip.
void CdGrabber::FinishGrab()
{
    m_grab->thread->wait();
    delete m_grab->thread;
    const QString path = m_grab->path;
    const bool ripped = m_grab->ok;
    m_grab.reset();
    // CloseFile stands first so that it runs after a failed rip too; the file is then closed
    // before it is removed.
    const bool ok = m_output->CloseFile() && ripped;
    if (!ok) {
        fs::RemoveFile(path);
        Q_EMIT GrabFinished(false);
        return;
    }
    // The file is complete when the progress reaches 100.
    Q_EMIT OperationProgress(100.0);
    Q_EMIT GrabFinished(true);
}

// Blocks the caller until the rip's thread has ended. Clearing m_grab afterwards is what silences
// the progress and finish events still queued.
void CdGrabber::Abort()
{
    if (!m_grab)
        return;
    // The rip's thread ends at its next sector (at the next second of an
    // image); what it wrote goes.
    m_grab->stop = true;
    m_grab->thread->wait();
    delete m_grab->thread;
    const QString path = m_grab->path;
    m_grab.reset();
    m_output->CloseFile();
    fs::RemoveFile(path);
}

// --- Preview ---------------------------------------------------------------------

bool CdGrabber::StartRawRead()
{
    StopRawRead();
    if (!m_disc || TrackIsData() != 0)
        return false;
    m_rawNext = m_disc->tracks[size_t(m_track)].first;
    return true;
}

QByteArray CdGrabber::ReadRaw(int sectors)
{
    if (m_rawNext < 0 || !m_disc || m_track >= TrackCount())
        return {};
    const lsn_t last = m_disc->tracks[size_t(m_track)].last;
    // At least one sector is asked for, and the track's end limits the block. The default of 26
    // gives 61152 bytes, about a third of a second.
    const lsn_t end = std::min<lsn_t>(last + 1, m_rawNext + std::max(1, sectors));
    if (end <= m_rawNext)
        return {};
    QByteArray bytes(qsizetype(end - m_rawNext) * kSectorBytes, '\0');
    // Plain reads: a preview needs speed, not paranoia.
    if (cdio_read_audio_sectors(m_disc->cdio, bytes.data(), m_rawNext, uint32_t(end - m_rawNext))
        != DRIVER_OP_SUCCESS)
        return {};
    // Moves on only after a successful read, so a call after a failed one tries the same sectors
    // again.
    m_rawNext = end;
    return bytes;
}

void CdGrabber::StopRawRead()
{
    m_rawNext = -1;
}

} // namespace cv
