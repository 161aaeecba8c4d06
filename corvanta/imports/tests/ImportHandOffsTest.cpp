/*
 * Checks how requests from outside reach the importers: from the command line, from request files
 * in the data or program folder, and from data files an importer leaves in the project. A test
 * sets up such a request, queues the answers to the coming questions, and ticks one of the two
 * timer handlers of ImportHandOffs::Imports. The result is read from the record written for the
 * importer, the launcher's calls, the prompts, and the calls kept by FakeHost and FakeWizard. Most
 * requests must be used up by the tick that handles them, so tests also look at which files are
 * left.
 */
#include "ImportHandOffs.h"
#include "FakeClock.h"
#include "FakeFileChooser.h"
#include "FakeProcessLauncher.h"
#include "FakePrompt.h"
#include "FileSystem.h"
#include "ProjectState.h"
#include "TestEnvironment.h"
#include "TestHelpers.h"
#include "mdlRaredoFolders.h"

#include <gtest/gtest.h>

#include <functional>

using cv::testing::ReadBytes;
using cv::testing::WriteBytes;

namespace {

// The Wrenfield, Brinmoor and interchange routes all ask this when a project is open. It is
// compared as a whole, line ends included.
const QString kProjectQuestion
    = "Would you like to import into a new project?\r\n\r\n(Click \"No\" to import into existing project.)";

// Plays the main window's part and logs calls in order, so a test can check the sequence as well
// as the fact. The plain queries, such as ProjectOpen, are not logged.
class FakeHost final : public ImportHandOffs::Host {
public:
    bool open = true;
    bool newProjectResult = true;
    bool jumpStarts = true;
    bool designer = false;
    QStringList calls;
    // Runs in place of the import and returns its jumpstart data. When unset, the import returns
    // an empty string, which leads to no offer of a jump start.
    std::function<QString(const QString&)> import;

    bool ProjectOpen() override { return open; }
    // Uses the real folder lookup, which depends on the global ProjectState; SetUp has to fill
    // that in before asking for the folder.
    QString ProjectFolder() override
    {
        return mdlRaredo::GetFolder(mdlRaredo::CurrentProjectFolderKind, CurrentProject);
    }
    bool NewProject(bool note) override
    {
        // The log tells apart the two forms of the call. Success also opens the project, so later
        // ticks find one open; failure leaves the state alone.
        calls << (note ? "NewProject(note)" : "NewProject");
        if (newProjectResult)
            open = true;
        return newProjectResult;
    }
    bool JumpStartsExist() override { return jumpStarts; }
    bool DesignerOpen() override { return designer; }
    void BringToFront() override { calls << "BringToFront"; }
    void HideWait() override { calls << "HideWait"; }
    QString RunGenericImport(const QString& file) override
    {
        calls << "Import " + file;
        return import ? import(file) : QString();
    }
};

class FakeWizard final : public ImportHandOffs::MenuJumpstart {
public:
    QStringList runs;
    void RunMenuJumpstart(bool afterImport, const QString& familyFile, const QString& scrapbook, const QString& source,
        const QString& name, const QString& url) override
    {
        // One line per run, its parts joined by "|". An empty argument stays visible as two bars
        // in a row, or as a bar at the end when the address is missing.
        runs << QStringList({afterImport ? "after" : "before", familyFile, scrapbook, source, name, url}).join('|');
    }
};

class ImportHandOffsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The projects folder and number must be set before host.ProjectFolder() is asked, since
        // the path is worked out from them.
        ProjectState.ProjectsFolder = root + "Projects/";
        ProjectState.ProjectNumber = 3;
        project = host.ProjectFolder();
        cv::fs::MakeFolders(project);
        cv::fs::MakeFolders(places.programFolder);
        cv::fs::MakeFolders(places.dataFolder);
        // Empty files are enough for the importers, because the fake launcher records a start
        // without running anything.
        WriteBytes(places.programFolder + "Pull Wrenfield", "");
        WriteBytes(places.programFolder + "Pull Brinmoor", "");
        // The wizard is registered by pointer outside the fixture, and TearDown takes it back
        // because the object ends with the test.
        ImportHandOffs::SetMenuJumpstart(&wizard);
    }
    void TearDown() override { ImportHandOffs::SetMenuJumpstart(nullptr); }

    // A Wrenfield export folder with its family file named in "Export Info.txt".
    QString Export(const QByteArray& info = QByteArray(), bool csv = true)
    {
        const QString folder = root + "My Export/";
        WriteBytes(root + "Family.wrf", "tree");
        // A null info means "use the normal content", while an array with content is written
        // unchanged. In the normal content the first line names the family file, which lies
        // outside the export folder.
        WriteBytes(folder + "Export Info.txt", info.isNull() ? (root + "Family.wrf\r\nmore\r\n").toUtf8() : info);
        // The upper-case extension makes the successful test also prove that the search for a csv
        // file ignores case.
        if (csv)
            WriteBytes(folder + "people.CSV", "a,b");
        return folder;
    }

    // root comes first because places is built from it. The prompt and the launcher are never
    // passed to Imports; they take effect by existing, so they belong to the fixture and are in
    // place before a test body starts.
    QString root = cv::testing::MakeTempDir(QStringLiteral("handoffs")) + "/";
    ImportHandOffs::Places places {root + "program/", root + "data/"};
    QString project;
    FakeHost host;
    FakeWizard wizard;
    cv::FakePrompt prompt;
    cv::FakeProcessLauncher launcher;
};

