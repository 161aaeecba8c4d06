// The FTP fall-back against a real FTPS server (Debian's python3-pyftpdlib
// with python3-openssl) that refuses anything but TLS, on 127.0.0.2: an
// address outside the few spoken to in the clear, so the session must
// protect itself. The server's certificate is the test's own, made for
// that address, and the only one trusted.
#include "FtpLogin.h"
#include "FtpSession.h"
#include "ItemDownload.h"
#include "LoopbackHttpServer.h"
#include "TestEnvironment.h"
#include "UpdateManifest.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

#include <gtest/gtest.h>

using namespace freshen;

namespace {

constexpr char kPython[] = "/usr/bin/python3";

bool HasModules()
{
    QProcess p;
    p.start(QString::fromLatin1(kPython), {"-c", "import pyftpdlib, OpenSSL"});
    return p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

QByteArray ManifestLine(const QByteArray& bytes, const QByteArray& path)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex() + ' ' + QByteArray::number(bytes.size())
        + ' ' + path + '\n';
}

QByteArray Landed(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

// A byte pattern that a shifted or repeated piece would not match.
QByteArray Pattern(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    quint32 x = 2463534242u;
    for (qsizetype i = 0; i < size; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        bytes[i] = char(x & 0xff);
    }
    return bytes;
}

class FtpsServer {
public:
    FtpsServer(const QString& folder, const QString& root)
    {
        cert = folder + "/cert.pem";
        const QString key = folder + "/key.pem";
        QProcess openssl;
        openssl.start("openssl",
            {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256", "-nodes", "-days", "1", "-subj",
                "/CN=127.0.0.2", "-addext", "subjectAltName=IP:127.0.0.2", "-keyout", key, "-out", cert});
        if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0)
            return;
        server.start(QString::fromLatin1(kPython),
            {QStringLiteral(CV_FRESHEN_TEST_DATA "/ftps_server.py"), "127.0.0.2", "word@127.0.0.2", "pw", root, cert,
                key});
        if (!server.waitForStarted(10000) || !server.waitForReadyRead(20000))
            return;
        port = server.readLine().trimmed().toInt();
        server.setReadChannel(QProcess::StandardError); // its log from here on
    }
    ~FtpsServer()
    {
        server.closeWriteChannel(); // it stops when its input closes
        if (!server.waitForFinished(10000)) {
            server.kill();
            server.waitForFinished(5000);
        }
    }
    // What the server logged so far.
    QString Log()
    {
        while (server.waitForReadyRead(300))
            log += QString::fromUtf8(server.readAllStandardError());
        log += QString::fromUtf8(server.readAllStandardError());
        return log;
    }
    QString Host() const { return QStringLiteral("127.0.0.2:") + QString::number(port); }

    QProcess server;
    QString cert;
    QString log;
    int port = 0;
};

class Ftps : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!HasModules())
            GTEST_SKIP() << "needs python3-pyftpdlib and python3-openssl";
        work = cv::testing::MakeTempDir("ftps");
        root = work + "/root";
        QDir().mkpath(root + "/files");
        server = std::make_unique<FtpsServer>(work, root);
        if (server->port == 0)
            GTEST_SKIP() << "the FTPS server did not start on 127.0.0.2: " << server->Log().toStdString();
        cv::net::FtpSession::SetTrustedAuthorities(server->cert);
    }
    void TearDown() override { cv::net::FtpSession::SetTrustedAuthorities({}); }

    FtpAccount Account(const QString& password) const { return {server->Host(), "127.0.0.2", "word", password}; }
    // Downloads after the FTP login: into the test's "appdata", from "/u/"
    // on the HTTP server, checked against the manifest.
    DownloadContext LoggedInContext(const LoopbackHttpServer& http, const Manifest& manifest) const
    {
        DownloadContext context;
        context.appData = work + "/appdata/";
        context.base = http.Url("/u/");
        context.manifest = &manifest;
        context.ftpLoggedIn = true;
        return context;
    }

    QString work, root;
    std::unique_ptr<FtpsServer> server;
};

} // namespace

