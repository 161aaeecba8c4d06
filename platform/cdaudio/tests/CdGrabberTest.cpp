/*
 * Checks how CdGrabber lists, rips and looks up discs, using generated disc images and a small
 * server on loopback. The fixture writes a bin and cue pair, names it through a static setter and
 * selects the last drive; a test then picks a track and starts an operation. Progress and results
 * arrive as signals, so the waiting loops turn the Qt event loop until the grabber is idle or a
 * time limit passes. The image path and the verified-read switch are static and outlive any one
 * grabber, so they are put back after use. One rip test also runs the ffmpeg program.
 */
#include "AudioFile.h"
#include "CdGrabber.h"
#include "FakeClock.h"
#include "TestEnvironment.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QtEndian>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <thread>

#include <gtest/gtest.h>

using namespace cv;

namespace {

// Bytes in one raw CD sector: 588 stereo frames of 4 bytes each. At 75 sectors a second that gives
// the 44100 frames a second used below.
constexpr int kSector = 2352;

// A disc image: a data track of 2 s, then audio tracks of 3 s and 2 s.
struct DiscImage {
    // The members are initialised in this order, and cue is built from folder, so folder must stay
    // first.
    QString folder = cv::testing::MakeTempDir(QStringLiteral("cd"));
    QString cue = folder + QStringLiteral("/disc.cue");
    QByteArray bin;
    // First sector of each track, with the end of the disc as a fourth entry so that a track's
    // length is the difference of two neighbours. Track index 1 runs from 150 to 375, which is 225
    // sectors or 3 s.
    static constexpr int kStarts[] = {0, 150, 375, 525};

    DiscImage()
    {
        bin = QByteArray(150 * kSector, '\0');
        for (int track = 0; track < 2; ++track) {
            // The loop counts audio tracks only, hence the offset of one: track 0 here uses
            // kStarts[1] and kStarts[2].
            const int sectors = kStarts[track + 2] - kStarts[track + 1];
            QByteArray audio(sectors * kSector, '\0');
            for (int i = 0; i < sectors * 588; ++i) {
                const double t = i / 44100.0;
                // Left channel at byte 4 * i, right channel two bytes later, both little-endian as
                // the s16le data of a WAV file. The left tone is 440 Hz on the first audio track
                // and 660 Hz on the second, so a rip of the wrong track does not compare equal.
                qToLittleEndian<qint16>(qint16(8000 * std::sin(2 * M_PI * (440 + 220 * track) * t)), audio.data() + 4 * i);
                qToLittleEndian<qint16>(qint16(6000 * std::sin(2 * M_PI * 660 * t)), audio.data() + 4 * i + 2);
            }
            bin += audio;
        }
        cv::testing::WriteBytes(folder + QStringLiteral("/disc.bin"), bin);
        // The INDEX times are minutes, seconds and frames of 1/75 s and must agree with kStarts:
        // 00:02:00 is sector 150 and 00:05:00 is sector 375. The bin is named without a folder, so
        // both files have to lie side by side.
        cv::testing::WriteBytes(cue,
            "FILE \"disc.bin\" BINARY\r\n"
            "  TRACK 01 MODE1/2352\r\n    INDEX 01 00:00:00\r\n"
            "  TRACK 02 AUDIO\r\n    INDEX 01 00:02:00\r\n"
            "  TRACK 03 AUDIO\r\n    INDEX 01 00:05:00\r\n");
    }
    // Cuts the expected bytes straight out of the image, so a test compares a rip with what was
    // written and not with a second calculation. The index must be 0 to 2, as kStarts[index + 1]
    // is read.
    QByteArray Track(int index) const // 0-based
    {
        return bin.mid(kStarts[index] * kSector, (kStarts[index + 1] - kStarts[index]) * kSector);
    }
};

// The image is declared before the grabber and is therefore destroyed after it. The grabber can
// rely on the image's paths for its whole life.
class CdGrabberTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The image has to be named before Initialise, which is where the grabber gets its list of
        // drives. Drives count from 1 and the image is the last of them, so DriveCount() selects
        // it even on a machine with real drives.
        CdGrabber::SetSimulatedImage(image.cue);
        ASSERT_TRUE(grabber.Initialise());
        ASSERT_GE(grabber.DriveCount(), 1);
        ASSERT_TRUE(grabber.SelectDrive(grabber.DriveCount()));
    }
    // The path is static, so without this the next test in the process would still find this disc.
    void TearDown() override { CdGrabber::SetSimulatedImage(QString()); }

    // Lets the rip's thread report until it has ended (or was aborted).
    void RunGrab()
    {
        QElapsedTimer elapsed;
        elapsed.start();
        // The time limit turns a rip that hangs into a failed expectation in the calling test
        // instead of an endless run.
        while (grabber.Grabbing() && elapsed.elapsed() < 20000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // One more pass handles events that were still queued when Grabbing() turned false.
        QCoreApplication::processEvents();
    }

    FakeClock clock;
    DiscImage image;
    CdGrabber grabber;
};

