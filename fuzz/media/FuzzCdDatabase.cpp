// A CD database server's answers, read as the CD grab window's lookup reads
// them: a cddbp server on loopback greets and shakes hands as a real one
// does, then answers the disc query with the bytes before the input's first
// form feed and the entry read with the rest (without a form feed, both with
// the whole input). What the lookup keeps must be safe to show and store.
#include "../FuzzHome.h"

#include "CdGrabber.h"

#include <QElapsedTimer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

using cv::CdGrabber;

namespace {

constexpr int kSector = 2352;

// A data track of 2 s and two short audio tracks: a table of contents to
// look up.
QString DiscImage()
{
    const QString folder = fuzzhome::Home() + QStringLiteral("/cd/");
    fuzzhome::Write(folder + QStringLiteral("disc.bin"), QByteArray((150 + 2 * 75) * kSector, '\0'));
    fuzzhome::Write(folder + QStringLiteral("disc.cue"),
        QByteArray("FILE \"disc.bin\" BINARY\r\n"
                   "  TRACK 01 MODE1/2352\r\n    INDEX 01 00:00:00\r\n"
                   "  TRACK 02 AUDIO\r\n    INDEX 01 00:02:00\r\n"
                   "  TRACK 03 AUDIO\r\n    INDEX 01 00:03:00\r\n"));
    return folder + QStringLiteral("disc.cue");
}

class Server {
public:
    Server()
    {
        m_socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr {};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        if (::bind(m_socket, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0
            || ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&addr), &len) != 0 || ::listen(m_socket, 4) != 0)
            std::abort();
        port = ntohs(addr.sin_port);
        std::thread([this] { Serve(); }).detach();
    }

    void SetAnswers(const QByteArray& query, const QByteArray& read)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_query = query;
        m_read = read;
    }

    int port = 0;

private:
    static void Send(int fd, const QByteArray& text)
    {
        for (qsizetype done = 0; done < text.size();) {
            const ssize_t n = ::send(fd, text.constData() + done, size_t(text.size() - done), MSG_NOSIGNAL);
            if (n <= 0)
                return;
            done += n;
        }
    }

    // Each connection is answered on its own thread, so one the lookup left
    // open cannot hold back the next lookup's.
    void Serve()
    {
        for (;;) {
            const int fd = ::accept4(m_socket, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0)
                continue;
            std::thread([this, fd] {
                Talk(fd);
                ::close(fd);
            }).detach();
        }
    }

    // Answers each command line; once an answer has gone out and no
    // command follows soon, the answer is all there is: the writing side
    // closes, so a lookup that waits for more lines sees the end.
    void Talk(int fd)
    {
        QByteArray query, read;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            query = m_query;
            read = m_read;
        }
        Send(fd, "201 fuzz CDDBP server v1.5 ready\r\n");
        QByteArray buffer;
        bool answered = false;
        for (;;) {
            pollfd p {fd, POLLIN, 0};
            const int ready = ::poll(&p, 1, answered ? 50 : 2000);
            if (ready == 0) {
                if (!answered)
                    return; // the client has gone quiet
                ::shutdown(fd, SHUT_WR);
                answered = false;
                continue;
            }
            char chunk[512];
            const ssize_t n = ready < 0 ? -1 : ::read(fd, chunk, sizeof chunk);
            if (n <= 0)
                return;
            buffer.append(chunk, qsizetype(n));
            for (qsizetype eol; (eol = buffer.indexOf('\n')) >= 0;) {
                const QByteArray command = buffer.left(eol).trimmed().toLower();
                buffer.remove(0, eol + 1);
                if (command.startsWith("cddb hello")) {
                    Send(fd, "200 Hello and welcome\r\n");
                } else if (command.startsWith("proto")) {
                    Send(fd, "201 OK, CDDB protocol level now: 6\r\n");
                } else if (command.startsWith("cddb query")) {
                    Send(fd, query);
                    answered = true;
                } else if (command.startsWith("cddb read")) {
                    Send(fd, read);
                    answered = true;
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
    std::mutex m_mutex;
    QByteArray m_query;
    QByteArray m_read;
};

// One line, no control characters or record markers, at most 256 characters.
void CheckSafe(const QString& text)
{
    if (text.size() > 256 || text.contains(QStringLiteral("&{")) || text.contains(QStringLiteral("}&"))
        || text.contains(QStringLiteral("!~{")) || text.contains(QStringLiteral("}~!")))
        std::abort();
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Server server;
    static CdGrabber* grabber = [] {
        CdGrabber::SetSimulatedImage(DiscImage());
        auto* g = new CdGrabber;
        if (!g->Initialise() || g->DriveCount() < 1 || !g->SelectDrive(g->DriveCount()))
            std::abort();
        g->SetWatchMedia(false);
        g->SetCddbServer(QStringLiteral("127.0.0.1"), server.port, 2);
        return g;
    }();
    const QList<QByteArray> parts = fuzzhome::Parts(data, size, 2);
    server.SetAnswers(parts[0], parts[1]);
    int status = 0;
    const QMetaObject::Connection c
        = QObject::connect(grabber, &CdGrabber::FreeDBQueryStatus, [&](int s) { status = s; });
    grabber->StartCddbQuery();
    QElapsedTimer elapsed;
    elapsed.start();
    while ((status == 0 || status == 1 || grabber->CddbQueryRunning()) && elapsed.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QObject::disconnect(c);
    if (status != 3 && status != -1 && status != -2) {
        // The lookup must end within its bound, with a status.
        std::fprintf(stderr, "lookup status %d, running %d, tracks %d\n", status, int(grabber->CddbQueryRunning()),
            grabber->TrackCount());
        std::abort();
    }
    CheckSafe(grabber->AlbumTitle());
    CheckSafe(grabber->Artist());
    for (int t = 0; t < grabber->TrackCount(); ++t) {
        grabber->SelectTrack(t);
        CheckSafe(grabber->TrackTitle());
    }
    return 0;
}
