/*
 * Covers the list of file readers from file to dialog and back. SaveReaderList and LoadReaderList
 * turn readers.knvl into records, FieldsForReader and RecordFromFields turn a record into dialog
 * fields and back, and ChooseReaderProgram and RemoveReaderProgram change the programs in the
 * Readers folder. The tests share the rule that a record may name only a file directly in that
 * folder. Choosing and removing ask through the fake prompt and report by their result whether the
 * step went through.
 */
#include "FakeFileChooser.h"
#include "FakePrompt.h"
#include "FreshAccount.h"
#include "ReaderRecords.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using cv::testing::ReadBytes;
using cv::testing::WriteBytes;
using namespace mdlRaredo;

namespace {

// Gives the exact bytes of one entry. The extra line end that closes the whole list is not part of
// it, so callers add it once at the end.
QByteArray Block(const char* file, const char* ext, const char* desc, const char* use)
{
    return QByteArray("!~{Reader\r\n\tfilename &{") + file + "}&\r\n\textensions &{" + ext
        + "}&\r\n\tshort description &{" + desc + "}&\r\n\tuse &{" + use + "}&\r\nReader}~!\r\n";
}

class ReaderRecords : public ::testing::Test {
protected:
    // The members are constructed before SetUp runs, so ReadersFolder() is asked for only once the
    // account exists.
    void SetUp() override { QDir().mkpath(ReadersFolder()); }
    QString List() const { return ReadersFolder() + "readers.knvl"; }
    FreshAccount account;
    cv::FakePrompt prompt;
};

TEST_F(ReaderRecords, TheListIsWrittenByteForByte)
{
    ASSERT_TRUE(SaveReaderList({{"view", "pdf, PDFA", "Viewer", "1"}, {"tree", "ged", "Tree viewer", "0"}}));
    EXPECT_EQ(ReadBytes(List()),
        Block("view", "pdf, PDFA", "Viewer", "1") + Block("tree", "ged", "Tree viewer", "0") + "\r\n");
    // Saving an empty list does not delete the file; it leaves just the closing line end.
    ASSERT_TRUE(SaveReaderList({}));
    EXPECT_EQ(ReadBytes(List()), "\r\n");
}

TEST_F(ReaderRecords, OnlyReaderObjectsAndTheirFourFieldsAreKept)
{
    // The three objects differ in the case of their name, and only the exact "Reader" counts. In
    // that one the missing description gets a default text, "colour" is dropped and "yes" is kept
    // as it stands.
    WriteBytes(List(),
        "!~{READER\r\n\tfilename &{upper}&\r\nREADER}~!\r\n"
        "!~{Reader\r\n\tfilename &{plain}&\r\n\textensions &{txt}&\r\n\tcolour &{red}&\r\n\tuse &{yes}&\r\nReader}~!\r\n"
        "!~{reader\r\n\tfilename &{lower}&\r\nreader}~!\r\n\r\n");
    const QList<ReaderRecord> readers = LoadReaderList();
    ASSERT_EQ(readers.size(), 1);
    EXPECT_EQ(readers[0], (ReaderRecord {"plain", "txt", "(no description)", "yes"}));
    SaveReaderList(readers);
    EXPECT_EQ(ReadBytes(List()), Block("plain", "txt", "(no description)", "yes") + "\r\n");
    // No file: an empty list, and the Readers folder is made.
    QDir(ReadersFolder()).removeRecursively();
    EXPECT_TRUE(LoadReaderList().isEmpty());
    EXPECT_TRUE(QFileInfo(ReadersFolder()).isDir());
}

TEST_F(ReaderRecords, ANameThatIsNotBareCountsAsMissing)
{
    WriteBytes(ReadersFolder() + "view", "program");
    WriteBytes(account.root + "/outside", "keep");
    EXPECT_FALSE(ReaderProgramPath("view").isEmpty());
    // A bare name is found whatever its case.
    EXPECT_FALSE(ReaderProgramPath("VIEW").isEmpty());
    // Empty names and names with a path give no program, even where the path might lead to a real
    // file. "gone" is bare but has no file, and is answered the same way.
    for (const QString& name : {"", "../outside", "../../outside", "sub/view", "readers.knvl", "gone"})
        EXPECT_TRUE(ReaderProgramPath(name).isEmpty()) << name.toStdString();

    // Modify shows the prompt and "-"; Remove asks nothing and deletes nothing.
    const ReaderFields f = FieldsForReader({"../outside", "x", "Outside", "1"});
    EXPECT_EQ(f.program, kBrowseForReader);
    EXPECT_EQ(f.size, "-");
    EXPECT_EQ(f.date, "-");
    EXPECT_TRUE(f.include);
    // The result is true although nothing was deleted: there is no program of this reader to
    // remove, so nothing stands in the way.
    EXPECT_TRUE(RemoveReaderProgram({"../outside", "x", "Outside", "1"}));
    EXPECT_TRUE(prompt.Requests().isEmpty());
    EXPECT_EQ(ReadBytes(account.root + "/outside"), "keep");
}

TEST_F(ReaderRecords, TheDialogShowsAnExistingProgramAndTheUseFlag)
{
    // 2500 bytes show as "3 KB" and the 3-byte program further down as "1 KB", so sizes are
    // rounded up.
    WriteBytes(ReadersFolder() + "view", QByteArray(2500, 'x'));
    ReaderFields f = FieldsForReader({"view", "pdf", "Viewer", "1"});
    EXPECT_EQ(f.program, "view");
    EXPECT_EQ(f.size, "3 KB");
    EXPECT_NE(f.date, "-");
    EXPECT_TRUE(f.include);
    // Only the exact text "1" ticks the box; even a leading blank turns it off.
    for (const QString& use : {"", "0", "yes", " 1"})
        EXPECT_FALSE(FieldsForReader({"view", "pdf", "Viewer", use}).include) << use.toStdString();
    f.include = false;
    EXPECT_EQ(RecordFromFields(f), (ReaderRecord {"view", "pdf", "Viewer", "0"}));
}

TEST_F(ReaderRecords, AChosenProgramStaysAProgramInTheReadersFolder)
{
    cv::FakeFileChooser chooser;
    const QString outside = cv::testing::MakeTempDir("download");
    const QFile::Permissions program = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
        | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
    WriteBytes(outside + "/viewer", "#!/bin/sh\n");
    // WriteBytes makes a plain file, so the right to execute has to be set by hand before the copy
    // can be expected to carry it.
    QFile::setPermissions(outside + "/viewer", program);
    WriteBytes(outside + "/notes.txt", "text");

    ReaderFields f;
    chooser.QueueAnswer(outside + "/viewer");
    ASSERT_TRUE(ChooseReaderProgram(nullptr, f));
    EXPECT_TRUE(QFileInfo(ReadersFolder() + "viewer").isExecutable());
    // Replaced on Yes, the new copy is a program too.
    prompt.QueueAnswer(cv::PromptAnswer::Yes);
    chooser.QueueAnswer(outside + "/viewer");
    ASSERT_TRUE(ChooseReaderProgram(nullptr, f));
    EXPECT_TRUE(QFileInfo(ReadersFolder() + "viewer").isExecutable());
    // A file that was not a program does not become one.
    chooser.QueueAnswer(outside + "/notes.txt");
    ASSERT_TRUE(ChooseReaderProgram(nullptr, f));
    // Together with the checks above, this shows that the right to execute comes from the chosen
    // file and is not given to every copy.
    EXPECT_FALSE(QFileInfo(ReadersFolder() + "notes.txt").isExecutable());
}

TEST_F(ReaderRecords, ChoosingAProgramCopiesItAndAsksBeforeReplacing)
{
    cv::FakeFileChooser chooser;
    const QString outside = cv::testing::MakeTempDir("download");
    WriteBytes(outside + "/viewer", "new");

    ReaderFields f;
    // Cancelled, then a path that names nothing: nothing changes.
    chooser.QueueAnswer("");
    chooser.QueueAnswer(outside + "/missing");
    EXPECT_FALSE(ChooseReaderProgram(nullptr, f));
    EXPECT_FALSE(ChooseReaderProgram(nullptr, f));
    EXPECT_EQ(f.program, kBrowseForReader);
    EXPECT_EQ(chooser.Titles().value(0), "Select File Reader");
    EXPECT_TRUE(chooser.Filters().value(0).startsWith("All files (*)"));

    chooser.QueueAnswer(outside + "/viewer");
    ASSERT_TRUE(ChooseReaderProgram(nullptr, f));
    // Only the bare name goes into the fields, without the folder it was chosen from.
    EXPECT_EQ(f.program, "viewer");
    EXPECT_EQ(f.size, "1 KB");
    EXPECT_EQ(ReadBytes(ReadersFolder() + "viewer"), "new");
    EXPECT_TRUE(prompt.Requests().isEmpty());

    // The same name again: No keeps the folder and the fields; Yes replaces.
    WriteBytes(outside + "/viewer", "newer");
    // A different name is planted so that an unwanted change to the fields would show when the
    // answer is No.
    f.program = "other";
    prompt.QueueAnswers({cv::PromptAnswer::No, cv::PromptAnswer::Yes});
    chooser.QueueAnswer(outside + "/viewer");
    EXPECT_FALSE(ChooseReaderProgram(nullptr, f));
    EXPECT_EQ(f.program, "other");
    EXPECT_EQ(ReadBytes(ReadersFolder() + "viewer"), "new");
    chooser.QueueAnswer(outside + "/viewer");
    EXPECT_TRUE(ChooseReaderProgram(nullptr, f));
    EXPECT_EQ(ReadBytes(ReadersFolder() + "viewer"), "newer");
    ASSERT_EQ(prompt.Requests().size(), 2);
    EXPECT_EQ(prompt.Requests()[0].text, "Overwrite existing file?");
    EXPECT_EQ(prompt.Requests()[0].buttons, cv::PromptButtons::YesNo);
    EXPECT_EQ(prompt.Requests()[0].icon, cv::PromptIcon::Question);
}

TEST_F(ReaderRecords, OkChecksInOrder)
{
    // All three fields start out wrong and are mended one by one, so each check shows which
    // problem is reported first. Blanks count as empty.
    ReaderFields f;
    f.description = "  ";
    f.extensions = " ";
    EXPECT_EQ(CheckReaderFields(f), ReaderProblem::NoProgram);
    // The program must be there as a file; a name alone would still give NoProgram.
    WriteBytes(ReadersFolder() + "view", "p");
    f.program = "view";
    EXPECT_EQ(CheckReaderFields(f), ReaderProblem::NoDescription);
    f.description = "Viewer";
    EXPECT_EQ(CheckReaderFields(f), ReaderProblem::NoExtensions);
    f.extensions = "pdf, txt";
    EXPECT_EQ(CheckReaderFields(f), ReaderProblem::None);
    EXPECT_EQ(ReaderProblemText(ReaderProblem::NoProgram), "No Reader Program Selected");
    EXPECT_EQ(ReaderProblemText(ReaderProblem::NoDescription), "Please enter a description.");
    EXPECT_EQ(ReaderProblemText(ReaderProblem::NoExtensions),
        "Please enter at least one file extension for this reader.");
}

TEST_F(ReaderRecords, RemovingAsksOnlyWhenTheProgramIsThere)
{
    WriteBytes(ReadersFolder() + "view", "p");
    EXPECT_TRUE(RemoveReaderProgram({"gone", "", "", ""}));
    EXPECT_TRUE(prompt.Requests().isEmpty());

    // No returns false and keeps the program, Yes deletes it and returns true. The reader without
    // a program used up no answer, so both are left for "view".
    prompt.QueueAnswers({cv::PromptAnswer::No, cv::PromptAnswer::Yes});
    EXPECT_FALSE(RemoveReaderProgram({"view", "", "", ""}));
    EXPECT_TRUE(QFileInfo::exists(ReadersFolder() + "view"));
    EXPECT_TRUE(RemoveReaderProgram({"view", "", "", ""}));
    EXPECT_FALSE(QFileInfo::exists(ReadersFolder() + "view"));
    ASSERT_EQ(prompt.Requests().size(), 2);
    EXPECT_EQ(prompt.Requests()[0].text,
        "Delete this reader?\r\n\r\n(You can always uncheck the \"Use\" box instead.)");
    EXPECT_EQ(prompt.Requests()[0].icon, cv::PromptIcon::Question);
}

} // namespace
