/*
 * Tests how files, folders, addresses and programs are opened through the desktop's applications,
 * and how missing codec packages are reported. Each shell test writes its own application entries
 * into a sandbox, calls a helper, and then reads what the fake prompt, launcher and chooser
 * recorded. Answers and choices have to be queued before the call that will ask for them. The
 * codec tests work the same way on a package status file of their own, with error reports
 * collected in a list.
 */
#include "ShellSandbox.h"

#include "CodecPackages.h"
#include "DesktopApplications.h"
#include "ErrorReport.h"
#include "FakeAppChooser.h"
#include "FakeProcessLauncher.h"
#include "FakePrompt.h"
#include "ShellLaunch.h"
#include "mdlKNVLShell.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace cv;
using cv::testing::WriteBytes;

namespace {

// Links the file-type database before the first test runs, because a lookup made earlier could
// leave Qt without the types for a while.
class MimeDatabaseEnvironment final : public ::testing::Environment {
public:
    void SetUp() override { ShellSandbox::LinkMimeDatabase(); }
};
// Registered during static initialisation, so it is in place before the tests are run. GoogleTest
// takes ownership of the object; it must not be deleted here.
const ::testing::Environment* const kMimeDatabase = ::testing::AddGlobalTestEnvironment(new MimeDatabaseEnvironment);

// Gives each test four known applications and an empty folder. The sandbox is the first member, so
// the XDG variables already point to the fresh folders when the fakes are built, and are restored
// only after the fakes are gone.
class ShellHelpers : public ::testing::Test {
protected:
    void SetUp() override
    {
        sandbox.AddApplication("test-writer.desktop", "Test Writer", "test-writer --open %f", "application/msword;");
        sandbox.AddApplication("test-editor.desktop", "Test Editor", "test-editor %F", "text/plain;");
        sandbox.AddApplication("test-browser.desktop", "Test Browser", "test-browser %u",
            "x-scheme-handler/http;x-scheme-handler/https;text/html;");
        sandbox.AddApplication("test-files.desktop", "Test Files", "test-files %U", "inode/directory;");
        dir = cv::testing::MakeTempDir();
    }
    // Trusted folders are kept outside the fixture, so a folder trusted by one test would
    // otherwise still count in the next.
    void TearDown() override { ForgetTrustedProgramFolders(); }

    // Writes the same shell script either way; only the owner's execute bit differs. A different
    // result for two such files with similar names therefore comes from that bit.
    QString Script(const QString& name, bool executable)
    {
        const QString path = dir + "/" + name;
        WriteBytes(path, "#!/bin/sh\necho hello\n");
        QFile::Permissions perms = QFile::ReadOwner | QFile::WriteOwner;
        if (executable)
            perms |= QFile::ExeOwner;
        QFile::setPermissions(path, perms);
        return path;
    }

