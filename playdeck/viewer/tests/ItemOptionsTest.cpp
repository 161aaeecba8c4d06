/*
 * Checks what opening an item and saving a copy of it do, with fakes for the prompts, the file
 * chooser and the starting of programs, so that the tests can read what was asked and what would
 * have run. Opening is tried in a sandboxed desktop against applications, the readers beside the
 * project and the settings; saving works on real files in temporary folders. Answers are queued
 * before the call that asks for them, as the question is put and answered inside that call.
 */
#include "ItemOptions.h"
#include "../../../common/tests/ShellSandbox.h"
#include "FakeFileChooser.h"
#include "FakeProcessLauncher.h"
#include "FakePrompt.h"
#include "FileSystem.h"
#include "PlaydeckGlobals.h"
#include "PlayerStartup.h"
#include "ReaderTable.h"
#include "SettingsStore.h"
#include "ShellLaunch.h"
#include "TestEnvironment.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using cv::testing::WriteBytes;

namespace {

// The marker keeps a file that cannot be opened apart from an empty one, so a comparison that
// fails says which it was.
QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

// The owner's execute permission is what makes the file count as a program; its content does
// nothing.
void MakeProgram(const QString& path)
{
    WriteBytes(path, "#!/bin/sh\n");
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// A project folder with readers beside it, as a disc carries them.
class ViewerOpen : public ::testing::Test {
protected:
    ViewerOpen()
    {
        // The readers, the program folders and the settings store outlive a test, so they are
        // cleared here and again in the destructor. Each test starts with no readers and empty
        // settings.
        mdlPlaydeck2::ClearReaders();
        cv::ForgetTrustedProgramFolders();
        cv::SetSettingsStore(settings);
        project = cv::testing::MakeTempDir("open") + "/";
        folder = project + "Files/FILES00000001/";
        readers = project + "Readers/";
        Playdeck::ProjectPath = project;
    }
    ~ViewerOpen() override
    {
        mdlPlaydeck2::ClearReaders();
        cv::ForgetTrustedProgramFolders();
        cv::SetSettingsStore(nullptr);
    }
    // Stands for a disc that carries a reader list: the rows are written, loaded and their folder
    // admitted as a source of programs. The programs themselves are not made here; a test calls
    // MakeProgram for the ones it wants.
    void Readers(const QByteArray& rows)
    {
        WriteBytes(readers + "readers.knvl", rows);
        mdlPlaydeck2::LoadReaderList(readers + "readers.knvl");
        cv::TrustProgramFolder(readers);
    }
    // Creates the file in the project's folder and returns its full path, ready for Open.
    QString Item(const QString& name, const QByteArray& bytes = "x")
    {
        WriteBytes(folder + name, bytes);
        return folder + name;
    }
    void Open(const QString& path)
    {
        // The second argument is called when the sound has to stop before the file opens. It must
        // call then, which carries on with the opening; soundStops counts how often that way was
        // taken.
        ItemOptions::ClickedOpen(path, [this](const std::function<void()>& then) {
            ++soundStops;
            then();
        });
    }

    // Members are built before the constructor's body runs, so the sandbox and the fakes exist by
    // the time the body sets up the project.
    ShellSandbox sandbox;
    cv::FakePrompt prompt;
    cv::FakeProcessLauncher launcher;
    std::shared_ptr<cv::MemorySettingsStore> settings = std::make_shared<cv::MemorySettingsStore>();
    QString project;
    QString folder;
    QString readers;
    int soundStops = 0;
};

// The list names "StirpexLite.exe", while the program the test makes is called "StirpexLite"; the
// opening has to find the one by the other.
const QByteArray kStirpex
    = "!~{Reader\r\n\tfilename &{StirpexLite.exe}&\r\n\textensions &{GED}&\r\n\tshort description "
      "&{StirpexLite}&\r\nReader}~!\r\n";
const QByteArray kPdfReader = "!~{Reader\r\n\tfilename &{pdf-setup}&\r\n\textensions &{PDF}&\r\n\tshort description "
                              "&{Page Reader}&\r\nReader}~!\r\n";

TEST_F(ViewerOpen, APdfOpensInTheApplicationOfItsTypeElseTheReaderIsOffered)
{
    const QString pdf = Item("letter from Ann.pdf", "%PDF-1.4\n");
    // Both steps are needed: the application must exist and also be the default for the type.
    sandbox.AddApplication("pages.desktop", "Pages", "pages %f", "application/pdf;");
    sandbox.SetMimeApps("[Default Applications]\napplication/pdf=pages.desktop\n");
    Open(pdf);
    ASSERT_EQ(launcher.Calls().size(), 1);
    EXPECT_TRUE(launcher.Calls().at(0).request.arguments.contains(QFileInfo(pdf).absoluteFilePath()))
        << launcher.Calls().at(0).request.arguments.join('|').toStdString();
    EXPECT_TRUE(prompt.Texts().isEmpty());
    EXPECT_EQ(soundStops, 0);

    // No application, a reader's installer on the disc: asked; No starts nothing.
    QFile::remove(sandbox.Root() + "/data/applications/pages.desktop");
    // The PDF reader's program is an installer, so it is offered in a question and not started
    // with the file.
    MakeProgram(readers + "pdf-setup");
    Readers(kPdfReader);
    prompt.QueueAnswer(cv::PromptAnswer::No);
    Open(pdf);
    // Still the one call from before: No has started nothing.
    EXPECT_EQ(launcher.Calls().size(), 1);
    ASSERT_EQ(prompt.Requests().size(), 1);
    EXPECT_EQ(prompt.Requests().at(0).title, QStringLiteral("Page Reader"));
    EXPECT_EQ(prompt.Requests().at(0).icon, cv::PromptIcon::Question);
    EXPECT_EQ(prompt.Texts().at(0),
        QStringLiteral("It appears that you have no software installed that will read this \"pdf\" file.\r\n\r\n"
                       "However, Page Reader can read this file type and is available to be installed on your "
                       "computer right now.  Would you like to install it?"));
    prompt.QueueAnswer(cv::PromptAnswer::Yes);
    Open(pdf);
    ASSERT_EQ(launcher.Calls().size(), 2);
    EXPECT_EQ(QFileInfo(launcher.Calls().at(1).request.program).fileName(), QStringLiteral("pdf-setup"));
    // The installer gets no arguments; the PDF is not handed to it.
    EXPECT_TRUE(launcher.Calls().at(1).request.arguments.isEmpty());
}

TEST_F(ViewerOpen, FamilyFilesGoToTheGenealogyViewerWithThePathAsOneArgument)
{
    MakeProgram(readers + "StirpexLite");
    Readers(kStirpex);
    // Blanks and quotes in the name would split or garble a command line; the path must arrive
    // whole, as one argument.
    const QString ged = Item("the \"Lind\" family 1890.ged", "0 HEAD\r\n");
    const QString ftw = Item("tree.FTW");
    Open(ged);
    Open(ftw); // no row of its own: the viewer on the disc reads it
    ASSERT_EQ(launcher.Calls().size(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(QFileInfo(launcher.Calls().at(i).request.program).fileName(), QStringLiteral("StirpexLite"));
        // The program receives the resolved path, so the expected value goes through ResolvePath
        // as well.
        EXPECT_EQ(launcher.Calls().at(i).request.arguments, QStringList({cv::fs::ResolvePath(i == 0 ? ged : ftw)}));
    }
    EXPECT_TRUE(prompt.Texts().isEmpty());
}

TEST_F(ViewerOpen, FilesNothingReadsGetTheirQuestionsOrTheMessage)
{
    // The two web pages come from the settings, which the fixture keeps in memory.
    settings->write("Playdeck", "Vendor Pages", "Brinmoor", "https://brinmoor.example");
    settings->write("Playdeck", "Vendor Pages", "Wrenfield", "https://wrenfield.example");
    // Two answers are enough for four files: just the first two ask a question, the others show a
    // message.
    prompt.QueueAnswers({cv::PromptAnswer::No, cv::PromptAnswer::No});
    Open(Item("family.fdb"));
    Open(Item("family.Wrf"));
    Open(Item("notes.xyz"));
    Open(Item("tree.ftw")); // no genealogy viewer on this disc
    // The extension is in capitals in the Wrenfield text, ".WRF" for a file named ".Wrf", and in
    // small letters in the last two.
    EXPECT_EQ(prompt.Texts(),
        QStringList({"It appears you don't have software to view Brinmoor files.\r\n\r\nWould you like to visit the "
                     "Brinmoor software web site?",
            "Wrenfield is required to open the .WRF file included with this presentation.\r\n\r\nWould you like to "
            "visit the software web site?",
            "It appears that you have no software installed that will read this \"xyz\" file.",
            "It appears that you have no software installed that will read this \"ftw\" file."}));
    EXPECT_EQ(prompt.Requests().at(0).icon, cv::PromptIcon::Question);
    EXPECT_EQ(prompt.Requests().at(2).icon, cv::PromptIcon::Exclamation);
    EXPECT_TRUE(launcher.Calls().isEmpty());
    // Clears the texts and requests of the first part before the next answer is queued.
    prompt.Reset();
    prompt.QueueAnswer(cv::PromptAnswer::Yes);
    Open(folder + "family.fdb");
    ASSERT_EQ(launcher.Calls().size(), 0); // no browser on this desktop: nothing opens, nothing runs
}

TEST_F(ViewerOpen, ProgramsAndLaunchersGivenAsItemsRunNothing)
{
    // This application claims the types of programs, launchers, scripts and plain text, so a
    // refusal below cannot be put down to having no application for them.
    sandbox.AddApplication("any.desktop", "Anything", "anything %f",
        "application/x-executable;application/x-desktop;application/x-shellscript;text/plain;");
    const QString elf = folder + "tool";
    // QFile::copy does not create folders, and Item has not yet been called to make this one.
    QDir().mkpath(folder);
    // A real executable without an extension, which is why the first message below quotes an empty
    // one.
    QFile::copy("/bin/true", elf);
    const QString launcherFile = Item("start.desktop", "[Desktop Entry]\nType=Application\nExec=touch /tmp/owned\n");
    const QString script = Item("run.sh", "#!/bin/sh\n");
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Yes is queued for each file, so that even a consent would show up as a started program.
    prompt.QueueAnswers({cv::PromptAnswer::Yes, cv::PromptAnswer::Yes, cv::PromptAnswer::Yes});
    Open(elf);
    Open(launcherFile);
    Open(script);
    EXPECT_TRUE(launcher.Calls().isEmpty());
    EXPECT_EQ(prompt.Texts(),
        QStringList({"It appears that you have no software installed that will read this \"\" file.",
            "It appears that you have no software installed that will read this \"desktop\" file.",
            "It appears that you have no software installed that will read this \"sh\" file."}));
}

TEST(ViewerOpenSound, SoundsMoviesAndSlideshowsStopTheSoundFirst)
{
    PlayerStartup::SetSoundTypes();
    // "a.mp3" stops the sound like the other media files, while pictures, documents and family
    // files leave it playing.
    const std::pair<const char*, bool> cases[] = {{"a.wav", true}, {"a.ogg", true}, {"a.mpg", true}, {"a.kslid", true},
        {"a.mp3", true}, {"a.pdf", false}, {"a.jpg", false}, {"a.ged", false}, {"a.rtf", false}};
    for (const auto& [name, stops] : cases)
        EXPECT_EQ(ItemOptions::StopsSoundFirst(QString::fromLatin1(name)), stops) << name;
}

// Gives each test a slideshow with a movie made from it, and a second, empty folder to save into.
class ViewerSaveAs : public ::testing::Test {
protected:
    ViewerSaveAs()
    {
        folder = cv::testing::MakeTempDir("saveas") + "/";
        elsewhere = cv::testing::MakeTempDir("elsewhere") + "/";
        WriteBytes(folder + "trip.kslid", "slides");
        WriteBytes(folder + "SlideShowMovies/trip.kslid.1.mpg", "movie bytes");
    }
    cv::FakePrompt prompt;
    cv::FakeFileChooser chooser;
    QString folder;
    QString elsewhere;
};

TEST_F(ViewerSaveAs, ASlideshowWithAMovieSavesTheMovieAndCancelCopiesNothing)
{
    const QString movie = folder + "SlideShowMovies/trip.kslid.1.mpg";
    // The movie stands in for the slideshow when there is one. An empty movie path gives the
    // slideshow itself, and with false as the second argument the movie is ignored.
    const QString source = ItemOptions::FileToActOn(folder + "trip.kslid", true, movie);
    EXPECT_EQ(source, movie);
    EXPECT_EQ(ItemOptions::FileToActOn(folder + "trip.kslid", true, QString()), folder + "trip.kslid");
    EXPECT_EQ(ItemOptions::FileToActOn(folder + "a.jpg", false, movie), folder + "a.jpg");

    // No answer is queued, so the chooser comes back cancelled.
    EXPECT_EQ(ItemOptions::ClickedSaveAs(source, nullptr), ItemOptions::Outcome::Cancelled);
    EXPECT_TRUE(QDir(elsewhere).isEmpty());
    chooser.QueueAnswer(elsewhere + "our trip"); // no extension typed: the movie's
    EXPECT_EQ(ItemOptions::ClickedSaveAs(source, nullptr), ItemOptions::Outcome::Saved);
    EXPECT_EQ(ReadAll(elsewhere + "our trip.mpg"), QByteArray("movie bytes"));
    EXPECT_EQ(chooser.Titles(), QStringList({"Save As...", "Save As..."}));
    // The first filter follows the extension of the source, here the movie's and not the
    // slideshow's.
    EXPECT_EQ(chooser.Filters().at(0), QStringLiteral("*.mpg (*.mpg);;All Files (*.*)"));
    EXPECT_EQ(chooser.DefaultNames().at(0), QStringLiteral("trip.kslid.1.mpg"));
    // Hidden files are listed too, so a temporary file left behind by the copying would fail this.
    EXPECT_EQ(QDir(elsewhere).entryList(QDir::Files | QDir::Hidden), QStringList({"our trip.mpg"}));
    EXPECT_TRUE(prompt.Texts().isEmpty());
}

TEST_F(ViewerSaveAs, ItsOwnSourceIsRefusedAndAnExistingFileIsReplacedOnlyOnYes)
{
    const QString source = folder + "trip.kslid";
    // Copying a file onto itself could empty it, so the content is compared after the refusal.
    chooser.QueueAnswer(source);
    EXPECT_EQ(ItemOptions::ClickedSaveAs(source, nullptr), ItemOptions::Outcome::Refused);
    EXPECT_EQ(ReadAll(source), QByteArray("slides"));
    ASSERT_EQ(prompt.Texts().size(), 1);
    EXPECT_TRUE(prompt.Texts().at(0).startsWith("There was a problem saving this item.\r\n\r\n"));

    WriteBytes(elsewhere + "old.kslid", "keep me");
    // The answer is for the question whether to replace the file; choosing the name does not
    // settle it.
    prompt.QueueAnswer(cv::PromptAnswer::No);
    chooser.QueueAnswer(elsewhere + "old.kslid");
    EXPECT_EQ(ItemOptions::ClickedSaveAs(source, nullptr), ItemOptions::Outcome::Cancelled);
    EXPECT_EQ(ReadAll(elsewhere + "old.kslid"), QByteArray("keep me"));
    prompt.QueueAnswer(cv::PromptAnswer::Yes);
    chooser.QueueAnswer(elsewhere + "old.kslid");
    EXPECT_EQ(ItemOptions::ClickedSaveAs(source, nullptr), ItemOptions::Outcome::Saved);
    EXPECT_EQ(ReadAll(elsewhere + "old.kslid"), QByteArray("slides"));

    // A folder that does not exist makes the copy fail with the same message as the refusal, but
    // with another outcome.
    chooser.QueueAnswer(elsewhere + "no such folder/x.kslid");
    EXPECT_EQ(ItemOptions::ClickedSaveAs(source, nullptr), ItemOptions::Outcome::Failed);
    EXPECT_TRUE(prompt.Texts().last().startsWith("There was a problem saving this item.\r\n\r\n"));
}

} // namespace
