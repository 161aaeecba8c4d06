/*
 * Drives FtpSession against an FTP server on this machine and checks both sides: the files and
 * state the client ends up with, and the commands the server received. A session has to log in
 * before Get works, serves several transfers on that login, and refuses them again after LogOut.
 * The commands matter most in the failure tests, where they prove that something was never sent.
 */
#include "FtpSession.h"
#include "LoopbackFtpServer.h"

#include "TestEnvironment.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

class Ftp : public ::testing::Test {
protected:
    void SetUp() override { dir = cv::testing::MakeTempDir(QStringLiteral("ftp")); }
    cv::net::FtpSession::Login LoginTo(const LoopbackFtpServer& server, const QString& password = "pw1")
    {
        return {server.Host(), QStringLiteral("word@example.org"), password, 5};
    }
    QString dir;
};

// Compares only the start of each command, so the verb is found whatever arguments follow it.
bool Sent(const QByteArrayList& commands, const QByteArray& verb)
{
    for (const QByteArray& c : commands) {
        if (c.startsWith(verb))
            return true;
    }
    return false;
}

} // namespace

TEST_F(Ftp, OneLoginServesEveryTransferUntilLogout)
{
    LoopbackFtpServer server("word@example.org", "pw1");
    server.Serve("/Updates/a.exe", QByteArray(70000, 'a'));
    server.Serve("/Updates/sub/b.txt", "bee");
    cv::net::FtpSession ftp;
    // The state is 0 without a login and 2 once LogIn has succeeded; LogOut and a refused login
    // both end at 0.
    EXPECT_EQ(ftp.State(), 0);
    QString error;
    ASSERT_TRUE(ftp.LogIn(LoginTo(server), &error)) << error.toStdString();
    EXPECT_EQ(ftp.State(), 2);

    qint64 last = -1;
    const auto a = ftp.Get("/Updates/a.exe", dir + "/update.temp", [&](qint64 done) { last = done; });
    ASSERT_TRUE(a.ok) << a.error.toStdString();
    EXPECT_EQ(cv::testing::ReadBytes(dir + "/update.temp"), QByteArray(70000, 'a'));
    EXPECT_EQ(last, 70000);
    // The second file goes to the same local name: its three bytes must replace all 70000 of the
    // first.
    ASSERT_TRUE(ftp.Get("/Updates/sub/b.txt", dir + "/update.temp").ok);
    EXPECT_EQ(cv::testing::ReadBytes(dir + "/update.temp"), "bee");
    // Two transfers but one login: the session must keep its connection between them.
    EXPECT_EQ(server.Logins(), 1);

    ftp.LogOut();
    EXPECT_EQ(ftp.State(), 0);
    EXPECT_FALSE(ftp.Get("/Updates/sub/b.txt", dir + "/other").ok);
    server.Stop();
    EXPECT_TRUE(Sent(server.Commands(), "QUIT"));
}

TEST_F(Ftp, FailuresLeaveNoFileAndNoLogin)
{
    LoopbackFtpServer server("word@example.org", "pw1");
    server.Serve("/x", "x");
    cv::net::FtpSession ftp;
    QString error;
    EXPECT_FALSE(ftp.LogIn(LoginTo(server, "wrong"), &error));
    EXPECT_EQ(ftp.State(), 0);
    EXPECT_FALSE(error.isEmpty());

    // Only a bare host name is a server address.
    for (const QString& host : {QString(), QStringLiteral("a b"), QStringLiteral("ftp://h/"), QStringLiteral("u@h"),
                               QStringLiteral("h/x")}) {
        // Each of these would add a path, a user or a scheme to the address, or leave it without a
        // host.
        EXPECT_FALSE(ftp.LogIn({host, "u", "p", 5})) << host.toStdString();
    }

    // The same object logs in properly after the refused attempts, so those must not leave it
    // unusable.
    ASSERT_TRUE(ftp.LogIn(LoginTo(server)));
    cv::testing::WriteBytes(dir + "/keep", "old");
    EXPECT_FALSE(ftp.Get("/missing", dir + "/keep").ok);
    // A line break would end the command and start another.
    EXPECT_FALSE(ftp.Get("/x\r\nDELE /x", dir + "/keep").ok);
    EXPECT_FALSE(ftp.Get("relative", dir + "/keep").ok);
    EXPECT_EQ(cv::testing::ReadBytes(dir + "/keep"), "old");
    EXPECT_EQ(QDir(dir).entryList(QDir::Files), QStringList {"keep"});
    // Had the line break gone through, the server would have received DELE as a command of its
    // own.
    EXPECT_FALSE(Sent(server.Commands(), "DELE"));
}

TEST_F(Ftp, AServerElsewhereWithoutTlsNeverSeesTheLogin)
{
    // 127.0.0.2 is not taken for this machine: TLS is required there.
    LoopbackFtpServer server("word@example.org", "pw1", "127.0.0.2");
    cv::net::FtpSession ftp;
    QString error;
    EXPECT_FALSE(ftp.LogIn(LoginTo(server), &error));
    // The exact text tells the missing TLS apart from a server that could not be reached.
    EXPECT_EQ(error, QStringLiteral("The update server does not offer a protected (TLS) connection."));
    server.Stop();
    // AUTH shows that the client did connect and ask for TLS; without it, the two checks below
    // would also pass if nothing had been sent.
    EXPECT_TRUE(Sent(server.Commands(), "AUTH"));
    EXPECT_FALSE(Sent(server.Commands(), "USER"));
    EXPECT_FALSE(Sent(server.Commands(), "PASS"));
}