    ShellSandbox sandbox;
    FakePrompt prompt;
    FakeProcessLauncher launcher;
    FakeAppChooser chooser;
    QString dir;
};

TEST_F(ShellHelpers, FriendlyNameComesFromTheApplicationOfTheType)
{
    struct Case {
        const char* file;
        const char* expected;
    };
    // None of these files is created, so the names alone decide. In the last case the only dot is
    // in a folder name, yet it counts as an extension: plain "readme" gives an empty text, this
    // path gives the default name.
    const Case cases[] = {
        {"letter.doc", "Test Writer"},
        {"/home/u/LETTER.DOC", "Test Writer"},
        {"notes.txt", "Test Editor"},
        {"main.c", "Test Editor"}, // a C source is a kind of plain text
        {"readme", ""}, // no extension
        {"scan.pdf", "Default Application"}, // a known type that no application opens
        {"data.zzqx", "Default Application"}, // an unknown extension
        {"/home/a.b/readme", "Default Application"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mdlKNVL::GetFriendlyAppName(QString::fromUtf8(c.file)), QString::fromUtf8(c.expected)) << c.file;
}

TEST_F(ShellHelpers, TheUsersDefaultsDecideBetweenApplications)
{
    sandbox.AddApplication("other-writer.desktop", "Other Writer", "other-writer %f", "application/msword;");
    // Its id sorts before other-writer.desktop, so the next check would get "Gone Writer" if an
    // entry whose TryExec program doesn't exist were still considered.
    sandbox.AddApplication(
        "gone-writer.desktop", "Gone Writer", "gone %f", "application/msword;", "TryExec=/nonexistent/gone\n");
    EXPECT_EQ(mdlKNVL::GetFriendlyAppName("a.doc"), "Other Writer"); // ids in name order: other before test

    sandbox.SetMimeApps("[Default Applications]\napplication/msword=gone-writer.desktop;test-writer.desktop;\n");
    EXPECT_EQ(mdlKNVL::GetFriendlyAppName("a.doc"), "Test Writer"); // a missing default is passed over

    // With other-writer.desktop removed and gone-writer.desktop unusable, test-writer.desktop is
    // the one application left for the type.
    sandbox.SetMimeApps("[Removed Associations]\napplication/msword=other-writer.desktop;\n");
    EXPECT_EQ(mdlKNVL::GetFriendlyAppName("a.doc"), "Test Writer");

    // The browser's own entry doesn't list application/pdf; the user's added association is enough
    // to make it the application for PDF files.
    sandbox.SetMimeApps("[Added Associations]\napplication/pdf=test-browser.desktop;\n");
    EXPECT_EQ(mdlKNVL::GetFriendlyAppName("a.pdf"), "Test Browser");

    QStringList ids;
    // No entry names text/x-csrc. The editor is found because that type is a kind of text/plain,
    // which it does list.
    for (const DesktopEntry& app : ApplicationsForType("text/x-csrc"))
        ids << app.id;
    EXPECT_EQ(ids, QStringList {"test-editor.desktop"});
}

TEST_F(ShellHelpers, MissingFileIsReportedAndNothingStarts)
{
    // Three calls but two messages: the missing file and the folder are each reported, while a
    // blank path is passed over silently.
    mdlKNVL::OpenDocument(dir + "/gone.doc", false, "open");
    mdlKNVL::OpenDocument(dir, false, "open"); // a folder is not a file
    mdlKNVL::OpenDocument("   ", false, "open");
    ASSERT_EQ(prompt.Requests().size(), 2);
    EXPECT_EQ(prompt.Requests().at(0),
        (PromptRequest {
            "Couldn't find file: " + dir + "/gone.doc", QString(), PromptButtons::Ok, PromptIcon::Critical, 0}));
    EXPECT_TRUE(launcher.Calls().isEmpty());
    EXPECT_TRUE(chooser.Offers().isEmpty());
}

TEST_F(ShellHelpers, DocumentOpensInItsApplicationWithItsNameAsOneArgument)
{
    // The space, dash and quotes would break the name into several arguments if the command were
    // joined into one string and split again. The path has to arrive whole, in place of %f.
    const QString file = dir + "/-rf x \"quoted\".doc";
    WriteBytes(file, "not really a document");
    mdlKNVL::OpenDocument(file, false, "open");
    ASSERT_EQ(launcher.Calls().size(), 1);
    EXPECT_EQ(launcher.Calls().at(0).request.program, "test-writer");
    EXPECT_EQ(launcher.Calls().at(0).request.arguments, (QStringList {"--open", file}));
    EXPECT_TRUE(prompt.Requests().isEmpty());

    // An application that needs a terminal gets the desktop's terminal.
    sandbox.AddApplication("pager.desktop", "Pager", "less %f", "text/x-log;", "Terminal=true\n");
    const QString log = dir + "/errorlog.log";
    WriteBytes(log, "log\n");
    mdlKNVL::OpenDocument(log, false, "open");
    ASSERT_EQ(launcher.Calls().size(), 2);
    EXPECT_EQ(launcher.Calls().at(1).request.program, "x-terminal-emulator");
    EXPECT_EQ(launcher.Calls().at(1).request.arguments, (QStringList {"-e", "less", log}));
}

TEST_F(ShellHelpers, OpenWithOffersTheTypesApplicationsFirst)
{
    const QString file = dir + "/notes.txt";
    WriteBytes(file, "some text\n");
    // One choice is queued for two calls: the first call uses it, and the second finds none left,
    // which acts as a cancelled dialog.
    chooser.QueueChoice("test-writer.desktop");
    mdlKNVL::OpenDocument(file, true, "open");

    ASSERT_EQ(chooser.Offers().size(), 1);
    EXPECT_EQ(chooser.Offers().at(0).filePath, file);
    EXPECT_EQ(chooser.Offers().at(0).recommendedCount, 1);
    // The editor comes first as the one application for text/plain, hence a recommended count of
    // 1. The others follow in the order of their ids, and any of them may be picked: the writer is
    // started here though it doesn't list the type.
    EXPECT_EQ(chooser.Offers().at(0).ids,
        (QStringList {"test-editor.desktop", "test-browser.desktop", "test-files.desktop", "test-writer.desktop"}));
    ASSERT_EQ(launcher.Calls().size(), 1);
    EXPECT_EQ(launcher.Calls().at(0).request.arguments, (QStringList {"--open", file}));

    // Cancelled: nothing starts.
    mdlKNVL::OpenDocument(file, true, "open");
    EXPECT_EQ(launcher.Calls().size(), 1);
}

TEST_F(ShellHelpers, FileWithoutAnApplicationGoesStraightToOpenWith)
{
    const QString file = dir + "/scan.pdf";
    WriteBytes(file, "%PDF-1.4\n");
    chooser.QueueChoice("test-browser.desktop");
    // With no application for the type, the chooser appears even though the second argument didn't
    // ask for it.
    mdlKNVL::OpenDocument(file, false, "print");
    ASSERT_EQ(chooser.Offers().size(), 1);
    EXPECT_EQ(chooser.Offers().at(0).recommendedCount, 0);
    ASSERT_EQ(launcher.Calls().size(), 1);
    EXPECT_EQ(launcher.Calls().at(0).request.program, "test-browser");
    EXPECT_EQ(launcher.Calls().at(0).request.arguments, QStringList {"file://" + dir + "/scan.pdf"});
}

TEST_F(ShellHelpers, ItemsThatWouldRunAreAskedAboutFirst)
{
    const QString program = Script("install me", true);
    const QString script = Script("setup.sh", false);
    const QString launcherFile = dir + "/game.desktop";
    // %k stands for the path of the desktop file itself, so this command becomes "rm" with "-rf"
    // and that path, as checked at the end of the test.
    WriteBytes(launcherFile, "[Desktop Entry]\nType=Application\nName=Game\nExec=rm -rf %k\n");
    for (const QString& item : {program, script, launcherFile}) {
        // One answer is for OpenDocument and one for RunFile, since both ask. Three items make six
        // questions, and the one asked in the trusted folder makes seven.
        prompt.QueueAnswers({PromptAnswer::No, PromptAnswer::No});
        mdlKNVL::OpenDocument(item, false, "open");
        EXPECT_FALSE(mdlKNVL::RunFile(item, {}, false));
    }
    // Opening an item asks even inside a trusted folder.
    TrustProgramFolder(dir);
    prompt.QueueAnswer(PromptAnswer::No);
    mdlKNVL::OpenDocument(program, false, "open");

    EXPECT_TRUE(launcher.Calls().isEmpty());
    ASSERT_EQ(prompt.Requests().size(), 7);
    EXPECT_EQ(prompt.UnscriptedCount(), 0);
    EXPECT_TRUE(prompt.Requests().at(0).text.startsWith("\"install me\" is a program or a script."));
    EXPECT_EQ(prompt.Requests().at(0).buttons, PromptButtons::YesNo);
    EXPECT_EQ(prompt.Requests().at(0).icon, PromptIcon::Exclamation);
    EXPECT_EQ(DefaultAnswer(prompt.Requests().at(0)), PromptAnswer::No);

    prompt.QueueAnswers({PromptAnswer::Yes, PromptAnswer::Yes});
    mdlKNVL::OpenDocument(program, false, "open");
    mdlKNVL::OpenDocument(launcherFile, false, "open");
    ASSERT_EQ(launcher.Calls().size(), 2);
    EXPECT_EQ(launcher.Calls().at(0).request, (ProcessRequest {program, {}, QString(), false}));
    EXPECT_EQ(launcher.Calls().at(1).request.program, "rm");
    EXPECT_EQ(launcher.Calls().at(1).request.arguments, (QStringList {"-rf", launcherFile}));
}

TEST_F(ShellHelpers, RunFileStartsTrustedProgramsWithWholeArguments)
{
    const QString program = Script("Freshen", true);
    // Trust has to be given before RunFile is called; without it, each start would ask first.
    TrustProgramFolder(dir);
    EXPECT_TRUE(mdlKNVL::RunFile(program, {"-rf x"}, true));
    EXPECT_TRUE(mdlKNVL::RunFile(program, {"/p/My Project/", "it's \"it\""}, false));
    ASSERT_EQ(launcher.Calls().size(), 2);
    // "-rf x" stays one argument despite its space, and the last parameter of RunFile is handed on
    // as the last field of the request.
    EXPECT_EQ(launcher.Calls().at(0).request, (ProcessRequest {program, {"-rf x"}, QString(), true}));
    EXPECT_EQ(launcher.Calls().at(1).request.arguments, (QStringList {"/p/My Project/", "it's \"it\""}));
    EXPECT_TRUE(prompt.Requests().isEmpty());

    // From here the launcher reports that the start failed, and RunFile has to pass that on as
    // false.
    launcher.SetStarts(false);
    EXPECT_FALSE(mdlKNVL::RunFile(program, {}, false));
}

TEST_F(ShellHelpers, RunFileAsksBeforeAProgramFromElsewhere)
{
    // The folder isn't trusted in this test, so the same kind of script that starts at once
    // elsewhere now costs one question.
    const QString program = Script("tool", true);
    prompt.QueueAnswer(PromptAnswer::Yes);
    EXPECT_TRUE(mdlKNVL::RunFile(program, {"x"}, false));
    EXPECT_EQ(prompt.Requests().size(), 1);
    EXPECT_EQ(launcher.Calls().size(), 1);
}

TEST_F(ShellHelpers, RunFileOpensAddressesFoldersAndDocuments)
{
    const QString text = dir + "/errorlog.txt";
    WriteBytes(text, "log\n");
    const QString pdf = dir + "/Manual.pdf";
    WriteBytes(pdf, "%PDF-1.4\n");

    EXPECT_TRUE(mdlKNVL::RunFile("http://example.org/support?a=1&b=2", {}, false));
    EXPECT_TRUE(mdlKNVL::RunFile(dir, {}, false));
    // A document is opened in its application, and arguments meant for a program are dropped: the
    // third call holds just the path.
    EXPECT_TRUE(mdlKNVL::RunFile(text, {"ignored"}, false));
    EXPECT_TRUE(mdlKNVL::RunFile("file://" + text, {}, false));
    EXPECT_FALSE(mdlKNVL::RunFile(pdf, {}, false)); // no application: the caller offers a reader
    EXPECT_FALSE(mdlKNVL::RunFile("mailto:someone@example.org", {}, false));
    // A missing target gives false without a message, unlike OpenDocument, which reports it.
    EXPECT_FALSE(mdlKNVL::RunFile(dir + "/missing.exe", {}, false));
    EXPECT_FALSE(mdlKNVL::RunFile("", {}, false));
    EXPECT_TRUE(ExploreFolder(dir));
    EXPECT_FALSE(ExploreFolder(text));

    // The address, the folder, the text file twice and ExploreFolder make five; the calls that
    // returned false started nothing.
    ASSERT_EQ(launcher.Calls().size(), 5);
    EXPECT_EQ(launcher.Calls().at(0).request.program, "test-browser");
    EXPECT_EQ(launcher.Calls().at(0).request.arguments, QStringList {"http://example.org/support?a=1&b=2"});
    EXPECT_EQ(launcher.Calls().at(1).request.program, "test-files");
    EXPECT_EQ(launcher.Calls().at(2).request.arguments, QStringList {text});
    EXPECT_EQ(launcher.Calls().at(3).request.arguments, QStringList {text});
    EXPECT_TRUE(prompt.Requests().isEmpty());
}

TEST_F(ShellHelpers, ComponentRegistrationRunsNothing)
{
    // The first component exists in the test folder and the second was never written, yet both
    // calls succeed, because registering doesn't depend on starting anything.
    WriteBytes(dir + "/dhRichClient3.dll", "MZ");
    EXPECT_TRUE(mdlKNVL::RegisterComponent("dhRichClient3.dll"));
    EXPECT_TRUE(mdlKNVL::RegisterComponent("NCTVideoCompose.dll"));
    EXPECT_TRUE(launcher.Calls().isEmpty());
}

TEST_F(ShellHelpers, ClassifyTable)
{
    const QString doc = dir + "/photo.jpg";
    WriteBytes(doc, "\xff\xd8\xff");
    QFile::setPermissions(doc, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner); // as on a FAT stick
    const QString exe = dir + "/setup.exe";
    WriteBytes(exe, "MZ");
    struct Case {
        QString target;
        LaunchTarget expected;
    };
    // The execute bit alone doesn't make a program: the photo has it and stays a document, while
    // script "a" has it and is one. Without the bit, "b" and setup.exe are still runnable files,
    // not documents. "C:/x.doc" must not be taken for an address with the scheme "C".
    const Case cases[] = {
        {doc, LaunchTarget::Document},
        {exe, LaunchTarget::RunnableFile},
        {Script("a", true), LaunchTarget::Program},
        {Script("b", false), LaunchTarget::RunnableFile},
        {dir, LaunchTarget::Folder},
        {dir + "/none", LaunchTarget::Missing},
        {"https://example.org", LaunchTarget::Url},
        {"file://" + doc, LaunchTarget::Document},
        {"C:/x.doc", LaunchTarget::Missing},
        {"", LaunchTarget::Missing},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClassifyLaunchTarget(c.target), c.expected) << c.target.toStdString();
}

// Points the package lookup at a status file in a fresh folder and collects error reports. The
// file isn't created here, so a test that writes none sees an unreadable database.
class CodecHelpers : public ::testing::Test {
protected:
    void SetUp() override
    {
        status = cv::testing::MakeTempDir() + "/status";
        SetPackageDatabaseForTesting(status);
        SetErrorReporter([this](const ErrorReport& r) { errors.append(r); });
    }
    void TearDown() override
    {
        SetPackageDatabaseForTesting(QString());
        // The reporter holds a pointer to this fixture, so it has to be removed before the fixture
        // is destroyed.
        SetErrorReporter(nullptr);
    }
    QString status;
    QList<ErrorReport> errors;
    FakePrompt prompt;
    FakeProcessLauncher launcher;
};

TEST_F(CodecHelpers, MissingPackagesAreNamedAndNothingIsInstalled)
{
    // A package can be listed without being installed: libavformat59 has only its configuration
    // files left, so it counts as missing and is the one named.
    WriteBytes(status,
        "Package: libavcodec59\nStatus: install ok installed\nVersion: 7:5.1\n\n"
        "Package: libavformat59\nStatus: deinstall ok config-files\n\n");
    EXPECT_TRUE(mdlKNVL::CanWeInstallMPEG4Codec());
    mdlKNVL::TryToInstallMPEG4Codec();
    ASSERT_EQ(prompt.Requests().size(), 1);
    EXPECT_TRUE(prompt.Requests().at(0).text.contains("libavformat59"));
    EXPECT_FALSE(prompt.Requests().at(0).text.contains("libavcodec59"));
    EXPECT_EQ(prompt.Requests().at(0).icon, PromptIcon::Information);
    EXPECT_TRUE(launcher.Calls().isEmpty());
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(CodecHelpers, NothingMissingMeansNothingToInstall)
{
    // libavcodec59 has no entry of its own but is provided by the installed extra package, which
    // is enough. The last entry ends without a newline and still has to be read.
    WriteBytes(status,
        "Package: libavcodec-extra59\nStatus: install ok installed\n"
        "Provides: libavcodec59 (= 7:5.1), libavcodec-extra\n\n"
        "Package: libavformat59\nArchitecture: amd64\nStatus: install ok installed");
    EXPECT_EQ(MissingPackages(Mpeg4CodecPackages()), QStringList());
    EXPECT_FALSE(mdlKNVL::CanWeInstallMPEG4Codec());
    mdlKNVL::TryToInstallMPEG4Codec();
    EXPECT_TRUE(prompt.Requests().isEmpty());
}

TEST_F(CodecHelpers, UnreadablePackageDatabaseIsLoggedSilently)
{
    // No status file was written, so each of the two calls adds one report, and the question
    // itself is answered with false.
    EXPECT_FALSE(mdlKNVL::CanWeInstallMPEG4Codec());
    mdlKNVL::TryToInstallMPEG4Codec();
    ASSERT_EQ(errors.size(), 2);
    EXPECT_EQ(errors.at(0).procedure, "CanWeInstallMPEG4Codec");
    EXPECT_EQ(errors.at(1).procedure, "TryToInstallMPEG4Codec");
    EXPECT_TRUE(errors.at(0).silent);
    EXPECT_TRUE(errors.at(0).extra.isEmpty());
    EXPECT_TRUE(prompt.Requests().isEmpty());
}

} // namespace
