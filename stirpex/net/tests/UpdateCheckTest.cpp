/*
 * Runs RefreshUpdateFile and HttpGet against a real HTTP server on the loopback address and checks
 * the status text, the parsed file and the kept copy on disk. The tests place known bytes in the
 * cache folder or let a fetch do so, then make the next request succeed or fail and compare the
 * bytes again. The last test covers only the naming of the copy and the cache folder.
 */
#include "UpdateCheck.h"
#include "LoopbackHttpServer.h"

#include "TestEnvironment.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

const QByteArray kNewer = "STIRPEXLITE=1.10\r\nitem0=News\r\nsubitem0-0=Notes|https://example.org/notes\r\n";
const QByteArray kSame = "STIRPEXLITE=1.09\r\n";

// Every test gets its own cache folder and server, so no copy carries over from another test.
// KeptCopy names the right file only for addresses that end in stirpexlite.inf or fall back on
// that default.
class UpdateCheck : public ::testing::Test {
protected:
    void SetUp() override { cache = cv::testing::MakeTempDir(QStringLiteral("cache")); }
    QString KeptCopy() const { return cache + QStringLiteral("/stirpexlite.inf"); }
    QString cache;
    LoopbackHttpServer server;
};

} // namespace

TEST_F(UpdateCheck, AFetchedFileIsShownAndKept)
{
    server.Serve("/updates/stirpexlite.inf", 200, kNewer);
    QStringList statuses;
    // The empty fetch argument selects HttpGet, so the request really goes through curl.
    const sx::UpdateRefresh r = sx::RefreshUpdateFile(
        server.Url("/updates/stirpexlite.inf"), cache, {}, [&](const QString& s) { statuses << s; });
    EXPECT_TRUE(r.hasFile);
    EXPECT_EQ(r.status, QString());
    // The sink is called exactly twice; the empty text clears the message once the request is
    // over.
    EXPECT_EQ(statuses,
        (QStringList {QStringLiteral("Connecting to: ") + server.Url("/updates/stirpexlite.inf"), QString()}));
    EXPECT_EQ(r.file.VersionMessage(QStringLiteral("STIRPEXLITE"), QStringLiteral("1.09"), QStringLiteral("Stirpex")),
        QStringLiteral("New Version 1.10 of Stirpex is available"));
    EXPECT_EQ(cv::testing::ReadBytes(KeptCopy()), kNewer);

    // Serving the same path again changes its answer. The new file carries a lower version than
    // the kept one and still replaces it, since a fetch does not compare versions.
    server.Serve("/updates/stirpexlite.inf", 200, kSame);
    const sx::UpdateRefresh same = sx::RefreshUpdateFile(server.Url("/updates/stirpexlite.inf"), cache);
    EXPECT_EQ(
        same.file.VersionMessage(QStringLiteral("STIRPEXLITE"), QStringLiteral("1.09"), QStringLiteral("Stirpex")),
        QStringLiteral("You have the latest version of Stirpex"));
    EXPECT_EQ(cv::testing::ReadBytes(KeptCopy()), kSame);
}

TEST_F(UpdateCheck, NotFoundUsesTheKeptCopyWhichItNeverReplaces)
{
    const QString url = server.Url("/stirpexlite.inf");
    // Nothing has been served under this path yet, and with an empty cache there is nothing to
    // fall back on.
    const sx::UpdateRefresh none = sx::RefreshUpdateFile(url, cache);
    EXPECT_FALSE(none.hasFile);
    EXPECT_EQ(none.status, QStringLiteral("Remote server \"Not Found\" error, request aborted"));
    // The error answer itself must not end up as a kept copy.
    EXPECT_FALSE(QFile::exists(KeptCopy()));

    // Placed by hand, so the later checks can tell this copy from anything the server sends.
    cv::testing::WriteBytes(KeptCopy(), kNewer);
    const sx::UpdateRefresh kept = sx::RefreshUpdateFile(url, cache);
    EXPECT_TRUE(kept.hasFile);
    EXPECT_EQ(kept.status, QStringLiteral("Remote server \"Not Found\" error, using previous update"));
    EXPECT_EQ(kept.file.Value(QStringLiteral("STIRPEXLITE")), QStringLiteral("1.10"));
    EXPECT_EQ(cv::testing::ReadBytes(KeptCopy()), kNewer);

    // A page saying "404" with a success status counts as not found too.
    server.Serve("/stirpexlite.inf", 200, "<html>404 - page not found</html>\n");
    EXPECT_EQ(sx::RefreshUpdateFile(url, cache).status,
        QStringLiteral("Remote server \"Not Found\" error, using previous update"));
    EXPECT_EQ(cv::testing::ReadBytes(KeptCopy()), kNewer);
}

