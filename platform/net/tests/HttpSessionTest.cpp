/*
 * Sends many requests through one HttpSession and checks what reaches the receiver. The first test
 * mixes successes and failures on a single session, so that anything a failed request leaves
 * behind would spoil a later one. The second stops transfers from the receiver and from the
 * progress callback, then shows that the session still works. Bodies are compared byte by byte
 * against a generated pattern.
 */
#include "HttpSession.h"
#include "LoopbackHttpServer.h"

#include <gtest/gtest.h>

namespace {

struct Collected {
    QByteArray bytes;
    int pieces = 0;
    // The returned function holds a pointer to this object, so the object must stay in place and
    // outlive the request.
    cv::net::HttpSession::Receiver Receiver()
    {
        return [this](const char* data, qint64 size) {
            bytes.append(data, size);
            ++pieces;
            return true;
        };
    }
};

// The values run 0, 7, 14 up to 252 and go on with 6, repeating only after 253 bytes. As that does
// not line up with buffers sized in powers of two, a lost or swapped block changes the content.
QByteArray Pattern(qsizetype size)
{
    QByteArray b(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        b[i] = char(i * 7 % 253);
    return b;
}

} // namespace

TEST(HttpSession, OneSessionServesRequestsOneAfterAnotherAndSurvivesFailures)
{
    LoopbackHttpServer server;
    // 3145739 bytes: eleven more than three whole mebibytes, so the body does not end on a round
    // boundary.
    const QByteArray big = Pattern(3 * 1048576 + 11);
    server.Serve("/chunk?n=1", 200, big);
    server.Serve("/chunk?n=2", 200, "second");
    server.Serve("/empty", 200, QByteArray());
    server.Serve("/broken", 500, "oops");
    server.Redirect("/toplain", server.Url("/chunk?n=2").toUtf8());
    cv::net::HttpSession session;
    cv::net::DownloadOptions capped;
    capped.maxBytes = 1000;
    struct Case {
        const char* what;
        QString url;
        cv::net::DownloadOptions options;
        bool ok;
        QByteArray body; // what the receiver got, when ok
    };
    const Case cases[] = {
        {"a large body", server.Url("/chunk?n=1"), {}, true, big},
        {"over the cap", server.Url("/chunk?n=1"), capped, false, {}},
        {"a small one after a failure", server.Url("/chunk?n=2"), {}, true, "second"},
        {"an empty body", server.Url("/empty"), {}, true, {}},
        {"a server error", server.Url("/broken"), {}, false, {}},
        {"404", server.Url("/missing"), {}, false, {}},
        {"a redirect to plain http", server.Url("/toplain"), {}, false, {}},
        {"plain http elsewhere", QStringLiteral("http://example.org/a"), {}, false, {}},
        {"ftp", QStringLiteral("ftp://127.0.0.1/a"), {}, false, {}},
        {"a file", QStringLiteral("file:///etc/passwd"), {}, false, {}},
        {"the large body again", server.Url("/chunk?n=1"), {}, true, big},
    };
    for (const Case& c : cases) {
        Collected got;
        const cv::net::DownloadResult r = session.Get(c.url, got.Receiver(), c.options);
        EXPECT_EQ(r.ok, c.ok) << c.what << ": " << r.error.toStdString();
        // The error text is empty exactly when the request succeeded.
        EXPECT_EQ(r.error.isEmpty(), c.ok) << c.what;
        if (c.ok) {
            EXPECT_EQ(r.status, 200) << c.what;
            // Compared through a bool, so that a mismatch prints the size and not megabytes of
            // data.
            EXPECT_TRUE(got.bytes == c.body) << c.what << ": " << got.bytes.size() << " bytes";
        }
        // Checked for failed requests as well: what was received before the end must also stay
        // within the cap.
        EXPECT_LE(got.bytes.size(), c.options.maxBytes) << c.what << ": never more than the cap";
    }
    // The one request counted is the direct one from the table; following the redirect would have
    // made it two.
    EXPECT_EQ(server.Targets().count("/chunk?n=2"), 1) << "the redirect to plain http was not followed";
}

TEST(HttpSession, TheReceiverOrTheProgressCanStopATransfer)
{
    LoopbackHttpServer server;
    const QByteArray body = Pattern(2 * 1048576);
    server.ServePaced("/slow", 200, body, 65536, 1);
    cv::net::HttpSession session;

    qint64 taken = 0;
    const cv::net::DownloadResult full = session.Get(server.Url("/slow"), [&](const char*, qint64 size) {
        taken += size;
        // Asks for an end once 100000 bytes have come, far short of the 2097152 served.
        return taken < 100000;
    });
    EXPECT_FALSE(full.ok);
    EXPECT_EQ(full.error, QStringLiteral("The download could not be written."));
    EXPECT_LT(taken, body.size());

    // Paced over more than a second, so curl's progress (called at least
    // once a second) comes before the body is all there however fast the
    // build reads.
    server.ServePaced("/slower", 200, body, 65536, 50);
    cv::net::DownloadOptions cancel;
    qint64 seen = 0;
    cancel.progress = [&](qint64 bytes) {
        seen = bytes;
        // Lets the transfer go on until a first byte is reported, then cancels, so the cancel
        // falls in the middle of the body.
        return bytes == 0;
    };
    Collected got;
    const cv::net::DownloadResult canceled = session.Get(server.Url("/slower"), got.Receiver(), cancel);
    EXPECT_FALSE(canceled.ok);
    EXPECT_EQ(canceled.error, QStringLiteral("The download was canceled."));
    EXPECT_LT(got.bytes.size(), body.size());
    // Proves that the callback ended the transfer after data had come, not before.
    EXPECT_GT(seen, 0);

    // Neither left the session unusable, nor does progress linger.
    Collected again;
    // No progress is passed here: had the canceling callback stayed on the handle, this request
    // would fail as well.
    EXPECT_TRUE(session.Get(server.Url("/slow"), again.Receiver()).ok);
    EXPECT_TRUE(again.bytes == body);
    EXPECT_GT(again.pieces, 1) << "a body is handed over as it arrives";
}
