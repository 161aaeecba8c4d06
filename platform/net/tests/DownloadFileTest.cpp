/*
 * Runs DownloadFile, and for the ways a transfer can end also HttpSession::Get, against an HTTP
 * server on this machine. Each fixture test works in a temporary folder, so the tests can check
 * the result, the target's bytes and the folder's entries together. The last test needs no server
 * and checks only which addresses are allowed.
 */
#include "DownloadFile.h"
#include "HttpSession.h"
#include "LoopbackHttpServer.h"

#include "TestEnvironment.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

class Download : public ::testing::Test {
protected:
    void SetUp() override { dir = cv::testing::MakeTempDir(QStringLiteral("net")); }
    QString Target() const { return dir + QStringLiteral("/answer.knvl"); }
    // Hidden files are listed too, so a leftover partial file would show up whatever its name.
    QStringList Entries() const { return QDir(dir).entryList(QDir::Files | QDir::Hidden); }
    QString dir;
    LoopbackHttpServer server;
};

} // namespace

TEST_F(Download, TheWholeAnswerReplacesTheTargetUnderItsOwnName)
{
    // An existing target shows that a download replaces the file rather than needing a free name.
    cv::testing::WriteBytes(Target(), "old");
    server.Serve("/a?x=1", 200, "new bytes");
    const cv::net::DownloadResult r = cv::net::DownloadFile(server.Url("/a?x=1"), Target());
    EXPECT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(cv::testing::ReadBytes(Target()), "new bytes");
    // One entry means that the partial file is gone and that the query in the address did not end
    // up in the file name.
    EXPECT_EQ(Entries(), QStringList {QStringLiteral("answer.knvl")});
}

// Every case runs against the same old target, so a failure that touched it would also show in the
// cases after it.
TEST_F(Download, FailuresLeaveTheTargetAsItWasAndNoPartialFile)
{
    cv::testing::WriteBytes(Target(), "old");
    server.Serve("/big", 200, QByteArray(2000, 'x'));
    server.Serve("/broken", 500, "oops");
    server.Redirect("/toplain", server.Url("/big").toUtf8());
    cv::net::DownloadOptions small;
    // Half of the 2000 bytes served under /big, so the cap is passed during the transfer.
    small.maxBytes = 1000;
    struct Case {
        QString url;
        cv::net::DownloadOptions options;
    };
    const Case cases[] = {
        {server.Url("/big"), small}, // over the cap
        {server.Url("/broken"), {}}, // a server error
        {server.Url("/missing"), {}}, // 404
        {server.Url("/toplain"), {}}, // a redirect to plain http is refused
        {QStringLiteral("http://example.org/a"), {}}, // plain http elsewhere
        {QStringLiteral("ftp://127.0.0.1/a"), {}},
        {QStringLiteral("file:///etc/passwd"), {}},
        {QString(), {}},
    };
    for (const Case& c : cases) {
        const cv::net::DownloadResult r = cv::net::DownloadFile(c.url, Target(), c.options);
        EXPECT_FALSE(r.ok) << c.url.toStdString();
        // A failure has to carry a reason, also for addresses that are refused and for the empty
        // one.
        EXPECT_FALSE(r.error.isEmpty()) << c.url.toStdString();
        EXPECT_EQ(cv::testing::ReadBytes(Target()), "old") << c.url.toStdString();
        EXPECT_EQ(Entries(), QStringList {QStringLiteral("answer.knvl")}) << c.url.toStdString();
    }
}

