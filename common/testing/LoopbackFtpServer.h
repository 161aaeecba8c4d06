/*
 * Runs a small FTP server inside the test process. The constructor opens the listening socket and
 * starts a thread in Run, which accepts a client and stays in Session until that client leaves or
 * the server stops. Session reads a command at a time through ReadLine, logs it and replies; file
 * bytes travel over a second socket that EPSV or PASV opens and RETR uses up. The test's thread
 * shares the files and the command log with the server thread under m_mutex, while the stop flag
 * and login count are atomic. Waits for connections and commands are cut into 50 ms polls, so that
 * Stop is noticed.
 */
#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QMap>
#include <QString>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <thread>

// A tiny FTP server on 127.0.0.1 for tests, on a thread of its own, one
// control connection at a time: USER/PASS against the login it was given,
// CWD, PWD, TYPE, SIZE, passive data (EPSV and PASV) and RETR of the files it
// serves. "AUTH" is refused, as a server without TLS would. Every command is
// kept, so tests can see what reached the server (and what did not).
class LoopbackFtpServer {
public:
    // address: where to listen; another loopback address than 127.0.0.1
    // (127.0.0.2) stands for a server elsewhere.
    LoopbackFtpServer(QByteArray user, QByteArray password, const char* address = "127.0.0.1")
            : m_user(std::move(user)), m_password(std::move(password)), m_address(address)
    {
        // Listening starts before the thread does and fills in m_port, so Host() is valid as soon
        // as the constructor returns and an early client waits in the backlog.
        m_socket = Listen(m_address, m_port);
        // Started in the body, when all members exist, including those declared after m_thread;
        // the thread uses them at once.
        m_thread = std::thread([this] { Run(); });
    }
    ~LoopbackFtpServer() { Stop(); }
    LoopbackFtpServer(const LoopbackFtpServer&) = delete;
    LoopbackFtpServer& operator=(const LoopbackFtpServer&) = delete;

    // A file at a full path ("/Kinvale/Updates/a.exe").
    void Serve(const QByteArray& path, const QByteArray& body)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_files[path] = body;
    }
    QString Host() const { return QString::fromLatin1(m_address) + QLatin1Char(':') + QString::number(m_port); }
    QByteArrayList Commands() const
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return m_commands;
    }
    int Logins() const { return m_logins; }
    void Stop()
    {
        // exchange lets only the first call go on, so the destructor may follow an explicit Stop()
        // without closing the socket twice. The join comes before the close, because the thread
        // polls and accepts on that socket until it ends.
        if (m_stopping.exchange(true))
            return;
        if (m_thread.joinable())
            m_thread.join();
        ::close(m_socket);
    }

