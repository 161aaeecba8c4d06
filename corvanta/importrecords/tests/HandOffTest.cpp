/*
 * Checks how an importer takes over its hand-off file: where the file lies, how its fields are
 * read and corrected, and that it is gone afterwards. WriteHandOff puts a file where ReadHandOff
 * looks for it under the same program name. ReadHandOff uses that file up, so a test that reads
 * again has to write again. CheckProject then works on the returned values and reports through a
 * FakePrompt when there is no usable project.
 */
#include "FakePrompt.h"
#include "ImportHandOff.h"
#include "Module3.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace cv::importers;
using cv::testing::MakeTempDir;
using cv::testing::WriteBytes;

namespace {

const QString kProgram = QStringLiteral("Pull Folder");

// The data folder may not exist yet, so it is made before the file is written.
void WriteHandOff(const QString& text)
{
    QDir().mkpath(Module3::GetDataFolder(1));
    WriteBytes(HandOffPath(kProgram), text.toUtf8());
}

// Writes one field line at depth 0, with no tab in front. The value goes in unchanged, so it must
// not hold field marks itself.
QString Field(const QString& name, const QString& value)
{
    return name + QStringLiteral(" &{") + value + QStringLiteral("}&\r\n");
}

TEST(HandOff, IsNamedAfterTheProgramFile)
{
    EXPECT_EQ(HandOffPath(QStringLiteral("Pull Brinmoor")), Module3::GetDataFolder(1) + "Pull Brinmoor.knvl");
}

TEST(HandOff, IsReadTrimmedAndDeleted)
{
    const QString project = MakeTempDir(QStringLiteral("project"));
    const QString from = MakeTempDir(QStringLiteral("from"));
    // One path ends in "/" and the other in "\", so both kinds of separator are seen to be cut.
    WriteHandOff(Field("ProjectFolder", project + "/") + Field("FromFolder", from + "\\")
        + Field("RootFolder", "FILES00000042") + Field("theFile", "/x/family.fdb"));
    // A read-only hand-off goes too.
    QFile::setPermissions(HandOffPath(kProgram), QFile::ReadOwner);

    const HandOff h = ReadHandOff(kProgram);
    EXPECT_TRUE(h.found);
    EXPECT_EQ(h.ProjectFolder, project);
    EXPECT_EQ(h.FromFolder, from);
    EXPECT_EQ(h.RootFolder, "(root)"); // no such folder in the project
    EXPECT_EQ(h.theFile, "/x/family.fdb");
    EXPECT_FALSE(QFileInfo::exists(HandOffPath(kProgram)));

    cv::FakePrompt prompt;
    EXPECT_TRUE(CheckProject(h, "Folder Import"));
    EXPECT_TRUE(prompt.Requests().isEmpty());
}

TEST(HandOff, OnlyOneTrailingSeparatorGoes)
{
    // Just one separator is taken, so "/tmp/p//" keeps the other and becomes "/tmp/p/". The
    // project need not exist for this.
    WriteHandOff(Field("ProjectFolder", "/tmp/p//"));
    EXPECT_EQ(ReadHandOff(kProgram).ProjectFolder, "/tmp/p/");
}

TEST(HandOff, FieldNamesMatchWithoutCase)
{
    WriteHandOff(Field("projectfolder", "/a") + Field("FROMFOLDER", "/b"));
    const HandOff h = ReadHandOff(kProgram);
    EXPECT_EQ(h.ProjectFolder, "/a");
    EXPECT_EQ(h.FromFolder, "/b");
}

TEST(HandOff, RootFolderMustBeAFolderOfTheProject)
{
    const QString project = MakeTempDir(QStringLiteral("project"));
    // The project's folders as another system may have cased them.
    QDir().mkpath(project + "/files/files00000003");
    QDir().mkpath(project + "/files/Holiday");
    struct Case {
        QString root;
        QString expected;
    };
    // A root folder is kept when it is a bare folder key that exists in the project; otherwise
    // "(root)" takes its place. The kept value has the spelling of the hand-off, not that on disk.
    const Case cases[] = {
        {"FILES00000003", "FILES00000003"}, // found whatever the case on disk
        {"FILES00000004", "(root)"}, // not there
        {"Holiday", "(root)"}, // there, but no folder key
        {"../files/FILES00000003", "(root)"}, // not a bare name
        {"(root)", "(root)"},
    };
    for (const Case& c : cases) {
        WriteHandOff(Field("ProjectFolder", project) + Field("RootFolder", c.root));
        EXPECT_EQ(ReadHandOff(kProgram).RootFolder, c.expected) << c.root.toStdString();
    }
}

TEST(HandOff, WithoutAProjectTheProgramEndsWithTheMessage)
{
    // A null string stands for "write no file", while an empty field value still gives a file; the
    // loop tells them apart with isNull().
    const QString texts[] = {
        QString(), // no hand-off file at all
        Field("FromFolder", "/tmp"), // no ProjectFolder
        Field("ProjectFolder", ""),
        Field("ProjectFolder", "/no/such/project/"),
    };
    for (const QString& text : texts) {
        QFile::remove(HandOffPath(kProgram));
        QDir().mkpath(Module3::GetDataFolder(1));
        // The listing is taken before the hand-off is written, so the comparison at the end shows
        // that reading it leaves nothing else behind in the folder.
        const QStringList before = QDir(Module3::GetDataFolder(1)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        if (!text.isNull())
            WriteHandOff(text);
        const HandOff h = ReadHandOff(kProgram);
        // found says that there was a file, not that its project can be used; the latter is for
        // CheckProject to decide.
        EXPECT_EQ(h.found, !text.isNull());
        cv::FakePrompt prompt;
        EXPECT_FALSE(CheckProject(h, "Folder Import"));
        ASSERT_EQ(prompt.Requests().size(), 1);
        EXPECT_EQ(prompt.Requests()[0].text, "No Project information found.");
        EXPECT_EQ(prompt.Requests()[0].title, "Folder Import");
        EXPECT_EQ(prompt.Requests()[0].icon, cv::PromptIcon::Exclamation);
        EXPECT_FALSE(QFileInfo::exists(HandOffPath(kProgram)));
        EXPECT_EQ(QDir(Module3::GetDataFolder(1)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    }
}

} // namespace
