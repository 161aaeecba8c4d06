/*
 * Checks CreateNewFolder against a temporary project and a settings store in memory, so that the
 * folder counter starts absent in each test. A test prepares the Files folder and perhaps the
 * counter, makes folders, and then compares the returned name, the counter, the directories and
 * the bytes of the folder list. The failure tests also read the message from a FakePrompt, which
 * must exist before the call.
 */
#include "FakePrompt.h"
#include "SettingsStore.h"
#include "TestEnvironment.h"
#include "mdlFileFormat.h"
#include "mdlImportsError.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

using cv::testing::MakeTempDir;
using cv::testing::ReadBytes;
using cv::testing::WriteBytes;

namespace {

class CreateNewFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The store has to be in place before Counter or SetCounter runs, since both go through
        // cv::Settings().
        cv::SetSettingsStore(std::make_shared<cv::MemorySettingsStore>());
        project = MakeTempDir(QStringLiteral("project"));
    }
    void TearDown() override { cv::SetSettingsStore(nullptr); }

    // "(absent)" tells a counter that was never written from one that holds an empty text.
    QString Counter() const { return cv::Settings().read("Corvanta", "Corvanta", "FILES").value_or("(absent)"); }
    void SetCounter(const QString& value) { cv::Settings().write("Corvanta", "Corvanta", "FILES", value); }

    QString project;
};

TEST_F(CreateNewFolderTest, FirstFolderOfAFreshCounter)
{
    // The first test starts with an empty Files folder, so both the list and its first record come
    // from the call.
    QDir().mkpath(project + "/Files");
    cv::FakePrompt prompt;
    EXPECT_EQ(mdlImportsError::CreateNewFolder(project, "(root)", "Brinmoor Import", true), "FILES00000001");
    EXPECT_EQ(Counter(), "1");
    EXPECT_TRUE(QFileInfo(project + "/Files/FILES00000001").isDir());
    EXPECT_EQ(ReadBytes(project + "/Files/Folders.knvl"),
        "!~{Folder\r\n"
        "\tname &{FILES00000001}&\r\n"
        "\ttitle &{Brinmoor Import}&\r\n"
        "\tparent &{(root)}&\r\n"
        "\tdefault opened &{True}&\r\n"
        "Folder}~!\r\n"
        "\r\n");
    EXPECT_TRUE(prompt.Requests().isEmpty());
}

TEST_F(CreateNewFolderTest, SkipsFoldersOnDiskAndAppendsWhateverTheCase)
{
    // Made on another system: "FILES" and "FOLDERS.KNVL" in other cases.
    QDir().mkpath(project + "/FILES/FILES00000006");
    QDir().mkpath(project + "/FILES/FILES00000007");
    // This list ends without the usual empty line, so the comparison below also shows that new
    // text joins directly after the old bytes.
    const QByteArray before = "!~{Folder\r\n\tname &{FILES00000006}&\r\nFolder}~!\r\n";
    WriteBytes(project + "/FILES/FOLDERS.KNVL", before);

    struct Case {
        QString counter;
        QString expected;
    };
    // The cases build on each other: the first makes folder 8, and the second, starting lower, has
    // to step over that one too.
    const Case cases[] = {
        {"6", "FILES00000008"}, // 7 is there
        {"5", "FILES00000009"}, // 6, 7 and now 8 are there
    };
    QByteArray expected = before;
    for (const Case& c : cases) {
        SetCounter(c.counter);
        EXPECT_EQ(mdlImportsError::CreateNewFolder(project, "FILES00000006", "Smith, John", false), c.expected);
        // The counter holds the plain number without leading zeros, so the last digit of the name
        // is enough: "FILES00000008" leaves "8".
        EXPECT_EQ(Counter(), c.expected.right(1));
        expected += "!~{Folder\r\n\tname &{" + c.expected.toLatin1()
            + "}&\r\n\ttitle &{Smith, John}&\r\n\tparent &{FILES00000006}&\r\n\tdefault opened &{True}&\r\n"
              "Folder}~!\r\n\r\n";
    }
    EXPECT_EQ(ReadBytes(project + "/FILES/FOLDERS.KNVL"), expected);
    // A single file in the folder proves that no second list called "Folders.knvl" was started
    // beside the one in capitals.
    EXPECT_EQ(QDir(project + "/FILES").entryList(QDir::Files), QStringList {"FOLDERS.KNVL"});
}

TEST_F(CreateNewFolderTest, ATitleFromOutsideNeverBreaksTheRecord)
{
    QDir().mkpath(project + "/Files");
    // The title holds the end mark of a field, a line break and the start mark of an object.
    // Written as it stands, it would close its own field early and open another record.
    const QString title = QStringLiteral("Smith }& Jones\r\n!~{Folder");
    const QString name = mdlImportsError::CreateNewFolder(project, "(root)", title, true);
    const ParsedRecord list = mdlFileFormat::ParseRecord(mdlFileFormat::LoadFile(project + "/Files/Folders.knvl"));
    // One object, with the fields after the title still readable, shows that the marks in the
    // title did not take effect.
    ASSERT_EQ(list.ObjectCount, 1);
    const ParsedRecord folder = mdlFileFormat::ParseRecord(list.ObjectBodies[0]);
    EXPECT_EQ(mdlFileFormat::GetField(folder, "name", ""), name);
    EXPECT_EQ(mdlFileFormat::GetField(folder, "parent", ""), "(root)");
    EXPECT_EQ(mdlFileFormat::GetField(folder, "default opened", ""), "True");
}

TEST_F(CreateNewFolderTest, ANonNumericCounterIsAnError)
{
    QDir().mkpath(project + "/Files");
    SetCounter("seven");
    cv::FakePrompt prompt;
    // The name is empty because the failure comes while the number is being taken, before there is
    // a number to name a folder after.
    EXPECT_EQ(mdlImportsError::CreateNewFolder(project, "(root)", "Locations", true), "");
    ASSERT_EQ(prompt.Requests().size(), 1);
    EXPECT_EQ(prompt.Requests()[0].text, "Error creating new folder 'Locations': Type mismatch");
    EXPECT_EQ(prompt.Requests()[0].buttons, cv::PromptButtons::Ok);
    EXPECT_EQ(Counter(), "seven");
    EXPECT_FALSE(QFileInfo::exists(project + "/Files/Folders.knvl"));
}

TEST_F(CreateNewFolderTest, AFolderListThatCannotBeWrittenReturnsTheChosenName)
{
    QDir().mkpath(project + "/Files/Folders.knvl"); // a folder where the list should be
    cv::FakePrompt prompt;
    EXPECT_EQ(mdlImportsError::CreateNewFolder(project, "(root)", "Temples", true), "FILES00000001");
    ASSERT_EQ(prompt.Requests().size(), 1);
    EXPECT_TRUE(prompt.Requests()[0].text.startsWith("Error creating new folder 'Temples': "));
    // The counter has moved on although no record was written, because the number is taken before
    // the list is touched.
    EXPECT_EQ(Counter(), "1");
}

} // namespace
