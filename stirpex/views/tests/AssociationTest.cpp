/*
 * Tests registration as the GEDCOM viewer, the quoting of the program path, the rules for links
 * and the prompt fake. The Association tests work on real files below the configuration and data
 * folders and compare their bytes, so their fixture clears those files before each test. The link
 * and prompt tests put a fake in place for their own duration, so no browser or dialog opens.
 */
#include "GedcomAssociation.h"
#include "FakeLinkOpener.h"
#include "MakerAddresses.h"
#include "FakeViewerPrompt.h"

#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

QString ConfigHome()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}
QString DataHome()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

class Association : public ::testing::Test {
protected:
    // Both folders outlive a single test, so a registration left by an earlier one would otherwise
    // make the first checks fail.
    void SetUp() override
    {
        QFile::remove(ConfigHome() + QStringLiteral("/mimeapps.list"));
        QDir(DataHome() + QStringLiteral("/applications")).removeRecursively();
    }
};

} // namespace

TEST_F(Association, RegisteringWritesOnlyTheUsersOwnFiles)
{
    // Ends the test before it writes anything if the configuration folder is not inside the test
    // home.
    ASSERT_TRUE(ConfigHome().startsWith(cv::testing::TestHome()));
    // The user's own defaults stay as they were.
    cv::testing::WriteBytes(ConfigHome() + QStringLiteral("/mimeapps.list"),
        "[Default Applications]\ntext/plain=vim.desktop\n# a comment\n");
    EXPECT_FALSE(sx::IsDefaultGedcomViewer());
    QString error;
    ASSERT_TRUE(sx::RegisterGedcomViewer(QStringLiteral("/opt/Stirpex Lite/StirpexLite"), &error))
        << error.toStdString();
    EXPECT_TRUE(sx::IsDefaultGedcomViewer());

    const QByteArray list = cv::testing::ReadBytes(ConfigHome() + QStringLiteral("/mimeapps.list"));
    EXPECT_TRUE(list.contains("text/plain=vim.desktop\n"));
    // Comments and foreign entries have to survive, so the list must be edited in place and not
    // written anew.
    EXPECT_TRUE(list.contains("# a comment\n"));
    EXPECT_TRUE(list.contains(QByteArray(sx::GedcomMimeType().toUtf8() + "=stirpexlite.desktop;")));
    const QByteArray desktop = cv::testing::ReadBytes(DataHome() + QStringLiteral("/applications/stirpexlite.desktop"));
    // The program path holds a blank, so it has to be quoted, while %f stays outside the quotes.
    EXPECT_TRUE(desktop.contains("Exec=\"/opt/Stirpex Lite/StirpexLite\" %f\n"));
    EXPECT_TRUE(desktop.contains(QByteArray("MimeType=" + sx::GedcomMimeType().toUtf8() + ";\n")));

    // A second registration changes nothing.
    ASSERT_TRUE(sx::RegisterGedcomViewer(QStringLiteral("/opt/Stirpex Lite/StirpexLite")));
    // Comparing the whole file also catches a duplicate entry or changed line order.
    EXPECT_EQ(cv::testing::ReadBytes(ConfigHome() + QStringLiteral("/mimeapps.list")), list);
}

TEST_F(Association, NothingIsWrittenWithoutAProgramPathOrOverAnUnreadableList)
{
    EXPECT_FALSE(sx::RegisterGedcomViewer(QString()));
    EXPECT_FALSE(QFile::exists(ConfigHome() + QStringLiteral("/mimeapps.list")));
    EXPECT_FALSE(QFile::exists(DataHome() + QStringLiteral("/applications/stirpexlite.desktop")));

    const QString path = ConfigHome() + QStringLiteral("/mimeapps.list");
    cv::testing::WriteBytes(path, "[Default Applications]\ntext/plain=vim.desktop\n");
    // Write-only permission makes reading fail while writing would still succeed, so a
    // registration that took the unreadable list for an empty one would overwrite it.
    QFile::setPermissions(path, QFileDevice::WriteOwner);
    // A user such as root can read the file whatever its permissions, and the case can't be set up
    // then.
    if (QFile(path).open(QIODevice::ReadOnly))
        GTEST_SKIP() << "running as a user who reads every file";
    EXPECT_FALSE(sx::RegisterGedcomViewer(QStringLiteral("/usr/bin/StirpexLite")));
    // Read permission has to return before the bytes can be compared.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(cv::testing::ReadBytes(path), QByteArray("[Default Applications]\ntext/plain=vim.desktop\n"));
}