TEST_F(CdGrabberTest, ListsTracksWithDataFlagsAndLengths)
{
    EXPECT_TRUE(grabber.DriveName().contains(QStringLiteral("disc.cue")));
    ASSERT_EQ(grabber.SessionCount(), 1);
    // Sessions and tracks count from 0, unlike drives.
    grabber.SelectSession(0);
    ASSERT_EQ(grabber.TrackCount(), 3);
    const int data[] = {1, 0, 0};
    const int seconds[] = {2, 3, 2};
    for (int t = 0; t < 3; ++t) {
        grabber.SelectTrack(t);
        EXPECT_EQ(grabber.TrackIsData(), data[t]) << t;
        EXPECT_EQ(grabber.TrackMinutes(), 0);
        EXPECT_EQ(grabber.TrackSeconds(), seconds[t]) << t;
        // No lookup has run, so the title is empty.
        EXPECT_EQ(grabber.TrackTitle(), QString());
    }
}

TEST_F(CdGrabberTest, RipsToWavAndOggEndingWithTheEndEvent)
{
    grabber.SelectTrack(1);
    QList<double> progress;
    int finished = 0;
    // Connected once for both rips below, so progress gathers the values of each and finished goes
    // on from 1 to 2.
    QObject::connect(&grabber, &CdGrabber::OperationProgress, [&](double p) { progress << p; });
    QObject::connect(&grabber, &CdGrabber::GrabFinished, [&](bool ok) {
        EXPECT_TRUE(ok);
        ++finished;
    });
    const QString wav = image.folder + QStringLiteral("/temp.wav");
    ASSERT_TRUE(grabber.StartGrab(wav));
    RunGrab();
    EXPECT_EQ(finished, 1);
    ASSERT_FALSE(progress.isEmpty());
    EXPECT_EQ(progress.last(), 100.0);
    // Equal neighbours pass; only a step backwards fails. The check must come before the second
    // rip, which starts again from a low value in the same list.
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    const QByteArray written = cv::testing::ReadBytes(wav);
    // A plain PCM WAV header takes 44 bytes, so anything longer holds samples. The format tag sits
    // at offset 20 and is 1 for PCM, stored low byte first.
    ASSERT_GT(written.size(), 44);
    EXPECT_EQ(written.mid(20, 2), QByteArray::fromHex("0100")); // PCM
    // Compared with == inside EXPECT_TRUE so that a mismatch prints the short message and not
    // hundreds of kilobytes of samples.
    EXPECT_TRUE(written.mid(44) == image.Track(1)) << "the rip differs from the disc";

    const QString ogg = image.folder + QStringLiteral("/temp.ogg");
    grabber.SelectTrack(2);
    ASSERT_TRUE(grabber.StartGrab(ogg));
    RunGrab();
    EXPECT_EQ(finished, 2);
    AudioFile back;
    ASSERT_TRUE(back.OpenFile(ogg));
    EXPECT_EQ(back.ArrayFrequency(), 44100);
    EXPECT_EQ(back.ArrayChannels(), 2);
    // Track index 2 is 150 sectors, or 2000 ms. The length is read back from the encoded file, so
    // 30 ms of difference is allowed.
    EXPECT_NEAR(double(back.LengthMs()), 2000.0, 30.0);

    // A data track is not ripped.
    grabber.SelectTrack(0);
    EXPECT_FALSE(grabber.StartGrab(image.folder + QStringLiteral("/data.wav")));
}

// A one-track disc of a length that is no whole number of seconds, tone and
// noise on both channels, so that the encoder has something to shape.
struct OneTrackImage {
    // As in DiscImage, folder comes first because the two paths after it are built from it.
    QString folder = cv::testing::MakeTempDir(QStringLiteral("cd1"));
    QString cue = folder + QStringLiteral("/disc.cue");
    QString raw = folder + QStringLiteral("/disc.bin");
    QByteArray pcm;