TEST_F(ImportHandOffsTest, WrenfieldFolderOnTheCommandLineStartsItsImporterOnTheFirstTick)
{
    const QString folder = Export();
    cv::FakeClock clock;
    // The folder is passed without its final "/", yet the record below must hold it with one, so
    // the separator is added on the way.
    ImportHandOffs::Imports imports(host, places, ImportHandOffs::RequestCommandLine({"/WRF", folder.chopped(1)}));
    // "No" keeps the open project, which is why the record names it and NewProject is missing from
    // the host's calls.
    prompt.QueueAnswer(cv::PromptAnswer::No);
    imports.Start();
    clock.Advance(1000);

    ASSERT_EQ(prompt.Texts(), QStringList {kProjectQuestion});
    EXPECT_EQ(prompt.Requests()[0].buttons, cv::PromptButtons::YesNoCancel);
    EXPECT_EQ(prompt.Requests()[0].icon, cv::PromptIcon::Question);
    // This record is the whole message to the importer, since it is started without arguments. The
    // family file is the first line of "Export Info.txt" without its line end, and a blank line
    // closes the record.
    EXPECT_EQ(ReadBytes(places.dataFolder + "Pull Wrenfield.knvl"),
        ("ProjectFolder &{" + project + "}&\r\ntheFile &{" + root
            + "Family.wrf}&\r\nAlreadyHaveData &{YES}&\r\n"
              "DataFolder &{"
            + folder + "}&\r\n\r\n")
            .toUtf8());
    ASSERT_EQ(launcher.Calls().size(), 1);
    EXPECT_EQ(launcher.Calls()[0].request.program, places.programFolder + "Pull Wrenfield");
    EXPECT_TRUE(launcher.Calls()[0].request.arguments.isEmpty());
    EXPECT_EQ(host.calls, QStringList({"BringToFront", "HideWait"}));
    EXPECT_TRUE(imports.CommandLineSeen);

    // The command line counts once.
    clock.Advance(3000);
    EXPECT_EQ(launcher.Calls().size(), 1);
}

TEST_F(ImportHandOffsTest, WrenfieldFolderThatIsNoExportDoesNothing)
{
    struct Case {
        const char* name;
        QByteArray info;
        bool csv;
        bool infoFile;
    };
    // Each row spoils one condition and leaves the others met, so a row that starts failing points
    // at the check that was lost. In the second row the family file exists and only the line end
    // after its name is missing.
    const Case cases[] = {
        {"no csv", QByteArray(), false, true},
        {"one line without a line end", (root + "Family.wrf").toUtf8(), true, true},
        {"empty first line", "\r\nx\r\n", true, true},
        {"family file missing", (root + "gone.wrf\r\n").toUtf8(), true, true},
        {"no Export Info.txt", QByteArray(), true, false},
    };
    for (const Case& c : cases) {
        // The csv file written by one case must not be there for the next, which may depend on its
        // absence.
        cv::fs::RemoveTree(root + "My Export");
        const QString folder = Export(c.info, c.csv);
        if (!c.infoFile)
            cv::fs::RemoveFile(folder + "Export Info.txt");
        // A new object for each case, as one object takes its command line a single time. No
        // answer is queued either: the folder must be refused before the project question is
        // asked.
        ImportHandOffs::Imports imports(host, places, ImportHandOffs::RequestCommandLine({"/WRF", folder}));
        imports.tmrLaunchImports_Timer();
        EXPECT_TRUE(prompt.Requests().isEmpty()) << c.name;
        EXPECT_TRUE(launcher.Calls().isEmpty()) << c.name;
        EXPECT_FALSE(cv::fs::IsFile(places.dataFolder + "Pull Wrenfield.knvl")) << c.name;
    }
}

