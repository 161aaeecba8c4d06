#include "UpdateCheck.h"
#include "UpdateList.h"
#include "UpdateQuery.h"
#include "WhatsNew.h"

#include "LoopbackHttpServer.h"
#include "SettingsStore.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <memory>

namespace {

using cv::testing::ReadBytes;
using cv::testing::WriteBytes;

QString FileObject(const QString& fields)
{
    return QStringLiteral("!~{File\r\n") + fields + QStringLiteral("File}~!\r\n");
}

QString Field(const char* name, const QString& value)
{
    return QStringLiteral("\t") + QLatin1String(name) + QStringLiteral(" &{") + value + QStringLiteral("}&\r\n");
}

QString File(const QString& name, const QString& size, const QString& category, const QString& folder = QString(),
    const QString& extra = QString())
{
    return FileObject(Field("folder", folder) + Field("name", name) + Field("size", size)
        + Field("category", category) + Field("url", QStringLiteral("https://example.org/") + name) + extra);
}

QString Feature(const QString& when, const QString& description)
{
    return QStringLiteral("!~{Feature\r\n") + Field("whenReleased", when) + Field("description", description)
        + QStringLiteral("Feature}~!\r\n");
}

class Answer : public ::testing::Test {
protected:
    void SetUp() override
    {
        cv::SetSettingsStore(std::make_shared<cv::MemorySettingsStore>());
        const QString root = cv::testing::MakeTempDir(QStringLiteral("fresh"));
        context.folders = {root + QStringLiteral("/program/"), root + QStringLiteral("/local/"),
            root + QStringLiteral("/data/")};
        for (const QString& f : {context.folders.program, context.folders.local, context.folders.appData})
            QDir().mkpath(f);
        context.openAddress = [this](const QString& url) { opened << url; };
    }
    void TearDown() override { cv::SetSettingsStore(nullptr); }
    freshen::UpdateAnswer Run(const QString& text) { return freshen::ProcessUpdateInfo(text, context); }
    QStringList Offered(const freshen::UpdateAnswer& a)
    {
        QStringList names;
        for (const freshen::UpdateItem& i : a.items)
            if (!i.name.isEmpty())
                names << i.folder + i.name;
        return names;
    }
    freshen::AnswerContext context;
    QStringList opened;
};

} // namespace

TEST_F(Answer, TheNeededTestAndItsExceptions)
{
    const QString p = context.folders.program;
    const QString u = context.folders.appData + QStringLiteral("Updates/");
    WriteBytes(p + "same.bin", "12345");
    WriteBytes(p + "forced.bin", "12345");
    WriteBytes(p + "lower.bin", "12345");
    WriteBytes(p + "waiting.bin", "1");
    WriteBytes(u + "waiting.bin", "12345");
    WriteBytes(u + "forcedwaits.bin", "12345");
    WriteBytes(p + "forcedwaits.bin", "12345");
    const QString text = File("same.bin", "5", "A") + File("forced.bin", "5", "A", {}, Field("force", "True"))
        + File("lower.bin", "5", "A", {}, Field("force", "true")) + File("waiting.bin", "5", "A")
        + File("forcedwaits.bin", "5", "A", {}, Field("force", "True")) + File("zero.bin", "0", "A")
        + File("empty.bin", "", "A", {}, Field("force", "True")) + File("words.bin", "abc", "A")
        + File("new.bin", "7", "A") + File("sub.dat", "3", "A", QStringLiteral("Data\\Sub\\"));
    const freshen::UpdateAnswer a = Run(text);
    EXPECT_EQ(a.outcome, freshen::AnswerOutcome::Offering);
    EXPECT_EQ(Offered(a), (QStringList {"forced.bin", "new.bin", "Data/Sub/sub.dat"}));
    EXPECT_EQ(a.items.size(), 10);
    EXPECT_TRUE(QDir(u + "Data/Sub").exists());
    ASSERT_EQ(a.entries.size(), 1);
    EXPECT_EQ(a.entries[0].bytes, 15);
}