TEST_F(Ftps, TheLoginIsProtectedAndAnItemTriesFtpFirst)
{
    ASSERT_FALSE(cv::net::FtpSession::IsLoopbackHost(server->Host()));
    const QByteArray bytes = QByteArray(70000, 'f') + "end";
    WriteFile(root + "/files/f.bin", bytes);
    cv::net::FtpSession ftp;
    ASSERT_TRUE(TryFTP(ftp, Account("pw"))) << server->Log().toStdString();
    EXPECT_EQ(ftp.State(), cv::net::FtpSession::LoggedIn);
    // TLS came before the user name, and the data is to be protected too.
    QString log = server->Log();
    const qsizetype auth = log.indexOf(QRegularExpression("<- AUTH (TLS|SSL)"));
    const qsizetype user = log.indexOf("<- USER word@127.0.0.2");
    ASSERT_GE(auth, 0) << log.toStdString();
    ASSERT_GE(user, 0) << log.toStdString();
    EXPECT_LT(auth, user);
    EXPECT_TRUE(log.contains("<- PROT P")) << log.toStdString();
    EXPECT_FALSE(log.contains("PASS pw")) << "the server logs no password either";

    // An item whose address has the marker is asked of the FTP server
    // first; it lands whole, by FTP or else over HTTP.
    LoopbackHttpServer http;
    const QByteArray path = "/u/Kinvale/files/f.bin";
    http.Serve(path, 200, bytes);
    const Manifest manifest = ParseManifest(ManifestLine(bytes, "f.bin"));
    DownloadContext context = LoggedInContext(http, manifest);
    UpdateItem item;
    item.name = "f.bin";
    item.size = bytes.size();
    item.url = http.Url(path);
    item.canUseChunks = false;
    NetTransport transport(&ftp);
    ASSERT_TRUE(DownloadThisFile(item, context, transport)) << context.error.toStdString();
    EXPECT_EQ(Landed(context.appData + "Updates/f.bin"), bytes);
    log = server->Log();
    EXPECT_TRUE(log.contains("<- CWD files") || log.contains("<- RETR /files/f.bin")) << log.toStdString();
}

TEST_F(Ftps, AWrongPasswordOrAnUntrustedCertificateMeansNoFtp)
{
    cv::net::FtpSession wrong;
    EXPECT_FALSE(TryFTP(wrong, Account("not it")));
    EXPECT_EQ(wrong.State(), cv::net::FtpSession::Closed);

    // The system's authorities do not know the test's certificate.
    const qsizetype before = server->Log().size();
    cv::net::FtpSession::SetTrustedAuthorities({});
    cv::net::FtpSession untrusted;
    EXPECT_FALSE(TryFTP(untrusted, Account("pw")));
    const QString after = server->Log().mid(before);
    EXPECT_TRUE(after.contains(QRegularExpression("<- AUTH (TLS|SSL)"))) << after.toStdString();
    EXPECT_FALSE(after.contains("<- USER")) << "no user name before a trusted handshake";
}