TEST_F(ImportHandOffsTest, CancelInTheProjectQuestionWritesNoRecord)
{
    // The launch file holds the same text as a command line would. Export also creates Family.wrf,
    // which the next line names; without it the Brinmoor request would end in a message about a
    // missing file, not in the question.
    WriteBytes(places.dataFolder + "launchWRFImport.dat", ("/WRF \"" + Export() + "\"").toUtf8());
    WriteBytes(places.dataFolder + "Import.Brinmoor", (root + "Family.wrf").toUtf8());
    prompt.QueueAnswers({cv::PromptAnswer::Cancel, cv::PromptAnswer::Cancel});
    ImportHandOffs::Imports imports(host, places, QString());
    imports.tmrLaunchImports_Timer();
    imports.tmrShouldWeLaunchJumpstart_Timer();

    EXPECT_EQ(prompt.Texts(), QStringList({kProjectQuestion, kProjectQuestion}));
    EXPECT_FALSE(cv::fs::IsFile(places.dataFolder + "Pull Wrenfield.knvl"));
    EXPECT_FALSE(cv::fs::IsFile(places.dataFolder + "Pull Brinmoor.knvl"));
    // The requests are consumed all the same.
    EXPECT_FALSE(cv::fs::IsFile(places.dataFolder + "launchWRFImport.dat"));
    EXPECT_FALSE(cv::fs::IsFile(places.dataFolder + "Import.Brinmoor"));
    EXPECT_TRUE(launcher.Calls().isEmpty());
}

TEST_F(ImportHandOffsTest, TwoInterchangeRequestsAreImportedInTurn)
{
    WriteBytes(root + "First.cvimport", "");
    WriteBytes(root + "Second.CVIMPORT", "");
    const QString launch = places.dataFolder + "launchCVImport.dat";
    // The first path is in quotes and the second, written later, is not; both forms must be
    // understood.
    WriteBytes(launch, ("\"" + root + "First.cvimport\"").toUtf8());
    ImportHandOffs::Imports imports(host, places, QString());
    // The lambda uses imports by reference, so it is set after the object is made. The tick inside
    // it copies what happens when the timer fires while an import is still running: it must
    // neither start a second import nor delete the waiting request.
    host.import = [&](const QString& file) {
        if (file.endsWith("First.cvimport")) {
            // A second request arrives while the first import window is open.
            WriteBytes(launch, (root + "Second.CVIMPORT").toUtf8());
            imports.tmrLaunchImports_Timer();
        }
        return QString();
    };
    prompt.QueueAnswers({cv::PromptAnswer::No, cv::PromptAnswer::No});
    imports.tmrLaunchImports_Timer();
    EXPECT_TRUE(cv::fs::IsFile(launch)); // waits for its turn
    // This tick takes the second request, and the one after it finds nothing to do, which gives
    // two imports and not three.
    imports.tmrLaunchImports_Timer();
    imports.tmrLaunchImports_Timer();

    EXPECT_EQ(host.calls.filter("Import"),
        QStringList(
            {"Import " + root + "First.cvimport", "Import " + root + "Second.CVIMPORT"})); // paths keep their case
    EXPECT_FALSE(cv::fs::IsFile(launch));
    // The flag that holds requests back has to be down again, or later ones would wait for good.
    EXPECT_FALSE(imports.InterchangeImportStarted);
}