    explicit OneTrackImage(int sectors)
    {
        pcm = QByteArray(qsizetype(sectors) * kSector, '\0');
        // A fixed seed and a linear congruential step give the same noise on every run. The
        // unsigned arithmetic wraps at 32 bits by definition.
        quint32 noise = 7;
        for (qsizetype i = 0; i < pcm.size() / 4; ++i) {
            noise = noise * 1664525u + 1013904223u;
            // The top 8 bits give 0 to 255, moved to -128 to 127, so the peak stays near 9127 and
            // fits 16 bits. For i = 0 the sine is 0 and noise is 1025555898; its top byte is 61,
            // so the first left sample is -67.
            qToLittleEndian<qint16>(qint16(9000 * std::sin(i * 0.0627) + int(noise >> 24) - 128), pcm.data() + 4 * i);
            // Here the top 6 bits, 0 to 63, are subtracted and 32 added, giving -31 to 32. The
            // first right sample is 32 - 15 = 17.
            qToLittleEndian<qint16>(
                qint16(5000 * std::sin(i * 0.0191) - int(noise >> 26) + 32), pcm.data() + 4 * i + 2);
        }
        // The bin holds nothing but the samples, so the same file also serves as headerless input
        // for ffmpeg.
        cv::testing::WriteBytes(raw, pcm);
        cv::testing::WriteBytes(cue, "FILE \"disc.bin\" BINARY\r\n  TRACK 01 AUDIO\r\n    INDEX 01 00:00:00\r\n");
    }
};

// Returns headerless 16-bit little-endian samples, which can be compared directly with pcm or with
// another decode. If ffmpeg cannot start or takes over two minutes, the expectation fails. It is
// an EXPECT because an ASSERT cannot be used in a function that returns a value.
QByteArray DecodedByFfmpeg(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("ffmpeg"), {"-v", "error", "-i", path, "-f", "s16le", "-"});
    EXPECT_TRUE(p.waitForFinished(120000));
    return p.readAllStandardOutput();
}

