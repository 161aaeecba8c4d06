// A server whose certificate no trusted authority signed must not get the
// request: the download fails at the handshake and leaves nothing behind.
#include "DownloadFile.h"

#include "TestEnvironment.h"

#include <QDir>

#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <thread>

#include <gtest/gtest.h>

namespace {

// One TLS listener on a free loopback port, with a certificate made for
// 127.0.0.1 and signed by itself. It takes one connection and notes what
// the client sent after the handshake.
class SelfSignedTlsServer {
public:
    SelfSignedTlsServer()
    {
        // A client that drops the connection mid-handshake must not end the test.
        ::signal(SIGPIPE, SIG_IGN);
        key = EVP_EC_gen("P-256");
        cert = X509_new();
        ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
        X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
        X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
        X509_set_pubkey(cert, key);
        X509_NAME* name = X509_get_subject_name(cert);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"),
                                   -1, -1, 0);
        X509_set_issuer_name(cert, name);
        X509_sign(cert, key, EVP_sha256());
        ctx = SSL_CTX_new(TLS_server_method());
        SSL_CTX_use_certificate(ctx, cert);
        SSL_CTX_use_PrivateKey(ctx, key);

        listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(listener, 1);
        socklen_t length = sizeof address;
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
        worker = std::thread([this] { ServeOne(); });
    }
    // Waits for the one connection to end; what it saw is complete then.
    void Finish()
    {
        if (worker.joinable()) {
            ::shutdown(listener, SHUT_RDWR);
            worker.join();
        }
    }
    ~SelfSignedTlsServer()
    {
        Finish();
        ::close(listener);
        SSL_CTX_free(ctx);
        X509_free(cert);
        EVP_PKEY_free(key);
    }
    QString Url(const char* path) const { return QStringLiteral("https://127.0.0.1:%1%2").arg(port).arg(QLatin1String(path)); }

    std::atomic<bool> connected {false};
    std::atomic<bool> requestSeen {false};

private:
    void ServeOne()
    {
        const int peer = ::accept(listener, nullptr, nullptr);
        if (peer < 0)
            return;
        connected = true;
        SSL* ssl = SSL_new(ctx);
        SSL_set_fd(ssl, peer);
        if (SSL_accept(ssl) == 1) {
            char buffer[512];
            if (SSL_read(ssl, buffer, sizeof buffer) > 0)
                requestSeen = true;
        }
        SSL_free(ssl);
        ::close(peer);
    }

    EVP_PKEY* key = nullptr;
    X509* cert = nullptr;
    SSL_CTX* ctx = nullptr;
    int listener = -1;
    int port = 0;
    std::thread worker;
};

} // namespace

TEST(DownloadTls, AServerWithAnUntrustedCertificateNeverGetsTheRequest)
{
    const QString dir = cv::testing::MakeTempDir(QStringLiteral("tls"));
    const QString target = dir + QStringLiteral("/update-manifest.txt");
    cv::testing::WriteBytes(target, "old");
    SelfSignedTlsServer server;
    const cv::net::DownloadResult r = cv::net::DownloadFile(server.Url("/Updates/update-manifest.txt"), target);
    server.Finish();
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.isEmpty());
    EXPECT_TRUE(server.connected) << "the client never reached the server";
    EXPECT_FALSE(server.requestSeen) << "the request went to an untrusted server";
    EXPECT_EQ(cv::testing::ReadBytes(target), "old");
    EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden), QStringList {QStringLiteral("update-manifest.txt")});
}