TEST_F(ImportHandOffsTest, InterchangeRequestForAnotherFileIsDroppedWithItsLaunchFile)
{
    WriteBytes(root + "notes.txt", "");
    const QString launch = places.dataFolder + "launchCVImport.dat";
    // The word CVIMPORT follows a space here and is no file's extension, so nothing is imported.
    // The launch file is deleted all the same, or it would be met again at each tick.
    WriteBytes(launch, (root + "notes.txt CVIMPORT").toUtf8());
    WriteBytes(places.dataFolder + "launchWRFImport.dat", "/WRF \"x\"");
    ImportHandOffs::Imports imports(host, places, QString());
    imports.tmrLaunchImports_Timer();
    EXPECT_FALSE(cv::fs::IsFile(launch));
    EXPECT_TRUE(cv::fs::IsFile(places.dataFolder + "launchWRFImport.dat")); // not read while the other was there
    EXPECT_TRUE(host.calls.isEmpty());
}

TEST_F(ImportHandOffsTest, DataFilesAreOfferedOneATick)
{
    WriteBytes(project + "FTM_data.knvl", "FTMFile &{C:\\tree.ftm}&\r\nScrapbookFolder &{FILES00000004}&\r\n");
    WriteBytes(
        project + "Brinmoor_data.knvl", "datafile &{/home/ann/b.fdb}&\r\nGet Software URL &{http://b.example}&\r\n");
    // An existing front page picture means there is a menu to lose, which brings the NOTE into the
    // question. It is removed before the second tick, and the NOTE must go with it.
    WriteBytes(project + "FrontPg/FrontPage.jpg", "menu");
    prompt.QueueAnswers({cv::PromptAnswer::Yes, cv::PromptAnswer::Yes});
    ImportHandOffs::Imports imports(host, places, QString());

    imports.tmrShouldWeLaunchJumpstart_Timer();
    ASSERT_EQ(prompt.Requests().size(), 1);
    EXPECT_EQ(prompt.Requests()[0].text,
        "Now that you have imported data from your Raredo Tree Maker file, \r\nwould you like Corvanta to give you a "
        "jump start on your menu?\r\n\r\n(NOTE:  This will overwrite your current menu.)");
    EXPECT_EQ(prompt.Requests()[0].buttons, cv::PromptButtons::YesNo);
    EXPECT_FALSE(cv::fs::IsFile(project + "FTM_data.knvl"));
    EXPECT_TRUE(cv::fs::IsFile(project + "Brinmoor_data.knvl"));

    cv::fs::RemoveFile(project + "FrontPg/FrontPage.jpg");
    imports.tmrShouldWeLaunchJumpstart_Timer();
    ASSERT_EQ(prompt.Requests().size(), 2);
    EXPECT_FALSE(prompt.Requests()[1].text.contains("NOTE"));
    EXPECT_TRUE(prompt.Requests()[1].text.contains("your Brinmoor file"));
    // The path is stored under a different field for each source, "FTMFile" in one and "datafile"
    // in the other. A field that is absent reaches the wizard as an empty string: the address in
    // the first run, the scrapbook folder in the second.
    EXPECT_EQ(wizard.runs,
        QStringList({"after|C:\\tree.ftm|FILES00000004|FTM|Raredo Tree Maker|",
            "after|/home/ann/b.fdb||Brinmoor|Brinmoor|http://b.example"}));
}

TEST_F(ImportHandOffsTest, DataFileWithoutAnOfferIsStillTaken)
{
    ImportHandOffs::Imports imports(host, places, QString());
    // Each step undoes the one before, so a single reason blocks the offer at a time: the designer
    // is open, there are no jump starts, or no wizard is registered.
    const std::function<void()> states[] = {
        [&] { host.designer = true; },
        [&] { host.designer = false, host.jumpStarts = false; },
        [&] { host.jumpStarts = true, ImportHandOffs::SetMenuJumpstart(nullptr); },
    };
    for (const auto& state : states) {
        state();
        WriteBytes(project + "WRF_data.knvl", "WRFFile &{x}&\r\n");
        imports.tmrShouldWeLaunchJumpstart_Timer();
        // The data file goes even though nothing was offered; otherwise the question would come up
        // later, once the obstacle is gone.
        EXPECT_FALSE(cv::fs::IsFile(project + "WRF_data.knvl"));
    }
    EXPECT_TRUE(prompt.Requests().isEmpty());
    EXPECT_TRUE(wizard.runs.isEmpty());
}