// A rip must be the track: a WAV rip byte for byte, an Ogg rip decoding to
// exactly what FFmpeg's libvorbis makes of the track's PCM at the same
// settings (a nominal bit rate, as the default window asks, or the quality
// the grabber uses without one), whether the sectors come in plain reads
// (an image) or one by one through the verified reads a drive gets.
TEST(CdGrabberRip, RipsAreTheTrackByteForByteOrAsLibvorbisEncodesIt)
{
    FakeClock clock;
    // 338 sectors are 198744 frames, or about 4.507 s.
    OneTrackImage image(4 * 75 + 38); // 4.5 s, a part-second at the end
    CdGrabber::SetSimulatedImage(image.cue);
    struct Case {
        bool verified;
        int kbps; // 0: the grabber's default quality
        QStringList ffmpegRate;
    };
    // Each row pairs a grabber setting with the ffmpeg options that must give the same audio. The
    // last row repeats the first with verified reads, so the way of reading must not change the
    // result.
    const Case cases[] = {
        {false, 128, {"-b:a", "128k"}},
        {false, 0, {"-q:a", "5"}},
        {true, 128, {"-b:a", "128k"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << (c.verified ? "verified " : "plain ") << c.kbps);
        CdGrabber::SetImageReadsVerified(c.verified);
        // A new grabber for each case keeps the bit rate of one case from reaching the next, which
        // matters for the row that wants the default quality.
        CdGrabber grabber;
        ASSERT_TRUE(grabber.Initialise());
        ASSERT_TRUE(grabber.SelectDrive(grabber.DriveCount()));
        grabber.SelectTrack(0);
        if (c.kbps > 0)
            grabber.SetOggParams(-1, c.kbps, -1, true);
        int ended = 0;
        // A failed rip adds 100, so the sum of 2 checked below can only mean two successes and no
        // failure.
        QObject::connect(&grabber, &CdGrabber::GrabFinished, [&](bool ok) { ended += ok ? 1 : 100; });
        // This test has no fixture and so no RunGrab; the lambda does the same waiting with a
        // longer limit.
        const auto rip = [&](const QString& path) {
            EXPECT_TRUE(grabber.StartGrab(path));
            QElapsedTimer elapsed;
            elapsed.start();
            while (grabber.Grabbing() && elapsed.elapsed() < 60000)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        };
        const QString wav = image.folder + QStringLiteral("/temp.wav");
        rip(wav);
        EXPECT_TRUE(cv::testing::ReadBytes(wav).mid(44) == image.pcm);

        const QString ogg = image.folder + QStringLiteral("/temp.ogg");
        rip(ogg);
        EXPECT_EQ(ended, 2);
        const QString theirs = image.folder + QStringLiteral("/theirs.ogg");
        // Encodes the same samples with FFmpeg as the reference. The cases share one folder, so -y
        // is needed to overwrite the file of the case before.
        ASSERT_EQ(QProcess::execute(QStringLiteral("ffmpeg"),
                      QStringList {"-v", "error", "-y", "-f", "s16le", "-ar", "44100", "-ac", "2", "-i", image.raw,
                          "-c:a", "libvorbis"}
                          + c.ffmpegRate + QStringList {theirs}),
            0);
        const QByteArray ours = DecodedByFfmpeg(ogg);
        // The disc ends within a second, so this also shows that the end is neither padded nor
        // cut.
        EXPECT_EQ(ours.size(), image.pcm.size());
        EXPECT_TRUE(ours == DecodedByFfmpeg(theirs)) << "the Ogg rip decodes differently";
    }
    // Both settings are static and would otherwise carry over to later tests.
    CdGrabber::SetImageReadsVerified(false);
    CdGrabber::SetSimulatedImage(QString());
}

TEST_F(CdGrabberTest, AbortStopsWritingAndRemovesThePartialFile)
{
    grabber.SelectTrack(1);
    int finished = 0;
    int afterAbort = 0;
    bool aborted = false;
    QObject::connect(&grabber, &CdGrabber::GrabFinished, [&](bool) { ++finished; });
    QObject::connect(&grabber, &CdGrabber::OperationProgress, [&](double p) {
        // The order of the two tests matters: the report that triggers the abort finds aborted
        // still false and is not counted, while a later one is.
        if (aborted)
            ++afterAbort;
        if (p >= 50 && !aborted) {
            aborted = true;
            // Abort is called from inside the progress handler, so it has to work while the
            // grabber is still in the middle of a report.
            grabber.Abort();
        }
    });
    const QString wav = image.folder + QStringLiteral("/temp.wav");
    ASSERT_TRUE(grabber.StartGrab(wav));
    RunGrab();
    clock.Advance(100);
    EXPECT_TRUE(aborted);
    EXPECT_EQ(afterAbort, 0);
    // An aborted rip sends no GrabFinished at all, not even one with false.
    EXPECT_EQ(finished, 0);
    EXPECT_FALSE(QFile::exists(wav));
}

TEST_F(CdGrabberTest, RawReadsGiveTheTrackIn26SectorBlocks)
{
    grabber.SelectTrack(2);
    ASSERT_TRUE(grabber.StartRawRead());
    QByteArray all;
    int blocks = 0;
    // An empty block marks the end of the track. The 150 sectors come as five blocks of 26 and a
    // last one of 20, which makes the 6 expected below.
    for (QByteArray b = grabber.ReadRaw(26); !b.isEmpty(); b = grabber.ReadRaw(26)) {
        EXPECT_LE(b.size(), 26 * kSector);
        all += b;
        ++blocks;
    }
    EXPECT_EQ(blocks, 6); // 150 sectors
    EXPECT_TRUE(all == image.Track(2));
    grabber.StopRawRead();
    // After StopRawRead a read gives the same empty answer as at the end of a track.
    EXPECT_TRUE(grabber.ReadRaw(26).isEmpty());
}

// --- CD database -------------------------------------------------------------------

// A cddbp server on loopback that answers one disc; it keeps the lines it got.
class FakeCddbServer {
public:
    // The port is left at 0 so that the system picks a free one, and getsockname reads back which.
    // Listening starts before the constructor returns, so a client may connect before the thread
    // first accepts. The thread is started last, when all the members it uses exist.
    FakeCddbServer()
    {
        m_socket = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr {};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(m_socket, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        getsockname(m_socket, reinterpret_cast<sockaddr*>(&addr), &len);
        port = ntohs(addr.sin_port);
        listen(m_socket, 4);
        m_thread = std::thread([this] { Serve(); });
    }
    // The order matters: the flag ends the loops, join waits until the thread has left them, and
    // only then is the socket closed that Serve polls. The loops wake every 100 ms, so the join is
    // short.
    ~FakeCddbServer()
    {
        m_stop = true;
        m_thread.join();
        close(m_socket);
    }
    // Returns a copy taken under the lock, as the server thread may be appending at that moment.
    QStringList Lines() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_lines;
    }
    int port = 0;

private:
    static void Send(int fd, const QByteArray& text) { (void)!write(fd, text.constData(), size_t(text.size())); }

    // Takes up to four connections, one after another. The short poll lets the loop look at m_stop
    // again, and the 20 s limit is shared with Talk through the same timer.
    void Serve()
    {
        QElapsedTimer elapsed;
        elapsed.start();
        for (int connections = 0; connections < 4 && !m_stop && elapsed.elapsed() < 20000;) {
            pollfd p {m_socket, POLLIN, 0};
            if (poll(&p, 1, 100) <= 0)
                continue;
            const int fd = accept(m_socket, nullptr, nullptr);
            if (fd < 0)
                continue;
            ++connections;
            Talk(fd, elapsed);
            close(fd);
        }
    }

    // TCP keeps no line borders, so bytes gather in buffer and are taken out line by line; a
    // command may arrive in pieces, or several in one read. Returning ends the conversation, and
    // Serve closes the descriptor.
    void Talk(int fd, QElapsedTimer& elapsed)
    {
        Send(fd, "201 fake CDDBP server v1.5 ready\r\n");
        QByteArray buffer;
        while (!m_stop && elapsed.elapsed() < 20000) {
            pollfd p {fd, POLLIN, 0};
            if (poll(&p, 1, 100) <= 0)
                continue;
            char chunk[512];
            const ssize_t n = read(fd, chunk, sizeof chunk);
            if (n <= 0)
                return;
            buffer.append(chunk, qsizetype(n));
            qsizetype eol;
            while ((eol = buffer.indexOf('\n')) >= 0) {
                const QByteArray line = buffer.left(eol).trimmed();
                buffer.remove(0, eol + 1);
                {
                    // The inner block frees the lock before an answer is sent.
                    std::lock_guard<std::mutex> lock(m_mutex);
                    m_lines << QString::fromLatin1(line);
                }
                // Lower case is used for matching only; the recorded line and the disc id keep the
                // client's spelling.
                const QByteArray command = line.toLower();
                if (command.startsWith("cddb hello")) {
                    Send(fd, "200 Hello and welcome\r\n");
                } else if (command.startsWith("proto")) {
                    Send(fd, "201 OK, CDDB protocol level now: 6\r\n");
                } else if (command.startsWith("cddb query")) {
                    // The id is the third word of a query but the fourth of a read, where the
                    // category comes before it. value() gives an empty array if the word is
                    // absent.
                    const QByteArray id = line.split(' ').value(2);
                    Send(fd, "200 rock " + id + " Fake Artist / Fake Album\r\n");
                } else if (command.startsWith("cddb read")) {
                    const QByteArray id = line.split(' ').value(3);
                    // The offsets are the image's track starts plus 150 sectors: 0, 150 and 375
                    // become 150, 300 and 525, and the end at 525 + 150 = 675 sectors gives 9
                    // seconds. The album title holds control bytes and "}~!", and the second track
                    // title "&{" and "}&", for the lookup test to find removed. A line with a
                    // single dot ends the entry.
                    Send(fd, "210 rock " + id + " CD database entry follows\r\n# xmcd\r\n#\r\n# Track frame offsets:\r\n#\t150\r\n"
                              "#\t300\r\n#\t525\r\n#\r\n# Disc length: 9 seconds\r\n#\r\n# Revision: 1\r\n#\r\nDISCID=" + id
                            + "\r\nDTITLE=Fake Artist / Fake \x01\x1b[31mAlbum }~! \r\nDYEAR=\r\nDGENRE=\r\n"
                              "TTITLE0=Data\r\nTTITLE1=First &{song}&\r\nTTITLE2=Second song\r\n"
                              "EXTD=\r\nEXTT0=\r\nEXTT1=\r\nEXTT2=\r\nPLAYORDER=\r\n.\r\n");
                } else if (command.startsWith("quit")) {
                    Send(fd, "230 Goodbye\r\n");
                    return;
                } else {
                    Send(fd, "500 Unrecognized command\r\n");
                }
            }
        }
    }

    int m_socket = -1;
    std::thread m_thread;
    std::atomic<bool> m_stop {false};
    mutable std::mutex m_mutex;
    QStringList m_lines;
};

// Connects before starting the query so that the first status is not missed. Status 1 is an
// interim one, so waiting goes on until another follows it and the query has stopped. At the time
// limit the list comes back as it is, and the caller's comparison fails.
QList<int> WaitForLookup(CdGrabber& grabber, int limitMs)
{
    QList<int> statuses;
    QObject::connect(&grabber, &CdGrabber::FreeDBQueryStatus, [&](int s) { statuses << s; });
    grabber.StartCddbQuery();
    QElapsedTimer elapsed;
    elapsed.start();
    while (elapsed.elapsed() < limitMs && (statuses.isEmpty() || statuses.last() == 1 || grabber.CddbQueryRunning()))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return statuses;
}

TEST_F(CdGrabberTest, LookupOnAFakeServerGivesCleanTitles)
{
    FakeCddbServer server;
    grabber.SetCddbServer(QStringLiteral("127.0.0.1"), server.port, 5);
    const QList<int> statuses = WaitForLookup(grabber, 15000);
    // 1 while the lookup runs, then 3 for success.
    EXPECT_EQ(statuses, (QList<int> {1, 3}));
    EXPECT_EQ(grabber.Artist(), QStringLiteral("Fake Artist"));
    EXPECT_FALSE(grabber.AlbumTitle().contains(QChar(0x1b)));
    EXPECT_FALSE(grabber.AlbumTitle().contains(QStringLiteral("}~!")));
    // Only the start is compared, which leaves open what takes the place of the removed
    // characters.
    EXPECT_TRUE(grabber.AlbumTitle().startsWith(QStringLiteral("Fake")));
    grabber.SelectTrack(1);
    EXPECT_FALSE(grabber.TrackTitle().contains(QStringLiteral("&{")));
    EXPECT_TRUE(grabber.TrackTitle().contains(QStringLiteral("song")));
    grabber.SelectTrack(2);
    EXPECT_EQ(grabber.TrackTitle(), QStringLiteral("Second song"));
    const QStringList lines = server.Lines();
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("cddb hello anonymous localhost"))) << lines[0].toStdString();
}