TEST_F(Answer, ProgramFilesAreOfferedAgainWhileTheAnswerHasFeatures)
{
    const QString u = context.folders.appData + QStringLiteral("Updates/");
    WriteBytes(u + "Tool.Exe", "123");
    WriteBytes(u + "Data/Tool.exe", "123");
    const QString files = File("Tool.Exe", "3", "P") + File("Tool.exe", "3", "P", QStringLiteral("Data/"));
    EXPECT_EQ(Run(files).outcome, freshen::AnswerOutcome::UpToDate);
    const freshen::UpdateAnswer a = Run(Feature("May", "Faster") + files);
    EXPECT_EQ(Offered(a), QStringList {"Tool.Exe"});
    EXPECT_TRUE(a.hasFeatures);
}

TEST_F(Answer, PathsThatLeaveTheirBaseAreNotOffered)
{
    QString text;
    for (const char* folder : {"../x", "..\\x", "/etc/", "C:\\x\\", "a/../../b/", "a\tb/", "./"})
        text += File("ok.bin", "5", "A", QLatin1String(folder));
    for (const char* name : {"a/b", "a\\b", "..", "C:x", "bad\nname", ""})
        text += File(QLatin1String(name), "5", "A");
    text += File("big.bin", QString::number(freshen::MaxItemBytes + 1), "A");
    text += File("neg.bin", "-5", "A");
    const freshen::UpdateAnswer a = Run(text);
    EXPECT_EQ(a.outcome, freshen::AnswerOutcome::UpToDate);
    EXPECT_TRUE(Offered(a).isEmpty());
    EXPECT_EQ(QDir(context.folders.appData).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList {});
}

TEST_F(Answer, CategoriesSizesAndTotals)
{
    const freshen::UpdateAnswer a = Run(File("a", "262144", "Program") + File("b", "10485760", "Pictures")
        + File("c", "262144", "Program") + File("d", "1", "program"));
    ASSERT_EQ(a.entries.size(), 3);
    EXPECT_EQ(a.entries[0].Text(), "Program   (0.6 MB)");
    EXPECT_EQ(a.entries[1].Text(), "Pictures   (10.1 MB)");
    EXPECT_EQ(a.entries[2].category, "program");
    QList<freshen::UpdateEntry> one {a.entries[1]};
    EXPECT_EQ(freshen::TotalSizeText(freshen::TickedBytes(one)), "10.6 MB");
    one[0].ticked = false;
    EXPECT_EQ(freshen::TotalSizeText(freshen::TickedBytes(one)), "0.0 MB");
}

TEST_F(Answer, AnnouncementsOpenOncePerNumberAndOnlyWebAddresses)
{
    const auto announcement = [](const char* number, const char* url) -> QString {
        return QStringLiteral("!~{Announcement\r\n") + Field("number", QLatin1String(number))
            + Field("url", QLatin1String(url)) + QStringLiteral("Announcement}~!\r\n");
    };
    const QString text = announcement("7", "https://example.org/news") + announcement("7", "https://example.org/again")
        + announcement("8", "") + announcement("9", "file:///bin/sh") + announcement("10", "http://example.org/x");
    EXPECT_EQ(Run(text).outcome, freshen::AnswerOutcome::UpToDate);
    EXPECT_EQ(opened, (QStringList {"https://example.org/news", "http://example.org/x"}));
    EXPECT_EQ(cv::Settings().read("Corvanta", "Update", "7announcement"), QString("1"));
    EXPECT_FALSE(cv::Settings().read("Corvanta", "Update", "8announcement"));
    EXPECT_FALSE(cv::Settings().read("Corvanta", "Update", "9announcement"));
    Run(text);
    EXPECT_EQ(opened.size(), 2);
}

TEST_F(Answer, EmptyOrUnreadableAnswersHaveNoObjects)
{
    for (const char* text : {"", "garbage", "\tfield &{x}&\r\n"})
        EXPECT_EQ(Run(QLatin1String(text)).outcome, freshen::AnswerOutcome::NoObjects) << text;
    // Features alone offer nothing, and the link stays hidden.
    const freshen::UpdateAnswer a = Run(Feature("A", "x"));
    EXPECT_EQ(a.outcome, freshen::AnswerOutcome::UpToDate);
    EXPECT_FALSE(a.hasFeatures);
    EXPECT_FALSE(a.whatsNewText.isEmpty());
}