TEST_F(ImportHandOffsTest, BrinmoorHandOffThatCannotBeDeletedActsOnce)
{
    WriteBytes(root + "Family.FDB", "fdb");
    const QString handOff = places.dataFolder + "Import.Brinmoor";
    WriteBytes(handOff, (root + "Family.FDB\r\n").toUtf8());
    cv::testing::HeldLock held(handOff); // another program holds it: it cannot be deleted
    // With no project open there is nothing to choose between, so a new project is made without
    // the question. The one prompt counted below is therefore about the deletion.
    host.open = false;
    ImportHandOffs::Imports imports(host, places, QString());
    // The file is still there at the second and third tick. The object must remember that it has
    // dealt with it, or there would be three launches.
    for (int i = 0; i < 3; ++i)
        imports.tmrShouldWeLaunchJumpstart_Timer();

    EXPECT_EQ(host.calls, QStringList {"NewProject(note)"});
    // Unlike the Wrenfield record, this one has no AlreadyHaveData or DataFolder field. The line
    // end that followed the path in the request is gone.
    EXPECT_EQ(ReadBytes(places.dataFolder + "Pull Brinmoor.knvl"),
        ("ProjectFolder &{" + project + "}&\r\ntheFile &{" + root + "Family.FDB}&\r\n\r\n").toUtf8());
    EXPECT_EQ(launcher.Calls().size(), 1);
    EXPECT_EQ(prompt.Requests().size(), 1); // the failed deletion, told once
}

TEST_F(ImportHandOffsTest, BrinmoorFileThatIsMissingIsTold)
{
    WriteBytes(places.programFolder + "Import.Brinmoor", (root + "Gone.FDB").toUtf8());
    WriteBytes(places.dataFolder + "Import.Brinmoor", "other");
    ImportHandOffs::Imports imports(host, places, QString());
    imports.tmrShouldWeLaunchJumpstart_Timer();
    // The missing file is noticed before the project question, so the message is the only prompt
    // and no answer had to be queued.
    ASSERT_EQ(prompt.Requests().size(), 1);
    EXPECT_EQ(prompt.Requests()[0].text,
        "It appears that Brinmoor tried to send Corvanta a file to import, but couldn't be found:\r\n" + root
            + "Gone.FDB");
    EXPECT_FALSE(cv::fs::IsFile(places.programFolder + "Import.Brinmoor")); // the program folder's copy wins
    EXPECT_TRUE(cv::fs::IsFile(places.dataFolder + "Import.Brinmoor"));
}

TEST_F(ImportHandOffsTest, GenericImportAsksForTheProjectThenTheFile)
{
    cv::FakeFileChooser chooser;
    // An empty answer is how the chooser reports that the user gave up.
    chooser.QueueAnswer(QString());
    prompt.QueueAnswer(cv::PromptAnswer::Yes);
    ImportHandOffs::Imports imports(host, places, QString());
    QString file;
    imports.GenericImport(file);
    EXPECT_EQ(prompt.Texts(), QStringList {kProjectQuestion});
    EXPECT_EQ(chooser.Titles(), QStringList {"Find the Corvanta Import file"});
    EXPECT_EQ(host.calls, QStringList({"BringToFront", "NewProject(note)"})); // the new project stays
    EXPECT_TRUE(file.isEmpty());

    // Chosen: imported, and the offer names the exporting program.
    chooser.QueueAnswer(root + "x.cvimport");
    // The first "No" keeps the open project and the second turns down the jump start. With the
    // question from the first call that makes the three prompts counted below.
    prompt.QueueAnswers({cv::PromptAnswer::No, cv::PromptAnswer::No});
    // The description in the returned data is what the offer uses as the program's name.
    host.import = [](const QString&) { return QStringLiteral("JumpstartDescription &{Family Tree Deluxe}&\r\n"); };
    imports.GenericImport(file);
    EXPECT_EQ(file, root + "x.cvimport");
    ASSERT_EQ(prompt.Requests().size(), 3);
    EXPECT_TRUE(prompt.Requests()[2].text.contains("your Family Tree Deluxe file"));
}

} // namespace
