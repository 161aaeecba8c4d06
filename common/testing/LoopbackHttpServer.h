#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QMap>
#include <QString>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <chrono>
#include <thread>

// A tiny HTTP server on 127.0.0.1 for tests, on a thread of its own so a
// blocking download (the viewer's, the update checker's) can reach it. Each
// path (with its query) answers with the status and body it was given, or
// redirects; any other path gets 404.
// The request targets are kept so tests can look at them byte by byte.
class LoopbackHttpServer {
public:
    LoopbackHttpServer()
    {
        m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
        int yes = 1;
        ::setsockopt(m_socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        ::bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(m_socket, 8);
        socklen_t length = sizeof address;
        ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { Run(); });
    }
    ~LoopbackHttpServer() { Stop(); }
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    void Serve(const QByteArray& path, int status, const QByteArray& body)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_answers[path] = {status, body, QByteArray()};
    }
    QString Url(const QByteArray& path) const
    {
        return QStringLiteral("http://127.0.0.1:") + QString::number(m_port) + QString::fromLatin1(path);
    }
    // Like Serve, but the body goes out in pieces of paceBytes with a pause
    // of pauseMs after each, as over a slow line.
    void ServePaced(const QByteArray& path, int status, const QByteArray& body, int paceBytes, int pauseMs)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_answers[path] = {status, body, QByteArray(), paceBytes, pauseMs};
    }
    // Announces the whole body but sends only its first sendBytes, then
    // closes the connection (cut) or keeps it open without a further byte
    // until the client gives up (stalled).
    void ServeCut(const QByteArray& path, int status, const QByteArray& body, qsizetype sendBytes)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_answers[path] = {status, body, QByteArray(), 0, 0, sendBytes, false};
    }
    void ServeStalled(const QByteArray& path, int status, const QByteArray& body, qsizetype sendBytes)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_answers[path] = {status, body, QByteArray(), 0, 0, sendBytes, true};
    }
    void Redirect(const QByteArray& path, const QByteArray& location)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_answers[path] = {302, QByteArray(), location};
    }
    int Requests() const { return m_requests; }
    QByteArrayList Targets() const
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return m_targets;
    }
    // Stops answering; the port is closed, so a later request is refused.
    void Stop()
    {
        if (m_stopping.exchange(true))
            return;
        if (m_thread.joinable())
            m_thread.join();
        ::close(m_socket);
    }

private:
    struct Answer {
        int status = 404;
        QByteArray body = "404 Not Found";
        QByteArray location;
        int paceBytes = 0; // 0: all at once
        int pauseMs = 0;
        qsizetype sendBytes = -1; // of the body; -1: all of it
        bool holdOpen = false; // after what was sent
    };

    void Run()
    {
        while (!m_stopping) {
            pollfd p {m_socket, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0)
                continue;
            const int client = ::accept(m_socket, nullptr, nullptr);
            if (client < 0)
                continue;
            QByteArray request;
            char buffer[4096];
            while (!request.contains("\r\n\r\n")) {
                const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
                if (n <= 0)
                    break;
                request.append(buffer, static_cast<qsizetype>(n));
            }
            ++m_requests;
            const QByteArray path = request.split(' ').value(1);
            Answer answer;
            {
                const std::lock_guard<std::mutex> lock(m_mutex);
                m_targets << path;
                answer = m_answers.value(path, Answer {});
            }
            const QByteArray header = "HTTP/1.1 " + QByteArray::number(answer.status)
                + " X\r\nContent-Length: " + QByteArray::number(answer.body.size())
                + (answer.location.isEmpty() ? QByteArray() : "\r\nLocation: " + answer.location)
                + "\r\nContent-Type: text/plain\r\nConnection: close\r\n\r\n";
            // The body goes out from the stored bytes: a large answer is not
            // copied behind its header for every request.
            const QByteArray& body = answer.body;
            const qsizetype headerSize = header.size();
            const qsizetype total
                = headerSize + (answer.sendBytes < 0 ? body.size() : qMin(answer.sendBytes, body.size()));
            qsizetype sent = 0;
            while (sent < total && !m_stopping) {
                iovec parts[2];
                int count = 0;
                if (sent < headerSize)
                    parts[count++] = {const_cast<char*>(header.constData()) + sent, size_t(headerSize - sent)};
                const qsizetype from = qMax<qsizetype>(0, sent - headerSize);
                qsizetype length = total - headerSize - from;
                if (answer.paceBytes > 0)
                    length = sent < headerSize ? 0 : qMin<qsizetype>(length, answer.paceBytes);
                if (length > 0)
                    parts[count++] = {const_cast<char*>(body.constData()) + from, size_t(length)};
                msghdr message {};
                message.msg_iov = parts;
                message.msg_iovlen = size_t(count);
                const ssize_t n = ::sendmsg(client, &message, MSG_NOSIGNAL);
                if (n <= 0)
                    break;
                sent += n;
                if (answer.paceBytes > 0 && sent > headerSize && sent < total)
                    std::this_thread::sleep_for(std::chrono::milliseconds(answer.pauseMs));
            }
            // Silent until the client hangs up.
            while (answer.holdOpen && !m_stopping) {
                pollfd c {client, POLLIN, 0};
                if (::poll(&c, 1, 50) > 0 && ::recv(client, buffer, sizeof buffer, 0) <= 0)
                    break;
            }
            ::close(client);
        }
    }

    int m_socket = -1;
    quint16 m_port = 0;
    std::thread m_thread;
    std::atomic<bool> m_stopping {false};
    std::atomic<int> m_requests {0};
    mutable std::mutex m_mutex;
    QMap<QByteArray, Answer> m_answers;
    QByteArrayList m_targets;
};
