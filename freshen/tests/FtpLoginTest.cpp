/*
 * Checks how the FTP account is put together from settings and an installation file, how the login
 * at the start of a check behaves against a loopback server, and how a download address becomes a
 * path on the FTP server. The fixture gives each test its own in-memory settings and temporary
 * folder, so nothing written by one test reaches the next.
 */
#include "FtpLogin.h"
#include "FtpSession.h"
#include "LoopbackFtpServer.h"
#include "SettingsStore.h"

#include "TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

class FtpLogin : public ::testing::Test {
protected:
    void SetUp() override
    {
        cv::SetSettingsStore(std::make_shared<cv::MemorySettingsStore>());
        dir = cv::testing::MakeTempDir(QStringLiteral("ftplogin"));
    }
    void TearDown() override { cv::SetSettingsStore(nullptr); }
    QString dir;
};

} // namespace

TEST_F(FtpLogin, TheAccountComesFromSettingsThenTheInstallationAndThePasswordOnlyFromTheProtectedStore)
{
    const QString ini = dir + "/install.ini";
    EXPECT_FALSE(freshen::ReadFtpAccount(ini).IsSet());
    cv::testing::WriteBytes(ini, "[Update]\nFTPHost=ftp.example.org:2121\nConnectWord=word\nFTP%20Password=plain\n");
    freshen::FtpAccount a = freshen::ReadFtpAccount(ini);
    EXPECT_EQ(a.host, "ftp.example.org:2121");
    EXPECT_EQ(a.UserName(), "word@ftp.example.org");
    EXPECT_EQ(a.password, QString()); // never from a plain file

    // Settings win over the installation file value by value: the word replaces the part before
    // the @, and the domain replaces the host after it.
    cv::Settings().write("Corvanta", "Update", "ConnectWord", "mine");
    cv::Settings().write("Corvanta", "Update", "FTPDomain", "example.net");
    cv::Settings().writeSecret("Corvanta", "Update", "FTP Password", "s3cret");
    a = freshen::ReadFtpAccount(ini);
    EXPECT_EQ(a.UserName(), "mine@example.net");
    EXPECT_EQ(a.password, "s3cret");
}

TEST_F(FtpLogin, TheLoginAtTheStartOfACheck)
{
    LoopbackFtpServer server("word@127.0.0.1", "pw");
    cv::net::FtpSession ftp;
    freshen::FtpAccount account;
    EXPECT_FALSE(freshen::TryFTP(ftp, account)); // no host: not tried
    account = {server.Host(), "127.0.0.1", "word", "wrong"};
    EXPECT_FALSE(freshen::TryFTP(ftp, account));
    account.password = "pw";
    EXPECT_TRUE(freshen::TryFTP(ftp, account));
    EXPECT_TRUE(freshen::TryFTP(ftp, account)); // the held login is given up first
    // Two, not three: the refused password does not count as a login.
    EXPECT_EQ(server.Logins(), 2);
    // An account without a host still ends the login held from the call before.
    EXPECT_FALSE(freshen::TryFTP(ftp, {}));
    EXPECT_EQ(ftp.State(), 0);
}

TEST(FtpPath, WhatFollowsTheMarkerInAnyCase)
{
    EXPECT_EQ(freshen::FtpRemotePath("https://h/Kinvale/Updates/a.exe"), "/Updates/a.exe");
    // The first marker counts, whatever its case; a later one stays in the path.
    EXPECT_EQ(freshen::FtpRemotePath("https://h/x/KINVALE/b/Kinvale/c"), "/b/Kinvale/c");
    EXPECT_EQ(freshen::FtpRemotePath("https://h/Updates/a.exe"), QString());
}