TEST_F(Ftps, FilesArriveOverTheProtectedDataConnection)
{
    // Larger than a chunk (HTTP would have fetched it in pieces), and a
    // second item over the same login.
    const QByteArray big = Pattern(3 * 1048576 + 123);
    const QByteArray small = "a small update\n";
    QDir().mkpath(root + "/files/sub");
    WriteFile(root + "/files/big.bin", big);
    WriteFile(root + "/files/sub/small.txt", small);

    cv::net::FtpSession ftp;
    ASSERT_TRUE(TryFTP(ftp, Account("pw"))) << server->Log().toStdString();
    LoopbackHttpServer http; // answers nothing: an HTTP fall-back would fail
    const Manifest manifest = ParseManifest(ManifestLine(big, "big.bin") + ManifestLine(small, "sub/small.txt"));
    DownloadContext context = LoggedInContext(http, manifest);
    QMap<QString, qint64> bytesBy; // method -> the most a transfer reported
    NetTransport transport(&ftp, [&](qint64 bytes, const QString& method) {
        bytesBy[method] = std::max(bytesBy.value(method), bytes);
        return true;
    });

    UpdateItem first;
    first.name = "big.bin";
    first.size = big.size();
    first.url = http.Url("/u/Kinvale/files/big.bin");
    first.canUseChunks = true;
    ASSERT_TRUE(DownloadThisFile(first, context, transport)) << context.error.toStdString() << "\n"
                                                             << server->Log().toStdString();
    UpdateItem second;
    second.folder = "sub/";
    second.name = "small.txt";
    second.size = small.size();
    second.url = http.Url("/u/Kinvale/files/sub/small.txt");
    ASSERT_TRUE(DownloadThisFile(second, context, transport)) << context.error.toStdString() << "\n"
                                                              << server->Log().toStdString();

    EXPECT_EQ(Landed(context.appData + "Updates/big.bin"), big);
    EXPECT_EQ(Landed(context.appData + "Updates/sub/small.txt"), small);
    EXPECT_EQ(context.bytesDownloaded, big.size() + small.size());
    // By FTP, not the fall-back: HTTP was never asked.
    EXPECT_TRUE(http.Targets().isEmpty()) << http.Targets().join(' ').toStdString();
    EXPECT_FALSE(bytesBy.contains("HTTP"));
    EXPECT_EQ(bytesBy.value("FTP"), big.size());
    // The server sent both files whole, each over a data connection that
    // had finished its TLS handshake.
    const QString log = server->Log();
    EXPECT_TRUE(
        log.contains(QRegularExpression("RETR \\S*/files/big\\.bin completed=1 bytes=" + QString::number(big.size()))))
        << log.toStdString();
    EXPECT_TRUE(log.contains(
        QRegularExpression("RETR \\S*/files/sub/small\\.txt completed=1 bytes=" + QString::number(small.size()))))
        << log.toStdString();
    EXPECT_EQ(log.count(QRegularExpression("SSL connection established \\(<DataHandler")), 2) << log.toStdString();
    EXPECT_FALSE(log.contains("522 SSL handshake failed")) << log.toStdString();
}

TEST_F(Ftps, AFileOneByteShortOverFtpComesAgainOverHttp)
{
    const QByteArray bytes = Pattern(50000);
    WriteFile(root + "/files/short.bin", bytes.left(bytes.size() - 1));
    cv::net::FtpSession ftp;
    ASSERT_TRUE(TryFTP(ftp, Account("pw"))) << server->Log().toStdString();
    LoopbackHttpServer http;
    http.Serve("/u/Kinvale/files/short.bin", 200, bytes);
    const Manifest manifest = ParseManifest(ManifestLine(bytes, "short.bin"));
    DownloadContext context = LoggedInContext(http, manifest);
    QStringList methods;
    NetTransport transport(&ftp, [&](qint64 bytes, const QString& method) {
        if (bytes > 0 && (methods.isEmpty() || methods.last() != method))
            methods << method;
        return true;
    });
    UpdateItem item;
    item.name = "short.bin";
    item.size = bytes.size();
    item.url = http.Url("/u/Kinvale/files/short.bin");
    ASSERT_TRUE(DownloadThisFile(item, context, transport)) << context.error.toStdString();
    EXPECT_EQ(Landed(context.appData + "Updates/short.bin"), bytes);
    EXPECT_EQ(methods, QStringList({"FTP", "HTTP"}));
    EXPECT_TRUE(server->Log().contains(
        QRegularExpression("RETR \\S*/files/short\\.bin completed=1 bytes=" + QString::number(bytes.size() - 1))));
    EXPECT_EQ(http.Targets(), QByteArrayList({"/u/Kinvale/files/short.bin"}));
}