TEST(WhatsNew, GroupsByReleaseText)
{
    struct Case {
        QStringList releases;
        QString text;
    };
    const Case cases[] = {
        {{"A", "A", "B"}, "Released A\r\n  - 0\r\n  - 1\r\n\r\nReleased B\r\n  - 2\r\n"},
        {{"A", "B", "A"}, "Released A\r\n  - 0\r\n\r\nReleased B\r\n  - 1\r\n\r\nReleased A\r\n  - 2\r\n"},
        {{"", "A"}, "  - 0\r\n\r\nReleased A\r\n  - 1\r\n"},
    };
    for (const Case& c : cases) {
        freshen::WhatsNewBuilder b;
        for (int i = 0; i < c.releases.size(); ++i)
            b.Add(c.releases[i], QString::number(i));
        EXPECT_EQ(b.Text(), c.text);
        EXPECT_TRUE(b.HasFeatures());
    }
    EXPECT_FALSE(freshen::WhatsNewBuilder().HasFeatures());
}

TEST(Email, TheAddressTest)
{
    for (const char* ok : {"a@b.c", "a.b@c", "  me@example.org  "})
        EXPECT_TRUE(freshen::IsValidEmail(QLatin1String(ok))) << ok;
    for (const char* bad : {"a@bc", "a.bc", "a b@c.d", "a&b@c.d", "a/b@c.d", "a\\b@c.d", ""})
        EXPECT_FALSE(freshen::IsValidEmail(QLatin1String(bad))) << bad;
    QString trimmed;
    freshen::IsValidEmail(QStringLiteral("  me@example.org "), &trimmed);
    EXPECT_EQ(trimmed, "me@example.org");
}

TEST(StartUp, CommandLineAndInstalledVersion)
{
    EXPECT_EQ(freshen::ModeOf("silent"), freshen::RunMode::Silent);
    for (const char* manual : {" silent", "silent ", "SILENT", "", "larkride"})
        EXPECT_EQ(freshen::ModeOf(QLatin1String(manual)), freshen::RunMode::Manual) << manual;
    EXPECT_EQ(freshen::ModeOf("LarkRide"), freshen::RunMode::Developer);

    const QString dir = cv::testing::MakeTempDir(QStringLiteral("ver"));
    const QString record = dir + "/currentpgm.knvl";
    const freshen::InstalledVersion none = freshen::ReadInstalledVersion(record);
    EXPECT_EQ(none.version1, 1);
    EXPECT_EQ(none.program, "Kinvale");
    WriteBytes(record, "version1 &{2.5}&\r\nversion2 &{ 3.5 }&\r\nversion3 &{7}&\r\nprogram &{P}&\r\n");
    const freshen::InstalledVersion v = freshen::ReadInstalledVersion(record);
    EXPECT_EQ(v.version1, 2);
    EXPECT_EQ(v.version2, 4);
    EXPECT_EQ(v.version3, 7);
    EXPECT_EQ(v.program, "P");
    EXPECT_EQ(v.type, "Regular");
    WriteBytes(record, "version1 &{3}&\r\nversion2 &{abc}&\r\nversion3 &{7}&\r\nprogram &{P}&\r\ntype &{T}&\r\n");
    const freshen::InstalledVersion bad = freshen::ReadInstalledVersion(record);
    EXPECT_EQ(bad.version1, 3);
    EXPECT_EQ(bad.version2, 1);
    EXPECT_EQ(bad.version3, 1);
    EXPECT_EQ(bad.program, "Kinvale");
    EXPECT_EQ(bad.type, "Regular");
    qint16 n = 0;
    EXPECT_FALSE(freshen::ToInt16("32768", &n));
    EXPECT_TRUE(freshen::ToInt16("-32768", &n));
}