TEST_F(CdGrabberTest, AClosedPortFailsWithinTheTimeout)
{
    int port = 0;
    {
        const int s = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr {};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len);
        port = ntohs(addr.sin_port);
        // The system chose this port as a free one, so with the socket closed a connection to it
        // is refused.
        close(s); // nobody listens there now
    }
    grabber.SetCddbServer(QStringLiteral("127.0.0.1"), port, 2);
    QElapsedTimer elapsed;
    elapsed.start();
    const QList<int> statuses = WaitForLookup(grabber, 10000);
    EXPECT_EQ(statuses, (QList<int> {1, -1}));
    // Well below the 10 s that WaitForLookup allows, so it was the grabber that gave up and not
    // the waiting loop.
    EXPECT_LT(elapsed.elapsed(), 3000);
}

TEST(CdGrabber, CleanAnswerMakesOneSafeLine)
{
    // A run of line ends, control characters and spaces becomes a single space. The space after
    // \x07 is needed, as D is a hex digit and would otherwise be read as part of the escape.
    EXPECT_EQ(CdGrabber::CleanAnswer("A\r\nB\tC\x07 D"), QStringLiteral("A B C D"));
    EXPECT_FALSE(CdGrabber::CleanAnswer("x &{ y }& !~{ z }~!").contains(QStringLiteral("&{")));
    // Long answers are cut to 256 characters.
    EXPECT_EQ(CdGrabber::CleanAnswer(QByteArray(1000, 'a')).size(), 256);
    // A lone byte e9 is not valid UTF-8; it comes out as the Latin-1 letter.
    EXPECT_EQ(CdGrabber::CleanAnswer("Caf\xe9"), QStringLiteral("Caf\u00e9"));
}

TEST(CdGrabber, NoDriveNoImage)
{
    CdGrabber::SetSimulatedImage(QString());
    CdGrabber grabber;
    ASSERT_TRUE(grabber.Initialise());
    // The count may be 0 here, in which case the loop does nothing and the next check asks for
    // drive 1.
    for (int d = 1; d <= grabber.DriveCount(); ++d)
        grabber.SelectDrive(d); // real drives, if any, open without harm
    EXPECT_FALSE(grabber.SelectDrive(grabber.DriveCount() + 1));
    EXPECT_FALSE(grabber.StartGrab(cv::testing::MakeTempDir() + QStringLiteral("/x.wav")));
}

} // namespace
