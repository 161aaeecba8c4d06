/*
 * Tests how the player finds its project folder, loads the list of external reader programs and
 * offers a reader for an item. The first test is a plain table of paths and command lines. The
 * others write small reader lists into a temporary folder, load them into the global reader table
 * and look at its rows, at which programs are trusted, or at what was launched and asked. As the
 * table, the trusted folders, the settings store and the project path are global, the fixture
 * resets them around each test.
 */
#include "FakeProcessLauncher.h"
#include "FakePrompt.h"
#include "FileSystem.h"
#include "ItemOpening.h"
#include "Module3.h"
#include "PlayerStartup.h"
#include "PlaydeckGlobals.h"
#include "ReaderTable.h"
#include "SettingsStore.h"
#include "ShellLaunch.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>

using cv::testing::MakeTempDir;
using cv::testing::WriteBytes;

namespace {

TEST(PlayerStartup, TheProjectFolderComesFromTheProgramFolderOrTheCommandLine)
{
    struct Case {
        const char* program;
        const char* line;
        const char* project;
    };
    // With an empty command line the project is the parent of the program folder, and "/" stays
    // "/". Any other line replaces it and gets a closing slash unless it already ends in a slash
    // or a backslash. A lone opening quote is kept as part of the path.
    const Case cases[] = {
        {"/d/PrjFiles/", "", "/d/"},
        {"/d/PrjFiles", "", "/d/"},
        {"/PrjFiles/", "", "/"},
        {"/", "", "/"},
        {"/d/PrjFiles/", "/a/b", "/a/b/"},
        {"/d/PrjFiles/", "/a/b/", "/a/b/"},
        {"/d/PrjFiles/", "/a/b\\", "/a/b\\"},
        {"/d/PrjFiles/", "\"/a/my b\"", "/a/my b/"}, // one enclosing pair of quotes is dropped
        {"/d/PrjFiles/", "\"/a/b", "\"/a/b/"},
        {"/d/PrjFiles/", "OpenUpWide", "/d/"}, // no developer folder in this build
        {"/d/PrjFiles/", "openupwide", "/d/"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlayerStartup::ProjectFolderFor(c.program, c.line), QString::fromUtf8(c.project))
            << c.program << " " << c.line;
    // The first argument is the program's name and is dropped; the rest are joined with a blank,
    // so an unquoted path with a space in it survives.
    EXPECT_EQ(PlayerStartup::CommandLine({"Playdeck", "/a/my", "b"}), QStringLiteral("/a/my b"));
    // The error view wants the word in exactly this spelling, while the project folder above
    // ignores the word in lower case too.
    EXPECT_TRUE(PlayerStartup::ErrorViewFor("OpenUpWide"));
    EXPECT_FALSE(PlayerStartup::ErrorViewFor("openupwide"));
    EXPECT_FALSE(PlayerStartup::ErrorViewFor(" OpenUpWide"));
}

class ReaderTableTest : public ::testing::Test {
protected:
    ReaderTableTest()
    {
        root = MakeTempDir("readers");
        mdlPlaydeck2::ClearReaders();
        cv::ForgetTrustedProgramFolders();
        // A store in memory keeps the test away from the user's real settings.
        cv::SetSettingsStore(std::make_shared<cv::MemorySettingsStore>());
    }
    ~ReaderTableTest() override
    {
        mdlPlaydeck2::ClearReaders();
        cv::ForgetTrustedProgramFolders();
        cv::SetSettingsStore(nullptr);
        Playdeck::ProjectPath.clear();
    }
    // A disc whose reader table names its genealogy viewer for GED files,
    // and one family file on it; the disc's folder, ending with "/".
    QString DiscWithGenealogyViewer() const
    {
        const QString project = root + "/disc/";
        Program(project + "Readers/StirpexLite");
        // The execute bits are added to the permissions the file already has, so its read and
        // write bits stay as they were.
        QFile::setPermissions(project + "Readers/StirpexLite", QFile::permissions(project + "Readers/StirpexLite")
            | QFile::ExeOwner | QFile::ExeUser);
        WriteBytes(project + "Readers/readers.knvl", Reader("StirpexLite", "GED", "1", "StirpexLite"));
        WriteBytes(project + "Files/FILES00000001/family.ged", "0 HEAD\r\n");
        // Loading the list this way trusts nothing; a test that wants the reader to start without
        // a question calls TrustProgramFolder itself.
        mdlPlaydeck2::LoadReaderList(project + "Readers/readers.knvl");
        return project;
    }
    // A null use leaves the "use" line out, which counts as a reader in use; "0" switches the
    // reader off.
    static QByteArray Reader(const QString& file, const QString& extensions, const char* use = nullptr,
        const QString& description = QStringLiteral("A reader"))
    {
        QByteArray text = "!~{Reader\r\n\tfilename &{" + file.toUtf8() + "}&\r\n\textensions &{" + extensions.toUtf8()
            + "}&\r\n\tshort description &{" + description.toUtf8() + "}&\r\n";
        if (use)
            text += QByteArray("\tuse &{") + use + "}&\r\n";
        return text + "Reader}~!\r\n";
    }
    static void Program(const QString& path) { WriteBytes(path, "#!/bin/sh\n"); }
    QString root;
};

// Of the seven records two give rows: ged, paf and SUB fill rows 1 to 3, GED and TXT rows 4 and 5.
// The others drop out because they are switched off, have no program, name a path with "..", have
// no extension, or spell the record's name in lower case.
TEST_F(ReaderTableTest, RowsComeFromTheUsedReadersWithAProgramInOrder)
{
    const QString folder = root + "/Readers/";
    Program(folder + "StirpexLite");
    Program(folder + "other");
    WriteBytes(folder + "readers.knvl",
        Reader("StirpexLite.exe", " ged, paf,,SUB ", nullptr, "StirpexLite") + Reader("other", "GED,TXT", "1")
            + Reader("other", "OFF", "0") + Reader("missing", "MIS") + Reader("../Readers/other", "UP")
            + Reader("other", "") + "!~{reader\r\n\tfilename &{other}&\r\n\textensions &{LOW}&\r\nreader}~!\r\n");
    mdlPlaydeck2::LoadReaderList(folder + "readers.knvl");
    EXPECT_EQ(mdlPlaydeck2::ReadersFolder, folder);
    QStringList extensions;
    // Rows count from 1, and the first empty extension ends the used part of the table.
    for (int i = 1; i <= mdlPlaydeck2::kReaderRows && !mdlPlaydeck2::ReaderTable[i].Extension.isEmpty(); ++i)
        extensions << mdlPlaydeck2::ReaderTable[i].Extension;
    EXPECT_EQ(extensions, QStringList({"GED", "PAF", "SUB", "GED", "TXT"}));
    // GED stands in rows 1 and 4, and the search gives the first. It trims blanks and ignores
    // case.
    EXPECT_EQ(mdlPlaydeck2::FindReaderIndex(" ged "), 1);
    EXPECT_EQ(mdlPlaydeck2::FindReaderIndex("Sub"), 3);
    EXPECT_EQ(mdlPlaydeck2::FindReaderIndex("txt"), 5);
    EXPECT_EQ(mdlPlaydeck2::FindReaderIndex(""), -1);
    EXPECT_EQ(mdlPlaydeck2::FindReaderIndex("OFF"), -1);
    EXPECT_EQ(mdlPlaydeck2::FindReaderIndex("UP"), -1);
    EXPECT_EQ(mdlPlaydeck2::FindReaderIndex("LOW"), -1);
    EXPECT_TRUE(mdlPlaydeck2::IsGenealogyViewer(mdlPlaydeck2::ReaderTable[1]));
    // The list says "StirpexLite.exe" but the file on disk has no suffix; the path found is that
    // of the existing file.
    EXPECT_EQ(mdlPlaydeck2::ReaderProgramPath("StirpexLite.exe"), cv::fs::ResolvePath(folder + "StirpexLite"));
}

TEST_F(ReaderTableTest, SixtyExtensionsGiveFiftyRows)
{
    const QString folder = root + "/Readers/";
    Program(folder + "r");
    QStringList sixty;
    // The names run from E0 to E59 over two records of 30, so the limit of 50 rows falls inside
    // the second one: row 50 holds E49, and E50 is not found.
    for (int i = 0; i < 60; ++i)
        sixty << QStringLiteral("E%1").arg(i);
    WriteBytes(folder + "readers.knvl", Reader("r", sixty.mid(0, 30).join(',')) + Reader("r", sixty.mid(30).join(',')));
    mdlPlaydeck2::LoadReaderList(folder + "readers.knvl");
    EXPECT_EQ(mdlPlaydeck2::ReaderTable[50].Extension, QStringLiteral("E49"));
    EXPECT_EQ(mdlPlaydeck2::FindReaderIndex("E50"), -1);
}

TEST_F(ReaderTableTest, TheListIsLookedForInThreePlacesInOrder)
{
    const QString project = root + "/disc/";
    const QString user = Module3::GetDataFolder(2) + "Readers/";
    const QString installed = root + "/installed";
    // Every place gets a program as well as a list, because a reader without its program gives no
    // row.
    for (const QString& folder : QStringList {project + "Readers/", user, installed + "/Readers/"}) {
        Program(folder + "r");
        WriteBytes(folder + "readers.knvl", Reader("r", "GED"));
    }
    cv::Settings().write("Corvanta", "Corvanta", "InstalledPath", installed);
    Playdeck::ProjectPath = project;
    QStringList found;
    // Each round loads the list and then deletes the one just found, so the next round must fall
    // back to the next place. The fourth finds none and leaves the folder empty.
    for (int step = 0; step < 4; ++step) {
        PlayerStartup::LoadReaders(false);
        found << mdlPlaydeck2::ReadersFolder;
        if (step == 0)
            QFile::remove(project + "Readers/readers.knvl");
        if (step == 1)
            QFile::remove(user + "readers.knvl");
        if (step == 2)
            QFile::remove(installed + "/Readers/readers.knvl");
    }
    EXPECT_EQ(found, QStringList({project + "Readers/", user, installed + "/Readers/", ""}));
    QDir().rmdir(user);
}

TEST_F(ReaderTableTest, TheDiscsReadersAreTrustedOnlyWhenThePlayerRunsFromThatDisc)
{
    const QString project = root + "/disc/";
    Program(project + "Readers/r");
    WriteBytes(project + "Readers/readers.knvl", Reader("r", "GED"));
    QDir().mkpath(project + "PrjFiles");
    Playdeck::ProjectPath = project;
    EXPECT_FALSE(PlayerStartup::RunsFromProject(root + "/elsewhere/", project));
    // The run from elsewhere comes first, so that no trust given by the other run can be left over
    // when it is checked.
    PlayerStartup::LoadReaders(PlayerStartup::RunsFromProject(root + "/elsewhere/", project));
    EXPECT_FALSE(cv::IsTrustedProgram(project + "Readers/r"));
    EXPECT_TRUE(PlayerStartup::RunsFromProject(project + "PrjFiles/", project));
    PlayerStartup::LoadReaders(PlayerStartup::RunsFromProject(project + "PrjFiles/", project));
    EXPECT_TRUE(cv::IsTrustedProgram(project + "Readers/r"));
}

TEST_F(ReaderTableTest, AGenealogyViewerThatDoesNotStartSaysSo)
{
    const QString project = DiscWithGenealogyViewer();
    // With the folder trusted no question comes before the start, so any text in the prompt is the
    // report of a failed start.
    cv::TrustProgramFolder(project + "Readers");

    // The fakes are made anew in each round, so calls and texts count from zero. The launcher is
    // called once in both rounds; only its answer differs.
    for (const bool starts : {true, false}) {
        cv::FakeProcessLauncher launcher;
        cv::FakePrompt prompt;
        launcher.SetStarts(starts);
        ItemOpening::OfferReaders(project + "Files/FILES00000001/family.ged", ItemOpening::Opener::ProjectViewer);
        ASSERT_EQ(launcher.Calls().size(), 1);
        EXPECT_EQ(launcher.Calls()[0].request.arguments,
            QStringList({cv::fs::ResolvePath(project + "Files/FILES00000001/family.ged")}));
        if (starts) {
            EXPECT_TRUE(prompt.Texts().isEmpty());
        } else {
            ASSERT_EQ(prompt.Texts().size(), 1);
            EXPECT_EQ(prompt.Texts()[0], ItemOpening::NotStartedSentence("StirpexLite"));
            EXPECT_TRUE(prompt.Texts()[0].startsWith("\"StirpexLite\" could not be started."));
        }
    }
}

TEST_F(ReaderTableTest, AReaderTheUserDeclinesToRunIsNotReportedAsNotStarted)
{
    // The player runs from elsewhere: the disc's readers are asked about.
    const QString project = DiscWithGenealogyViewer();
    const QString item = project + "Files/FILES00000001/family.ged";
    // Offering the readers and running a reader already chosen are separate ways in, and both must
    // stay silent after a No.
    const QList<std::function<void()>> ways = {
        [&] { ItemOpening::OfferReaders(item, ItemOpening::Opener::ProjectViewer); },
        [&] { ItemOpening::RunOfferedReader(project + "Readers/StirpexLite", item); },
    };
    for (const auto& open : ways) {
        cv::FakeProcessLauncher launcher;
        cv::FakePrompt prompt;
        // The answer is queued beforehand because the question is asked and answered inside
        // open().
        prompt.QueueAnswer(cv::PromptAnswer::No);
        open();
        // One text in all means that the question was asked and no "could not be started" message
        // followed the refusal.
        EXPECT_TRUE(launcher.Calls().isEmpty());
        ASSERT_EQ(prompt.Texts().size(), 1) << prompt.Texts().join(" | ").toStdString();
        EXPECT_TRUE(prompt.Texts()[0].contains("is a program or a script")) << prompt.Texts()[0].toStdString();
    }
}

} // namespace