TEST_F(UpdateCheck, NoServerFallsBackOnTheKeptCopyOrGivesUp)
{
    // The address is taken while the server is still running; after Stop it points at a port where
    // nobody answers.
    const QString url = server.Url("/stirpexlite.inf");
    server.Stop();
    const sx::UpdateRefresh none = sx::RefreshUpdateFile(url, cache);
    EXPECT_FALSE(none.hasFile);
    EXPECT_EQ(none.status, QStringLiteral("Connection error, request aborted"));

    // The same failure now has a copy to show, so only the status text tells the user that it is
    // an older one.
    cv::testing::WriteBytes(KeptCopy(), kSame);
    const sx::UpdateRefresh kept = sx::RefreshUpdateFile(url, cache);
    EXPECT_TRUE(kept.hasFile);
    EXPECT_EQ(kept.status, QStringLiteral("Connection error, using previous update"));
    EXPECT_EQ(kept.file.Value(QStringLiteral("STIRPEXLITE")), QStringLiteral("1.09"));
}

TEST_F(UpdateCheck, ServerErrorsOversizedAnswersAndOtherSchemesAreConnectionErrors)
{
    cv::testing::WriteBytes(KeptCopy(), kSame);
    server.Serve("/broken", 500, "oops");
    // Ten bytes above the default limit, so the transfer is cut off although the status is 200.
    server.Serve("/huge", 200, QByteArray(static_cast<qsizetype>(sx::MaxUpdateFileBytes) + 10, 'x'));
    server.Serve("/empty", 200, QByteArray());
    // The addresses fail in different ways: a bad status, too much data, no data, two schemes curl
    // is told to refuse, and an empty address that is never requested.
    for (const QString& url : {server.Url("/broken"), server.Url("/huge"), server.Url("/empty"),
             QStringLiteral("file:///etc/passwd"), QStringLiteral("ftp://127.0.0.1/stirpexlite.inf"), QString()}) {
        // Each address leads to its own copy name, such as "broken" or "passwd", so the copy is
        // laid down afresh for each one. Without it the status would read "request aborted".
        const QString copy = cache + QLatin1Char('/') + sx::KeptCopyName(url);
        cv::testing::WriteBytes(copy, kSame);
        const sx::UpdateRefresh r = sx::RefreshUpdateFile(url, cache);
        EXPECT_EQ(r.status, QStringLiteral("Connection error, using previous update")) << url.toStdString();
        // A failed request leaves the copy byte for byte as it was.
        EXPECT_EQ(cv::testing::ReadBytes(copy), kSame) << url.toStdString();
    }
    // An https address to a server that speaks no TLS fails its handshake.
    server.Serve("/plain", 200, kSame);
    // Only the scheme changes; host, port and path still lead to the running server.
    const sx::HttpResult tls
        = sx::HttpGet(server.Url("/plain").replace(QLatin1String("http://"), QLatin1String("https://")));
    EXPECT_FALSE(tls.answered);
    // The reason has to be filled in whenever there is no answer.
    EXPECT_FALSE(tls.error.isEmpty());
}

TEST(KeptCopy, NamedAfterTheAddressesLastSegmentInTheCacheFolder)
{
    // The query is not part of the file name.
    EXPECT_EQ(sx::KeptCopyName(QStringLiteral("https://example.org/a/stirpexlite.inf?x=1")),
        QStringLiteral("stirpexlite.inf"));
    EXPECT_EQ(sx::KeptCopyName(QStringLiteral("https://example.org/news.txt")), QStringLiteral("news.txt"));
    // No address, an address ending in a slash, and the parent folder written plainly or with
    // percent signs all give the default name.
    for (const char* odd : {"", "https://example.org/", "https://example.org/a/..", "https://example.org/%2e%2e"})
        EXPECT_EQ(sx::KeptCopyName(QLatin1String(odd)), QStringLiteral("stirpexlite.inf")) << odd;
    EXPECT_TRUE(sx::UpdateCacheFolder().startsWith(cv::testing::TestHome()));
    // With XDG_CACHE_HOME set the folder may have another name, but the check above still wants it
    // inside the test home.
    EXPECT_TRUE(
        sx::UpdateCacheFolder().contains(QLatin1String(".cache")) || qEnvironmentVariableIsSet("XDG_CACHE_HOME"));
}