TEST(DesktopExec, QuotesAndEscapesThePath)
{
    EXPECT_EQ(
        sx::DesktopExecLine(QStringLiteral("/usr/bin/StirpexLite")), QStringLiteral("\"/usr/bin/StirpexLite\" %f"));
    // Two layers of escaping apply, one for the quoted argument and one for the string value. A
    // quote becomes \" and then \\", a single backslash ends up as four, and a percent sign is
    // doubled so that it isn't taken for a field code.
    EXPECT_EQ(sx::DesktopExecLine(QStringLiteral("/a \"b\"/$c`d`/100%/x\\y")),
        QStringLiteral("\"/a \\\\\"b\\\\\"/\\\\$c\\\\`d\\\\`/100%%/x\\\\\\\\y\" %f"));
    // A line break can't stand in the one-line entry, so the whole path is refused with an empty
    // result.
    EXPECT_EQ(sx::DesktopExecLine(QStringLiteral("/a\nb")), QString());
}

TEST(Links, OnlyWebAndOwnMailAddressesOpen)
{
    sx::FakeLinkOpener opener;
    EXPECT_TRUE(sx::OpenWebLink(QStringLiteral("https://example.org/stirpex")));
    EXPECT_TRUE(sx::OpenWebLink(QStringLiteral("http://example.org")));
    // Covers other schemes, a missing scheme, a missing host and empty text. The mailto address is
    // refused here because OpenWebLink takes only web links.
    for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "ftp://example.org/x", "example.org",
             "https://", "mailto:a@b.c", ""})
        EXPECT_FALSE(sx::OpenWebLink(QLatin1String(bad))) << bad;
    EXPECT_TRUE(sx::OpenMailLink(QStringLiteral("mailto:list@example.org?subject=subscribe")));
    EXPECT_FALSE(sx::OpenMailLink(QStringLiteral("https://example.org")));
    // Two web links and one mail link; the refused ones must not reach the hook at all.
    EXPECT_EQ(opener.Opened().size(), 3);
}

TEST(Links, MailLinksEncodeSubjectAndBody)
{
    EXPECT_EQ(sx::MailLink(QString(), QStringLiteral("x")), QString());
    EXPECT_EQ(sx::MailLink(QStringLiteral("help@example.org"), QStringLiteral("Service"),
                  QStringLiteral("Stirpex Lite (1.09.311)")),
        QStringLiteral("mailto:help@example.org?subject=Service&body=Stirpex%20Lite%20%281.09.311%29"));
    // An unencoded "&" would end the body and start another parameter, so both "&" and "=" must be
    // encoded.
    EXPECT_EQ(sx::MailLinkToAnyone(QStringLiteral("Stirpex Lite"), QStringLiteral("a&b=c")),
        QStringLiteral("mailto:?subject=Stirpex%20Lite&body=a%26b%3Dc"));
    // A link without a recipient still has to count as a mail address.
    EXPECT_TRUE(sx::IsMailAddress(sx::MailLinkToAnyone(QStringLiteral("s"), QStringLiteral("b"))));
}

TEST(Prompt, FakeRecordsAndAnswersFromItsScript)
{
    sx::FakePrompt prompt;
    // One scripted answer for two questions: the first gets No, and the second finds the script
    // empty.
    prompt.Script({sx::PromptAnswer::No});
    sx::PromptRequest r;
    r.text = QStringLiteral("Question?");
    r.buttons = sx::PromptButtons::YesNo;
    r.defaultAnswer = sx::PromptAnswer::Yes;
    EXPECT_EQ(sx::Ask(r), sx::PromptAnswer::No);
    EXPECT_EQ(sx::Ask(r), sx::PromptAnswer::Yes); // script used up: the default
    sx::ShowMessage(QStringLiteral("Note"));
    EXPECT_EQ(prompt.Texts(),
        (QStringList {QStringLiteral("Question?"), QStringLiteral("Question?"), QStringLiteral("Note")}));
    // ShowMessage goes through the same handler, and its request carries this title although the
    // call gave only a text.
    EXPECT_EQ(prompt.Requests().last().title, QStringLiteral("Stirpex Lite"));
}