private:
    static int Listen(const QByteArray& at, quint16& port)
    {
        const int s = ::socket(AF_INET, SOCK_STREAM, 0);
        int yes = 1;
        ::setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        // The port is left at 0, which makes the system choose a free one; getsockname then reads
        // it back. Tests running side by side therefore do not compete for a fixed port.
        sockaddr_in address {};
        address.sin_family = AF_INET;
        ::inet_pton(AF_INET, at.constData(), &address.sin_addr);
        ::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(s, 4);
        socklen_t length = sizeof address;
        ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
        return s;
    }
    static void Send(int socket, const QByteArray& bytes)
    {
        qsizetype sent = 0;
        while (sent < bytes.size()) {
            // send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a write to
            // a client that has gone into an error instead of a SIGPIPE, which would by default
            // end the whole test process.
            const ssize_t n = ::send(socket, bytes.constData() + sent, static_cast<size_t>(bytes.size() - sent),
                                     MSG_NOSIGNAL);
            if (n <= 0)
                return;
            sent += n;
        }
    }
    // One command line, or empty when the client went (or the server stops).
    QByteArray ReadLine(int client, QByteArray& buffer)
    {
        // One recv may bring half a line or several, so the caller's buffer carries the rest over
        // to the next call. From "USER bob\r\nPASS x\r\n" this returns "USER bob" and leaves "PASS
        // x\r\n", which the next call returns without touching the socket.
        while (!buffer.contains("\r\n")) {
            pollfd p {client, POLLIN, 0};
            if (m_stopping)
                return QByteArray();
            if (::poll(&p, 1, 50) <= 0)
                continue;
            char chunk[1024];
            const ssize_t n = ::recv(client, chunk, sizeof chunk, 0);
            if (n <= 0)
                return QByteArray();
            buffer.append(chunk, static_cast<qsizetype>(n));
        }
        const qsizetype end = buffer.indexOf("\r\n");
        const QByteArray line = buffer.left(end);
        buffer.remove(0, end + 2);
        return line;
    }

    void Session(int client)
    {
        Send(client, "220 test server\r\n");
        QByteArray buffer;
        QByteArray user;
        QByteArray cwd = "/";
        bool loggedIn = false;
        int data = -1;
        while (!m_stopping) {
            const QByteArray line = ReadLine(client, buffer);
            // A blank line from the client also reads as empty and so ends the session.
            if (line.isEmpty())
                break;
            {
                const std::lock_guard<std::mutex> lock(m_mutex);
                // Logged before it is judged, so refused commands show up too, and PASS lines
                // appear with their password.
                m_commands << line;
            }
            const qsizetype blank = line.indexOf(' ');
            // Verbs match in any case, while the argument keeps its own: "retr /A.exe" gives RETR
            // and "/A.exe".
            const QByteArray verb = (blank < 0 ? line : line.left(blank)).toUpper();
            const QByteArray arg = blank < 0 ? QByteArray() : line.mid(blank + 1);
            // Makes the full path that keys m_files. With cwd "/a", "b.exe" becomes "/a/b.exe";
            // with cwd "/" no second slash is added; an argument starting with "/" is taken as it
            // is. Dots are not resolved.
            auto path = [&] { return arg.startsWith('/') ? arg : (cwd.endsWith('/') ? cwd : cwd + '/') + arg; };
            if (verb == "USER") {
                user = arg;
                Send(client, "331 password please\r\n");
            } else if (verb == "PASS") {
                // A failed PASS also ends an earlier login, since the flag is overwritten either
                // way.
                loggedIn = user == m_user && arg == m_password;
                if (loggedIn)
                    ++m_logins;
                Send(client, loggedIn ? "230 welcome\r\n" : "530 login incorrect\r\n");
            } else if (verb == "QUIT") {
                Send(client, "221 bye\r\n");
                // The branches above work without a login and those below the next one need it, so
                // a new command's place in this chain decides which it gets.
                break;
            } else if (!loggedIn) {
                Send(client, verb == "AUTH" ? "502 no TLS here\r\n" : "530 not logged in\r\n");
            } else if (verb == "PWD") {
                Send(client, "257 \"" + cwd + "\"\r\n");
            } else if (verb == "CWD") {
                // Any path is accepted, whether or not a file is served below it.
                cwd = path();
                Send(client, "250 ok\r\n");
            } else if (verb == "TYPE") {
                Send(client, "200 ok\r\n");
            } else if (verb == "SIZE") {
                const std::lock_guard<std::mutex> lock(m_mutex);
                const auto f = m_files.constFind(path());
                Send(client, f == m_files.constEnd() ? QByteArray("550 no such file\r\n")
                                                     : "213 " + QByteArray::number(f->size()) + "\r\n");
            } else if (verb == "EPSV" || verb == "PASV") {
                // A client may ask for passive mode again without using the last port; the old
                // listener is closed so that one at most is open.
                if (data >= 0)
                    ::close(data);
                quint16 port = 0;
                // Listens at the control connection's address, on a fresh port. PASV spells the
                // port as two bytes: 50000 is sent as 195,80, because 195 * 256 + 80 = 50000. EPSV
                // sends it as a plain number.
                data = Listen(m_address, port);
                if (verb == "EPSV")
                    Send(client, "229 passive (|||" + QByteArray::number(port) + "|)\r\n");
                else
                    Send(client, "227 passive (" + QByteArray(m_address).replace('.', ',') + ","
                                     + QByteArray::number(port >> 8) + "," + QByteArray::number(port & 255) + ")\r\n");
            } else if (verb == "RETR") {
                QByteArray body;
                bool found = false;
                {
                    // The body is copied out so that the lock is not held during the transfer; a
                    // test can call Serve or Commands meanwhile.
                    const std::lock_guard<std::mutex> lock(m_mutex);
                    const auto f = m_files.constFind(path());
                    found = f != m_files.constEnd();
                    if (found)
                        body = *f;
                }
                // A refusal here leaves an open data port in place for the next RETR.
                if (!found || data < 0) {
                    Send(client, "550 no such file\r\n");
                    continue;
                }
                pollfd p {data, POLLIN, 0};
                // The client may connect to the data port only after sending RETR, so the server
                // waits up to five seconds for it.
                const int channel = ::poll(&p, 1, 5000) > 0 ? ::accept(data, nullptr, nullptr) : -1;
                ::close(data);
                // One port serves one transfer; the next RETR needs a new EPSV or PASV first.
                data = -1;
                if (channel < 0) {
                    Send(client, "425 no data connection\r\n");
                    continue;
                }
                Send(client, "150 sending\r\n");
                // Closing the channel afterwards is what marks the end of the file for the client,
                // so it comes before the 226 reply.
                Send(channel, body);
                ::close(channel);
                Send(client, "226 done\r\n");
            } else {
                Send(client, "502 not here\r\n");
            }
        }
        if (data >= 0)
            ::close(data);
    }

    void Run()
    {
        while (!m_stopping) {
            pollfd p {m_socket, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0)
                continue;
            // Clients are served in turn: while Session runs, further connections wait in the
            // listen backlog.
            const int client = ::accept(m_socket, nullptr, nullptr);
            if (client < 0)
                continue;
            Session(client);
            ::close(client);
        }
    }

    QByteArray m_user;
    QByteArray m_password;
    QByteArray m_address;
    int m_socket = -1;
    quint16 m_port = 0;
    std::thread m_thread;
    // Read by the server thread and set by Stop from another, hence atomic.
    std::atomic<bool> m_stopping {false};
    std::atomic<int> m_logins {0};
    // Guards m_files and m_commands; mutable so that the const Commands() can lock it.
    mutable std::mutex m_mutex;
    QMap<QByteArray, QByteArray> m_files;
    QByteArrayList m_commands;
};
