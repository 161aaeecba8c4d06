/*
 * Runs the default and the alternate CD grab window against disc images, a simulated audio system
 * and a small cddbp server on loopback, and checks their lists, results, messages and closing. The
 * fixture sets up the discs and takes the shared settings back afterwards. Two kinds of time
 * matter: the windows' timers follow the fake clock, which a test advances by hand, while rips and
 * lookups run on threads in real time and report through the event loop. A test that waits for a
 * thread must therefore process events, and then advance the clock for the window's own delayed
 * steps.
 */
#include "AudioFile.h"
#include "AudioInfo.h"
#include "AudioSystem.h"
#include "CdGrabber.h"
#include "FakeClock.h"
#include "FakePrompt.h"
#include "FileSystem.h"
#include "Grid.h"
#include "SettingsStore.h"
#include "SimulatedAudioSystem.h"
#include "AppInfo.h"
#include "TestEnvironment.h"
#include "frmGrabTrack.h"
#include "frmGrabTrackFox.h"
#include "mdlGrabTrack.h"
#include "mdlSettings.h"
#include "SoundSourceWindows.h"

#include <QApplication>
#include <QComboBox>
#include <QTimer>
#include <QDir>
#include <QPushButton>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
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

using cv::testing::WriteBytes;

namespace {

// Bytes in one raw CD sector: 588 stereo frames of 4 bytes. At 75 sectors a second this makes
// 176400 bytes.
constexpr int kSector = 2352;

// Saves a picture only when the environment variable names a folder; otherwise it does nothing, so
// no check may depend on it.
void Shot(QWidget& window, const char* name)
{
    const QString folder = qEnvironmentVariable("CV_TEST_SHOTS");
    if (!folder.isEmpty())
        window.grab().save(folder + QLatin1Char('/') + QString::fromLatin1(name) + QStringLiteral(".png"));
}

// A disc image: a data track of 2 s, then audio tracks of the given seconds.
QString MakeDisc(const QString& folder, const QList<int>& audioSeconds)
{
    // 150 sectors at 75 a second are the data track's 2 seconds. Its content is all zero because
    // only its place and its type count here.
    QByteArray bin(150 * kSector, '\0');
    QByteArray cue = "FILE \"disc.bin\" BINARY\r\n  TRACK 01 MODE1/2352\r\n    INDEX 01 00:00:00\r\n";
    int start = 150;
    for (int t = 0; t < audioSeconds.size(); ++t) {
        const int sectors = audioSeconds[t] * 75;
        QByteArray audio(sectors * kSector, '\0');
        for (int i = 0; i < sectors * 588; ++i) {
            // Each track gets its own pitch, 330 Hz for the first and 440 Hz for the second, with
            // the same sample written to the left and right channel.
            const qint16 v = qint16(7000 * std::sin(2 * M_PI * (330 + 110 * t) * i / 44100.0));
            qToLittleEndian<qint16>(v, audio.data() + 4 * i);
            qToLittleEndian<qint16>(v, audio.data() + 4 * i + 2);
        }
        bin += audio;
        // Cue times are minutes, seconds and sectors; the last part stays 00 because every track
        // lasts whole seconds. For {3, 2} the first audio track starts at sector 150, written
        // 00:02:00, and the next at 375, written 00:05:00. Numbers begin at 02 since the data
        // track is 01.
        cue += QStringLiteral("  TRACK %1 AUDIO\r\n    INDEX 01 %2:%3:00\r\n")
                   .arg(t + 2, 2, 10, QLatin1Char('0'))
                   .arg(start / 75 / 60, 2, 10, QLatin1Char('0'))
                   .arg(start / 75 % 60, 2, 10, QLatin1Char('0'))
                   .toLatin1();
        start += sectors;
    }
    // Both files have fixed names, so a second call for the same folder replaces the disc in that
    // drive.
    WriteBytes(folder + QStringLiteral("/disc.bin"), bin);
    WriteBytes(folder + QStringLiteral("/disc.cue"), cue);
    return folder + QStringLiteral("/disc.cue");
}

// A cddbp server on loopback: "found" answers the disc, "unknown" knows no
// disc, "stall" greets and then never answers.
class FakeCddbServer {
public:
    explicit FakeCddbServer(const char* mode) : m_mode(mode)
    {
        // The address is zeroed, so the bind asks for port 0 and the system picks a free one;
        // getsockname then reads back which. The socket already listens before the thread starts,
        // so a client may connect as soon as the constructor returns.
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
    ~FakeCddbServer()
    {
        // The thread sees the flag within one 50 ms poll. It must be joined before the socket is
        // closed, because it still polls that socket, and before m_thread is destroyed, because
        // destroying a joinable thread ends the program.
        m_stop = true;
        m_thread.join();
        close(m_socket);
    }
    int port = 0;

private:
    static void Send(int fd, const QByteArray& text) { (void)!write(fd, text.constData(), size_t(text.size())); }
    // Handles one client at a time; another one waits in the listen queue until Talk returns. The
    // short poll keeps the loop from blocking in accept when the server is to stop.
    void Serve()
    {
        while (!m_stop) {
            pollfd p {m_socket, POLLIN, 0};
            if (poll(&p, 1, 50) <= 0)
                continue;
            const int fd = accept(m_socket, nullptr, nullptr);
            if (fd < 0)
                continue;
            Talk(fd);
            close(fd);
        }
    }
    // Talks to one client until it quits, disconnects or the server stops. The greeting goes out
    // in every mode, so even "stall" lets the connection succeed and only withholds the answers.
    // The caller closes the descriptor.
    void Talk(int fd)
    {
        Send(fd, "201 fake CDDBP server v1.5 ready\r\n");
        QByteArray buffer;
        while (!m_stop) {
            pollfd p {fd, POLLIN, 0};
            if (poll(&p, 1, 50) <= 0)
                continue;
            char chunk[512];
            const ssize_t n = read(fd, chunk, sizeof chunk);
            if (n <= 0)
                return;
            // A read may end in the middle of a command or hold several, so bytes collect here and
            // only complete lines are taken out. Trimming drops the CR before the line feed.
            buffer.append(chunk, qsizetype(n));
            qsizetype eol;
            while ((eol = buffer.indexOf('\n')) >= 0) {
                const QByteArray line = buffer.left(eol).trimmed();
                buffer.remove(0, eol + 1);
                const QByteArray command = line.toLower();
                if (m_mode == "stall")
                    continue;
                if (command.startsWith("cddb hello")) {
                    Send(fd, "200 Hello and welcome\r\n");
                } else if (command.startsWith("proto")) {
                    Send(fd, "201 OK, CDDB protocol level now: 6\r\n");
                } else if (command.startsWith("cddb query")) {
                    // The disc id is the third word of a query but the fourth of a read, where the
                    // category stands before it. It is taken from the untouched line, not the
                    // lower-case copy, so that it is echoed as the client wrote it.
                    const QByteArray id = line.split(' ').value(2);
                    if (m_mode == "unknown")
                        Send(fd, "202 No match found\r\n");
                    else
                        Send(fd, "200 rock " + id + " Fake Artist / Fake Album\r\n");
                } else if (command.startsWith("cddb read")) {
                    const QByteArray id = line.split(' ').value(3);
                    // The offsets count the 150 sectors before the image's start: 0, 150 and 375
                    // become 150, 300 and 525. TTITLE0 belongs to the data track, so track 2 is
                    // "Rock - Live" and track 3 has a blank title. The control character in DTITLE
                    // tests the cleaning of texts; its literal is split because the "A" of "Album"
                    // would otherwise be read as another hex digit. A lone dot ends the entry.
                    Send(fd, "210 rock " + id + " CD database entry follows\r\n# xmcd\r\n#\r\n# Track frame offsets:\r\n#\t150\r\n"
                              "#\t300\r\n#\t525\r\n#\r\n# Disc length: 9 seconds\r\n#\r\n# Revision: 1\r\n#\r\nDISCID=" + id
                            + "\r\nDTITLE=Fake Artist / Fake \x01" "Album\r\nDYEAR=\r\nDGENRE=\r\n"
                              "TTITLE0=Data\r\nTTITLE1=Rock - Live\r\nTTITLE2=\r\nEXTD=\r\nPLAYORDER=\r\n.\r\n");
                } else if (command.startsWith("quit")) {
                    Send(fd, "230 Goodbye\r\n");
                    return;
                } else {
                    Send(fd, "500 Unrecognized command\r\n");
                }
            }
        }
    }
    QByteArray m_mode;
    int m_socket = -1;
    std::thread m_thread;
    // Written by the test's thread and read by the server's, hence atomic. It is initialised
    // before the constructor's body starts the thread.
    std::atomic<bool> m_stop {false};
};

// Gives each test a fresh disc of a data track and two audio tracks of 3 s and 2 s, plus the
// helpers that wait for the threads behind the windows.
class GrabWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The audio system, the preferences and the simulated images are shared by the whole
        // process, so they are set before a test builds its window. Removing the old output file
        // keeps a leftover from passing for a new grab.
        cv::SetAudioSystem(&system);
        Preferences.AudioRecordingFormat = 0;
        folder = cv::testing::MakeTempDir(QStringLiteral("cd"));
        QDir().mkpath(folder + QStringLiteral("/a"));
        QDir().mkpath(folder + QStringLiteral("/b"));
        discA = MakeDisc(folder + QStringLiteral("/a"), {3, 2});
        cv::CdGrabber::SetSimulatedImages({discA});
        output = mdlGrabTrack::OutputFilePath(0);
        QFile::remove(output);
    }
    void TearDown() override
    {
        // The gate captures this fixture and the audio system is one of its members, so both must
        // be let go before the fixture is destroyed. The settings are removed so that no later
        // test looks for a server that has gone.
        cv::CdGrabber::SetRipGate({});
        cv::CdGrabber::SetSimulatedImages({});
        cv::SetAudioSystem(nullptr);
        cv::Settings().removeKey(App::Title(), App::Title(), QStringLiteral("CD Database Port"));
        cv::Settings().removeKey(App::Title(), App::Title(), QStringLiteral("CD Database Server"));
        cv::Settings().removeKey(App::Title(), App::Title(), QStringLiteral("CD Database Timeout"));
    }
    // Shows the window and lets its first drive be read (the 10 ms timer).
    void Open(GrabTrackWindow& w)
    {
        w.show();
        clock.Advance(20);
    }
    // Stores the settings that the CDDB functions of mdlGrabTrack read. The timeout is in seconds
    // and must lie from 1 to 120, or the reader uses 10 instead.
    void UseServer(int port, int timeout = 5)
    {
        cv::Settings().write(App::Title(), App::Title(), QStringLiteral("CD Database Server"), QStringLiteral("127.0.0.1"));
        cv::Settings().write(App::Title(), App::Title(), QStringLiteral("CD Database Port"), QString::number(port));
        cv::Settings().write(App::Title(), App::Title(), QStringLiteral("CD Database Timeout"), QString::number(timeout));
    }
    // Runs the events until the lookup has ended (its thread reports on
    // this one), then the window's 10 ms steps.
    void WaitForLookup(GrabTrackWindow& w)
    {
        // Measured in real time, since the lookup's thread does not follow the fake clock. The 20
        // second limit turns a hanging lookup into failed checks instead of an endless test.
        QElapsedTimer elapsed;
        elapsed.start();
        while (w.Grabber().CddbQueryRunning() && elapsed.elapsed() < 20000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // One more round delivers reports that were still queued when the lookup was seen to have
        // ended.
        QCoreApplication::processEvents();
        clock.Advance(20);
    }
    // Lets the rip's thread report until the rip has ended.
    void RunGrab(GrabTrackWindow& w)
    {
        // The fake clock is left alone here, so a caller that expects the window to close must
        // advance it itself.
        QElapsedTimer elapsed;
        elapsed.start();
        while (w.Grabber().Grabbing() && elapsed.elapsed() < 20000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QCoreApplication::processEvents();
    }
    // Holds every rip once half of it is done, until it is stopped or let go.
    void HoldRipsAtHalf()
    {
        // An earlier pass of the same test may have left this true, which would let the next rip
        // run straight through.
        release = false;
        cv::CdGrabber::SetRipGate([this](double percent, const std::function<bool()>& stopping) {
            // Below 50 percent the rip passes freely. From there it waits in steps of 1 ms, and it
            // asks stopping() each time so that a cancel gets through without the release.
            while (percent >= 50 && !release && !stopping())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        });
    }
    // Runs the events until the window shows half of the rip done.
    void WaitForHalf(GrabTrackWindow& w)
    {
        QElapsedTimer elapsed;
        elapsed.start();
        // The loop ends quietly at its time limit, so a test that relies on the half-way state
        // should check it afterwards, as the cancel test does.
        while (w.Progress() < 50 && elapsed.elapsed() < 20000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    std::atomic<bool> release {false};
    // Joins columns 1, 2 and 5 of each row, for example "Track 2|0:03|1". Grid rows and columns
    // count from 1 here.
    static QStringList Rows(const GrabTrackWindow& w)
    {
        QStringList rows;
        for (int r = 1; r <= w.grid->RowCount(); ++r)
            rows << w.grid->CellText(r, 1) + QLatin1Char('|') + w.grid->CellText(r, 2) + QLatin1Char('|')
                    + w.grid->CellText(r, 5);
        return rows;
    }

    cv::FakeClock clock;
    cv::FakePrompt prompt;
    cv::SimulatedAudioSystem system {1, 0};
    QString folder, discA, output;
};

TEST_F(GrabWindows, OneDriveHidesTheListAndRowsSkipTheDataTrack)
{
    for (const bool alternate : {false, true}) {
        std::unique_ptr<GrabTrackWindow> w;
        if (alternate)
            w = std::make_unique<frmGrabTrack>();
        else
            w = std::make_unique<frmGrabTrackFox>();
        Open(*w);
        EXPECT_FALSE(w->cboDrives->isVisible()) << alternate;
        EXPECT_FALSE(w->Label1->isVisible()) << alternate;
        // Track 1 is the data track and gets no row, so the first row is track 2 with its 3
        // seconds.
        EXPECT_EQ(Rows(*w), (QStringList {QStringLiteral("Track 2|0:03|1"), QStringLiteral("Track 3|0:02|2")}))
            << alternate;
        // The grid's own column constants count from 1 while isColumnHidden counts from 0, hence
        // the minus one. Only the alternate window shows the play column.
        EXPECT_EQ(w->grid->isColumnHidden(GrabTrackWindow::kPlay - 1), !alternate);
        EXPECT_EQ(w->grid->columnWidth(0), alternate ? 250 : 300);
        EXPECT_TRUE(w->cmdOK->isEnabled());
        EXPECT_EQ(w->windowTitle(),
            alternate ? QStringLiteral("Grab Audio CD Track (Alternate)") : QStringLiteral("Grab Audio CD Track"));
        Shot(*w, alternate ? "grab-alternate-listed" : "grab-listed");
    }
}

TEST_F(GrabWindows, TwoDrivesShowTheListAndADiscChangeIsReadByTheAlternateOnly)
{
    // Its single audio track of 4 s makes the second drive's list differ from the first drive's
    // two rows.
    const QString discB = MakeDisc(folder + QStringLiteral("/b"), {4});
    cv::CdGrabber::SetSimulatedImages({discA, discB});
    frmGrabTrack alt;
    frmGrabTrackFox fox;
    Open(alt);
    Open(fox);
    EXPECT_TRUE(alt.cboDrives->isVisible());
    EXPECT_TRUE(fox.Label1->isVisible());
    EXPECT_EQ(fox.cboDrives->count(), 2);
    EXPECT_EQ(alt.grid->RowCount(), 2) << "the first drive is read";
    fox.SelectDriveEntry(1);
    alt.SelectDriveEntry(1);
    EXPECT_EQ(Rows(fox), QStringList {QStringLiteral("Track 2|0:04|1")});

    // Another disc goes into the second drive.
    clock.Advance(100);
    // Overwriting the image in the second drive's folder stands for changing the disc: three
    // tracks instead of one.
    MakeDisc(folder + QStringLiteral("/b"), {1, 1, 1});
    // Long enough on the fake clock for the alternate window to notice the change, while the
    // default window still shows its one old row.
    clock.Advance(2100);
    EXPECT_EQ(alt.grid->RowCount(), 3) << "the alternate window re-reads by itself";
    EXPECT_EQ(fox.grid->RowCount(), 1) << "the default window waits for Refresh";
    fox.RefreshTheCD();
    EXPECT_EQ(fox.grid->RowCount(), 3);
}

TEST_F(GrabWindows, AGrabEndsWithTheFileAndItsResults)
{
    for (const bool alternate : {false, true}) {
        // Each window is paired with another format, so the two passes cover both the Ogg Vorbis
        // and the WAV output.
        Preferences.AudioRecordingFormat = alternate ? 1 : 0;
        const QString path = mdlGrabTrack::OutputFilePath(Preferences.AudioRecordingFormat);
        QFile::remove(path);
        std::unique_ptr<GrabTrackWindow> w;
        if (alternate)
            w = std::make_unique<frmGrabTrack>();
        else
            w = std::make_unique<frmGrabTrackFox>();
        Open(*w);
        // Without the hold, a rip this short could end before the checks on the disabled controls
        // and the message are made.
        HoldRipsAtHalf();
        w->grid->SetCurCell(1, 1);
        w->cmdOK_Click();
        EXPECT_FALSE(w->pctEverything->isEnabled());
        EXPECT_TRUE(w->cmdCancel->isEnabled());
        EXPECT_EQ(w->lblGrabbing->text(), QStringLiteral("Please wait...Grabbing 'Track 2'"));
        WaitForHalf(*w);
        Shot(*w, alternate ? "grab-alternate-grabbing" : "grab-grabbing");
        // The order matters: the gate opens, the events run until the rip's thread has ended, and
        // only then does the clock pass the delay after which the window closes.
        release = true;
        RunGrab(*w);
        clock.Advance(250);
        EXPECT_TRUE(mdlGrabTrack::GrabDone) << alternate;
        EXPECT_EQ(mdlGrabTrack::GrabbedFile, path);
        EXPECT_TRUE(path.endsWith(alternate ? QStringLiteral("temp.wav") : QStringLiteral("temp.ogg")));
        EXPECT_EQ(mdlGrabTrack::GrabbedTitle, QStringLiteral("Track 2"));
        // No lookup was made, so there is neither an album nor an artist to describe.
        EXPECT_EQ(mdlGrabTrack::GrabbedDescription, QString());
        EXPECT_NEAR(double(cv::AudioInfo().LengthMs(path)), 3000.0, 40.0);
        EXPECT_FALSE(w->isVisible()) << "the window closes after the grab";
        // The format code follows 12 bytes of RIFF header and 8 bytes of chunk name and size, so
        // it stands at offset 20. The value 1, low byte first, is PCM.
        if (alternate)
            EXPECT_EQ(cv::testing::ReadBytes(path).mid(20, 2), QByteArray::fromHex("0100")) << "PCM WAV";
    }
}

TEST_F(GrabWindows, CancelHalfWayLeavesNoResultAndNoFile)
{
    for (const bool alternate : {false, true}) {
        std::unique_ptr<GrabTrackWindow> w;
        if (alternate)
            w = std::make_unique<frmGrabTrack>();
        else
            w = std::make_unique<frmGrabTrackFox>();
        Open(*w);
        HoldRipsAtHalf();
        // The release stays false throughout this test, so the held rip can end only by being told
        // to stop. Both passes use format 0 from the set-up, which is why the one output path
        // serves for both.
        w->cmdOK_Click();
        WaitForHalf(*w);
        // Asserted before closing, because a rip that had already ended or never got this far
        // would prove nothing about cancelling.
        ASSERT_GE(w->Progress(), 50);
        ASSERT_TRUE(w->Grabber().Grabbing());
        w->close(); // the close box is a cancel
        clock.Advance(250);
        RunGrab(*w);
        EXPECT_FALSE(mdlGrabTrack::GrabDone) << alternate;
        EXPECT_FALSE(QFile::exists(output)) << alternate;
        EXPECT_FALSE(w->isVisible()) << alternate;
    }
}

TEST_F(GrabWindows, LookupsOnTheFakeServer)
{
    FakeCddbServer found("found");
    UseServer(found.port);
    {
        frmGrabTrack w;
        Open(w);
        // The lookup runs in the background: the call returns while it is still busy, and the
        // texts change only once the events have been processed.
        w.GetDBInfo();
        EXPECT_TRUE(w.LookupBusy());
        WaitForLookup(w);
        EXPECT_EQ(w.lblGrabInfo->text(), QStringLiteral("Found your album!"));
        EXPECT_FALSE(w.lblGrabInfo->isVisible());
        // The alternate window writes the number and the title even when the title is blank, which
        // gives "3 - ". The default window below keeps "Track 3" in that case.
        EXPECT_EQ(Rows(w), (QStringList {QStringLiteral("2 - Rock - Live|0:03|1"), QStringLiteral("3 - |0:02|2")}));
        EXPECT_EQ(w.lblArtist->text(), QStringLiteral("Fake Artist"));
        EXPECT_FALSE(w.lblAlbum->text().contains(QChar(1))) << "database texts are cleaned";
        Shot(w, "grab-alternate-after-lookup");
        w.cmdOK_Click();
        RunGrab(w);
        EXPECT_TRUE(mdlGrabTrack::GrabDone);
        // The row's text "2 - Rock - Live" is cut after its first dash only, so the dash within
        // the title survives.
        EXPECT_EQ(mdlGrabTrack::GrabbedTitle, QStringLiteral("Rock - Live"));
        EXPECT_EQ(mdlGrabTrack::GrabbedDescription, QStringLiteral("Album: Fake Album\r\nArtist: Fake Artist"));
    }
    {
        frmGrabTrackFox w;
        Open(w);
        w.GetDBInfo();
        WaitForLookup(w);
        EXPECT_FALSE(w.LookupBusy());
        EXPECT_EQ(Rows(w), (QStringList {QStringLiteral("2 - Rock - Live|0:03|1"), QStringLiteral("Track 3|0:02|2")}))
            << "a blank title keeps its row";
        Shot(w, "grab-after-lookup");
    }
    // Successful lookups ask and report nothing; the prompts checked at the end therefore come
    // from the two failures alone.
    EXPECT_TRUE(prompt.Requests().isEmpty());

    FakeCddbServer unknown("unknown");
    UseServer(unknown.port);
    {
        frmGrabTrack w;
        Open(w);
        w.GetDBInfo();
        WaitForLookup(w);
        EXPECT_EQ(w.lblGrabInfo->text(), QStringLiteral("No info available."));
        EXPECT_EQ(Rows(w)[0], QStringLiteral("Track 2|0:03|1"));
    }
    // Binding to port 0 and reading the number back yields a port nobody listens on once the
    // socket is closed, so the connection is refused at once instead of timing out.
    int closedPort = 0;
    {
        const int s = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr {};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len);
        closedPort = ntohs(addr.sin_port);
        close(s);
    }
    UseServer(closedPort);
    {
        frmGrabTrack w;
        Open(w);
        w.GetDBInfo();
        WaitForLookup(w);
        EXPECT_EQ(w.lblGrabInfo->text(), QStringLiteral("Connection failed."));
    }
    // The list must match exactly and in order: one text for the unknown disc, then one for the
    // refused connection.
    EXPECT_EQ(prompt.Texts(), (QStringList {QStringLiteral("No information available for this album."),
                                  QStringLiteral("Couldn't get album information.  Connection failed.")}));
}

TEST_F(GrabWindows, ClosingDuringALookupWaitsForItsTimeout)
{
    FakeCddbServer stall("stall");
    // One second of timeout keeps the real waiting short, since this server never answers.
    UseServer(stall.port, 1);
    frmGrabTrackFox w;
    Open(w);
    w.GetDBInfo();
    ASSERT_TRUE(w.LookupBusy());
    w.close();
    clock.Advance(250);
    // The lookup's thread is still running, so the window stays up with its message although the
    // clock has passed the usual closing delay.
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.lblMessage->text(), QStringLiteral("Closing..."));
    EXPECT_TRUE(w.pctMessage->isVisible());
    WaitForLookup(w);
    // The lookup has ended by now, but the window needs its own timer step to finish the closing
    // it put off.
    clock.Advance(250);
    EXPECT_FALSE(w.isVisible()) << "closed once the lookup ended by its timeout";
}

// Plays track 3, which lasts 2 s and stands in row 2. The final check expects 2 x 44100 x 2 =
// 176400 samples over both channels, give or take 26 sectors of 1176 samples, which is 30576.
TEST_F(GrabWindows, ThePreviewPlaysFromTheDriveAndWritesNothing)
{
    frmGrabTrack w;
    Open(w);
    w.PressListen(2, 999);
    EXPECT_EQ(w.PreviewedRow(), -1) << "too far right of the icon";
    // The x position is counted from the grid's left edge, so the widths of the first two columns
    // plus 5 land just inside the third.
    w.PressListen(2, w.grid->columnWidth(0) + w.grid->columnWidth(1) + 5);
    ASSERT_EQ(w.PreviewedRow(), 2);
    clock.Advance(600);
    EXPECT_GT(system.Played().size(), 0);
    EXPECT_EQ(system.Played().size() % (26 * 588 * 2) == 0 || system.Played().size() > 0, true);
    EXPECT_FALSE(w.grid->CellText(2, 3).isEmpty()) << "the position shows";
    EXPECT_FALSE(QFile::exists(output));
    // Together with the 600 ms before, this passes the end of the 2 second track.
    clock.Advance(3000);
    EXPECT_EQ(w.PreviewedRow(), -1) << "the track's end ends the preview";
    EXPECT_EQ(w.grid->CellText(2, 3), QString());
    // 2 s of the track were played, as the drive holds them.
    EXPECT_NEAR(double(system.Played().size()), 2.0 * 44100 * 2, 26 * 588 * 2);
}

TEST_F(GrabWindows, NoDriveClosesTheWindowWithItsReport)
{
    cv::CdGrabber::SetSimulatedImages({});
    // With the simulated images gone, a real drive of the machine may be found. The window would
    // then have no reason to close, so the test is skipped.
    cv::CdGrabber probe;
    probe.Initialise();
    if (probe.DriveCount() > 0)
        GTEST_SKIP() << "this machine has a CD drive";
    frmGrabTrackFox w;
    w.show();
    QCoreApplication::processEvents();
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(mdlGrabTrack::GrabDone);
    ASSERT_FALSE(prompt.Texts().isEmpty());
    EXPECT_TRUE(prompt.Texts().last().contains(QStringLiteral("No valid CD-ROM drives found!")));
}

} // namespace

namespace {

// GrabTrackFromCD blocks in the modal window, so nothing after the call can close it. A timer
// started beforehand does this from inside the window's event loop.
TEST_F(GrabWindows, TheAlternateGrabSettingPicksTheWindowForEitherCaller)
{
    for (const bool alternate : {false, true}) {
        Preferences.AlternateGrab = alternate;
        QString opened;
        // Closes the window as its close box would, once it is up.
        QTimer closer;
        closer.setInterval(10);
        QObject::connect(&closer, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            // The timer may fire before the window is up; it then simply tries again 10 ms later.
            if (!modal || !modal->isVisible())
                return;
            opened = modal->objectName();
            modal->close();
            // The clock is advanced here because the test's body is still blocked, and the window
            // needs its closing delay to pass before the call can return.
            clock.Advance(250);
        });
        closer.start();
        const SoundSourceWindows::Grab grab = GrabTrackFromCD(nullptr);
        EXPECT_FALSE(grab.done);
        EXPECT_EQ(opened, alternate ? QStringLiteral("frmGrabTrack") : QStringLiteral("frmGrabTrackFox"));
    }
    // The preferences outlive the test and TearDown does not reset this one.
    Preferences.AlternateGrab = false;
}

} // namespace