// Each case goes through both ways of downloading, which must agree on the TransferEnd.
TEST_F(Download, AnAnswerThatEndsBadlySaysHowBothIntoAFileAndInASession)
{
    using cv::net::TransferEnd;
    const QByteArray body(200000, 'b');
    server.Serve("/whole", 200, body);
    server.ServeCut("/cut", 200, body, 70000);
    server.ServeStalled("/stalled", 200, body, 70000);
    server.Serve("/missing-file", 404, "no");
    cv::net::DownloadOptions options;
    options.stallSeconds = 1;
    // libcurl takes 0 as no time limit. EndOf reports a timeout as Stalled too, so without this
    // the stalled case could pass without the stall watch.
    options.timeoutSeconds = 0;
    cv::net::DownloadOptions capped = options;
    // 199999 for a body of 200000: a single byte too many must already count as TooLarge.
    capped.maxBytes = body.size() - 1;
    const struct {
        const char* path;
        const cv::net::DownloadOptions& options;
        TransferEnd end;
    } cases[] = {
        {"/whole", options, TransferEnd::Whole},
        {"/whole", capped, TransferEnd::TooLarge},
        {"/cut", options, TransferEnd::Cut},
        {"/stalled", options, TransferEnd::Stalled},
        {"/missing-file", options, TransferEnd::Failed},
    };
    // One session takes all the cases in turn, so every request after the capped one also follows
    // a failed one.
    cv::net::HttpSession session;
    for (const auto& c : cases) {
        const cv::net::DownloadResult file = cv::net::DownloadFile(server.Url(c.path), Target(), c.options);
        EXPECT_EQ(file.ok, c.end == TransferEnd::Whole) << c.path;
        EXPECT_EQ(file.end, c.end) << c.path << " " << file.error.toStdString();
        qint64 received = 0;
        const cv::net::DownloadResult streamed = session.Get(
            server.Url(c.path),
            [&](const char*, qint64 n) {
                received += n;
                return true;
            },
            c.options);
        EXPECT_EQ(streamed.end, c.end) << c.path << " " << streamed.error.toStdString();
        if (c.end == TransferEnd::Whole)
            EXPECT_EQ(received, body.size());
    }
    // A session's stall time is its request's own.
    server.ServePaced("/slow", 200, QByteArray(2000, 's'), 1000, 1500);
    // The requests before this one ran with a stall time of one second; this one brings its own
    // options, which must take its place.
    const auto take = [](const char*, qint64) { return true; };
    EXPECT_EQ(session.Get(server.Url("/slow"), take, cv::net::DownloadOptions {}).end, TransferEnd::Whole);
}

TEST_F(Download, ProgressIsReportedAndCanCancel)
{
    server.Serve("/f", 200, QByteArray(300000, 'y'));
    qint64 last = 0;
    cv::net::DownloadOptions watch;
    watch.progress = [&](qint64 n) {
        last = n;
        return true;
    };
    EXPECT_TRUE(cv::net::DownloadFile(server.Url("/f"), Target(), watch).ok);
    // The last report must be the full size, so a caller's progress display can reach its end.
    EXPECT_EQ(last, 300000);
    cv::net::DownloadOptions cancel;
    // Refuses at the first report, which makes the progress callback abort the transfer.
    cancel.progress = [](qint64) { return false; };
    const cv::net::DownloadResult r = cv::net::DownloadFile(server.Url("/f"), dir + QStringLiteral("/other"), cancel);
    EXPECT_FALSE(r.ok);
    // This target did not exist before, so a canceled download must not create it.
    EXPECT_FALSE(QFile::exists(dir + QStringLiteral("/other")));
}

TEST(DownloadAddress, HttpsOrLoopbackHttpOnly)
{
    for (const char* yes : {"https://example.org/x", "HTTPS://example.org/", "http://127.0.0.1:8080/x",
             "http://localhost/x", "http://[::1]/x"})
        EXPECT_TRUE(cv::net::IsAllowedAddress(QLatin1String(yes))) << yes;
    for (const char* no : {"http://example.org/x", "http://127.0.0.2/x", "ftp://example.org/x", "file:///x", "",
             "https://", "javascript:alert(1)"})
        EXPECT_FALSE(cv::net::IsAllowedAddress(QLatin1String(no))) << no;
}