TEST(SystemFields, FromKernelReleaseAndOsRelease)
{
    EXPECT_EQ(freshen::SystemVersionFields("6.1.0-18-amd64", "ID=debian\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n"),
        "&osMajorVersion=6&osMinorVersion=1&osBuildNumber=0&osPlatformID=10&osCSDVersion=DebianGNU%2FLinux12%28bookworm%29");
    EXPECT_EQ(freshen::SystemVersionFields("", ""),
        "&osMajorVersion=0&osMinorVersion=0&osBuildNumber=0&osPlatformID=10&osCSDVersion=");
    EXPECT_TRUE(freshen::GetOSVersionParams().startsWith("&osMajorVersion="));
}

TEST(Query, ByteExactAgainstALoopbackServer)
{
    LoopbackHttpServer server;
    const QString base = server.Url("/software/Updates/");
    freshen::InstalledVersion v;
    v.version2 = -3;
    v.type = QStringLiteral("Reg ular&x=1");
    const QString fields = freshen::SystemVersionFields("6.1.0", "PRETTY_NAME=\"Debian 12\"");
    const QString query = freshen::BuildUpdateQuery(base, v, QStringLiteral("me+you@example.org"), true, fields);
    const QByteArray target = "/software/Updates/UpdateFile.php?type=Reg%20ular%26x%3D1&curver1=1&curver2=-3"
                              "&curver3=1&pgm=Kinvale&email=me%2Byou%40example.org&justEnteredEmail=1"
                              "&osMajorVersion=6&osMinorVersion=1&osBuildNumber=0&osPlatformID=10"
                              "&osCSDVersion=Debian12";
    EXPECT_EQ(query, server.Url(target));

    const QString root = cv::testing::MakeTempDir(QStringLiteral("query"));
    freshen::UpdateFolders folders {root + "/p/", root + "/l/", root + "/d/"};
    QDir().mkpath(folders.appData);
    WriteBytes(folders.appData + "UpdateFile.knvl", "old answer");
    server.Serve(target, 200, File("x", "5", "A").toUtf8());
    const freshen::QueryResult r = freshen::RunUpdateQuery(query, folders);
    EXPECT_TRUE(r.answered) << r.error.toStdString();
    EXPECT_EQ(server.Targets(), QByteArrayList {target});
    EXPECT_EQ(r.answerText, File("x", "5", "A"));
    EXPECT_TRUE(QDir(folders.appData + "Updates").exists());

    // No answer: the old answer is gone and nothing stands in its place.
    server.Serve(target, 200, QByteArray(freshen::MaxAnswerBytes + 1, 'x'));
    EXPECT_FALSE(freshen::RunUpdateQuery(query, folders).answered);
    EXPECT_FALSE(QFile::exists(folders.appData + "UpdateFile.knvl"));
    EXPECT_FALSE(freshen::RunUpdateQuery(QStringLiteral("UpdateFile.php?type=x"), folders).answered);
}

TEST(Settings, BaseAddressAndTheEmailQuestion)
{
    cv::SetSettingsStore(std::make_shared<cv::MemorySettingsStore>());
    const QString dir = cv::testing::MakeTempDir(QStringLiteral("ini"));
    EXPECT_EQ(freshen::UpdateBaseAddress(dir + "/install.ini"), QString());
    WriteBytes(dir + "/install.ini", "[Update]\nUpdateBase=https://example.org/software/Updates\n");
    EXPECT_EQ(freshen::UpdateBaseAddress(dir + "/install.ini"), "https://example.org/software/Updates/");
    cv::Settings().write("Corvanta", "Update", "UpdateBase", "https://mine.example/u/");
    EXPECT_EQ(freshen::UpdateBaseAddress(dir + "/install.ini"), "https://mine.example/u/");

    freshen::InstalledVersion v;
    EXPECT_TRUE(freshen::ShouldAskForEmail(v));
    v.unique = "1";
    EXPECT_FALSE(freshen::ShouldAskForEmail(v));
    v.unique = "0";
    cv::Settings().write("Corvanta", "Update", "emailDontAsk", "True");
    EXPECT_TRUE(freshen::ShouldAskForEmail(v));
    cv::Settings().write("Corvanta", "Update", "emailDontAsk", "true");
    EXPECT_FALSE(freshen::ShouldAskForEmail(v));
    cv::SetSettingsStore(nullptr);
}
