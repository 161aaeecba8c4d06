#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace cv {

class AudioFile;
class Timer;

// The CD grabber: the audio CD drives (and a simulated drive, a .bin/.cue
// image, where a test names one), the disc's sessions and tracks, a rip of
// one track into an Ogg Vorbis or PCM WAV file with progress events, raw
// reading for a preview, and the CD database (cddbp) lookup of the titles.
// The rip and the lookup each run on a thread of their own and report back
// on the grabber's thread, so the window stays usable.
class CdGrabber final : public QObject {
    Q_OBJECT
public:
    explicit CdGrabber(QObject* parent = nullptr);
    ~CdGrabber() override;

    // A .bin/.cue image that stands as the last drive of every grabber made
    // afterwards (empty: none). For tests and machines without a drive.
    static void SetSimulatedImage(const QString& cuePath);
    // Several images, each a drive of its own, in this order. An image whose
    // files change (another disc image copied over it) counts as a new disc.
    static void SetSimulatedImages(const QStringList& cuePaths);

    // Lists the drives; false when the library cannot be used.
    bool Initialise();
    int DriveCount() const;
    // 1 to DriveCount; opens that drive and reads its disc.
    bool SelectDrive(int number);
    QString DriveName() const;
    // Reads the disc in the selected drive again; false when no disc.
    bool RefreshDisc();
    void Close();

    // The output settings the callers pass; kept, their meaning is ours to choose.
    void SetOutputSetting(int index, int value);
    // The object that shapes the grabbed file (its format: 44100 Hz, 2 channels).
    AudioFile& OutputFile() { return *m_output; }

    int SessionCount() const;
    void SelectSession(int session);
    int TrackCount() const;
    // 0 to TrackCount - 1.
    void SelectTrack(int track);
    // 0 for an audio track.
    int TrackIsData() const;
    int TrackMinutes() const;
    int TrackSeconds() const;
    // The title a lookup found, else "".
    QString TrackTitle() const;
    // The selected track's audio bytes (2352 a sector) and its first and last
    // sector; 0, 0 and -1 for no track.
    qint64 TrackBytes() const;
    int TrackStartSector() const;
    int TrackEndSector() const;

    // Whether a changed disc is noticed (and re-read) by itself; on by default.
    void SetWatchMedia(bool watch);

    // --- CD database ----------------------------------------------------------
    void SetCddbServer(const QString& host, int port, int timeoutSeconds = 10);
    // Returns at once; FreeDBQueryStatus follows (1, then 3, -1 or -2).
    void StartCddbQuery();
    bool CddbQueryRunning() const { return m_lookup != nullptr; }
    QString AlbumTitle() const { return m_album; }
    QString Artist() const { return m_artist; }

    // --- Rip --------------------------------------------------------------------
    // The Ogg Vorbis bit rates of the next rips (kbit/s; 0 or less: none,
    // a nominal rate of 0 or less encodes at quality 0.5).
    void SetOggParams(int minKbps, int nominalKbps, int maxKbps, bool variableBitrate);
    // Starts ripping the selected track into the file (".wav" gives PCM WAV,
    // anything else Ogg Vorbis, at OutputFile's format). Returns at once;
    // OperationProgress follows, 100 once the file is complete.
    bool StartGrab(const QString& path);
    // Stops a rip (waiting for its thread); its partial file is removed, and
    // no event of it follows.
    void Abort();
    bool Grabbing() const { return m_grab != nullptr; }

    // --- Preview ----------------------------------------------------------------
    bool StartRawRead();
    // The next sectors of the selected track as 16-bit stereo samples
    // (2352 bytes a sector); empty at its end.
    QByteArray ReadRaw(int sectors = 26);
    void StopRawRead();

    // For tests: called on the rip's thread before each second of sectors
    // with the percent done so far and whether the rip is being stopped; it
    // may wait, to hold a rip where a test wants it. Empty: none.
    using RipGate = std::function<void(double percent, const std::function<bool()>& stopping)>;
    static void SetRipGate(RipGate gate);
    // For tests: the images of grabbers that read a disc from now on go
    // through the drives' verified reads (paranoia) instead of plain ones.
    static void SetImageReadsVerified(bool verified);

    // Makes a CD database answer safe to show and keep: one line, no control
    // characters, no record markers, at most 256 characters.
    static QString CleanAnswer(const QByteArray& text);

Q_SIGNALS:
    void FreeDBQueryStatus(int status);
    void OperationProgress(double percent);
    void GrabRetry(int retry, int sector);
    void GrabFinished(bool ok);
    void MediaChange();

private:
    struct Disc;
    struct Grab;
    struct Lookup;
    void RunGrab(Grab* grab);
    void FinishGrab();
    void LookupDone();
    void PollMedia();

    QStringList m_drives;
    int m_drive = 0;
    std::unique_ptr<Disc> m_disc;
    std::unique_ptr<AudioFile> m_output;
    std::unique_ptr<Grab> m_grab;
    std::unique_ptr<Lookup> m_lookup;
    quint64 m_generation = 0;
    std::unique_ptr<Timer> m_mediaTimer;
    int m_settings[3] = {0, 0, 0};
    bool m_watchMedia = true;
    int m_oggMin = 0;
    int m_oggNominal = 0;
    int m_oggMax = 0;
    bool m_oggVariable = true;
    qint64 m_imageStamp = 0;
    int m_session = 0;
    int m_track = 0;
    qint32 m_rawNext = -1;
    QString m_host = QStringLiteral("gnudb.gnudb.org");
    int m_port = 8880;
    int m_timeout = 10;
    QString m_album;
    QString m_artist;
    QStringList m_titles;
};

} // namespace cv
