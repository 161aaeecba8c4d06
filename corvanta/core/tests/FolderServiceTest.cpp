/*
 * Checks how a folder kind and number become a path, and how such paths are created on disk. The
 * paths depend on the global ProjectState, so the fixture saves that record, sets known values and
 * puts the old ones back after each test. Other tests change an environment variable or create
 * real folders, and compare what the functions return with what is then on disk.
 */
#include "Module3.h"
#include "ProjectState.h"
#include "TestEnvironment.h"
#include "mdlRaredoFolders.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace mdlRaredo;

namespace {

class FolderService : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved = ProjectState;
        ProjectState.ProjectsFolder = QStringLiteral("/P/");
        ProjectState.ProjectNumber = 12;
    }
    void TearDown() override { ProjectState = saved; }
    ProjectStateRecord saved;
};

TEST_F(FolderService, KindsGiveTheirPaths)
{
    const QString data = cv::testing::TestHome() + "/.local/share/Corvanta/";
    const QString local = cv::testing::TestHome() + "/.local/state/Corvanta/";
    struct Case {
        qint32 kind;
        qint32 number;
        QString path;
    };
    // The number's meaning depends on the kind: {6, 7} picks project 7, while {3, 2} picks item 2
    // inside current project 12, and kind 2 ignores its 99. Project numbers are padded to five
    // digits but not cut, so 123456 keeps six, and the minus of -1 stands before the padding.
    // Kinds outside 1 to 21 give "/".
    const Case cases[] = {
        {1, 7, "/P/KVP00007/"},
        {1, -1, "/P/KVP-00001/"},
        {1, 123456, "/P/KVP123456/"},
        {1, CurrentProject, "/P/KVP00012/"},
        {2, 99, "/P/KVP00012/"},
        {3, CurrentProject, "/P/KVP00012/History/"},
        {3, 2, "/P/KVP00012/History/HST00002/"},
        {4, 3, "/P/KVP00012/Pictures/PCT00003/"},
        {5, CurrentProject, "/P/KVP00012/Media/"},
        {6, CurrentProject, "/P/KVP00012/FrontPg/"},
        {6, 7, "/P/KVP00007/FrontPg/"},
        {7, 1, "/P/KVP00012/Misc/MSC00001/"},
        {8, 0, local + "Images/Backgrounds/"},
        {9, 0, local + "Images/Buttons/"},
        {10, 0, data + "ImageDesigner/"},
        {11, CurrentProject, "/P/KVP00012/Files/"},
        {11, 3, "/P/KVP00012/Files/FILES00000003/"},
        {12, 0, local + "Templates/"},
        {13, 0, data + "Temp/"},
        {14, 0, local + "Readers/"},
        {15, 7, "/P/KVP00007/DVDMenu/"},
        {16, CurrentProject, "/P/KVP00012/DiscLabel/"},
        {17, 0, data + "DVDBurnTemp/"},
        {18, 0, cv::ProgramFolder()},
        {19, 0, data + "ImageDesigner/Undo/"},
        {20, 0, local + "ImageLibraryThumbs/"},
        {21, 0, local + "JumpStarts/"},
        {0, 0, "/"},
        {22, 0, "/"},
        {-5, 0, "/"},
    };
    for (const Case& c : cases) {
        const QString path = GetFolder(c.kind, c.number);
        EXPECT_EQ(path, c.path) << "kind " << c.kind << " number " << c.number;
        EXPECT_TRUE(path.endsWith('/'));
    }
    // CurrentProject is looked up at the time of the call, so -1 and 0 are formatted like other
    // numbers.
    ProjectState.ProjectNumber = -1;
    EXPECT_EQ(GetFolder(2, CurrentProject), QStringLiteral("/P/KVP-00001/"));
    ProjectState.ProjectNumber = 0;
    EXPECT_EQ(GetFolder(2, CurrentProject), QStringLiteral("/P/KVP00000/"));
}

TEST_F(FolderService, DataFoldersFollowTheEnvironment)
{
    const QByteArray savedData = qgetenv("XDG_DATA_HOME");
    // The value already ends in a slash, which must not be doubled in the result.
    qputenv("XDG_DATA_HOME", "/elsewhere/data/");
    EXPECT_EQ(Module3::GetDataFolder(1), QStringLiteral("/elsewhere/data/Corvanta/"));
    // A value of blanks counts as not set and gives the default below the home folder.
    qputenv("XDG_DATA_HOME", "   ");
    EXPECT_EQ(Module3::GetDataFolder(1), cv::testing::TestHome() + "/.local/share/Corvanta/");
    qputenv("XDG_DATA_HOME", savedData);
    EXPECT_EQ(Module3::GetDataFolder(3), cv::ProgramFolder());
    EXPECT_TRUE(cv::ProgramFolder().endsWith('/'));
    // A QString can hold a null character in its middle, so the cut has to be made explicitly.
    EXPECT_EQ(Module3::TrimAtNull(QStringLiteral("abc") + QChar(0) + "def"), QStringLiteral("abc"));
    EXPECT_EQ(Module3::TrimAtNull(QStringLiteral("abc")), QStringLiteral("abc"));
}

TEST_F(FolderService, MakePathCreatesOwnerOnlyFolders)
{
    const QString base = cv::testing::MakeTempDir();
    ProjectState.ProjectsFolder = base + "/Projects/";
    // Neither Projects nor KVP00007 exists yet; the parents are created along with FrontPg.
    ASSERT_TRUE(MakeFolderPath(6, 7));
    const QFileInfo made(base + "/Projects/KVP00007/FrontPg");
    EXPECT_TRUE(made.isDir());
    EXPECT_EQ(made.permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), QFileDevice::Permissions());
    EXPECT_TRUE(MakePath(base + "/Projects/KVP00007"));  // all there: nothing to do
    // Backslashes are taken as separators, so this makes a/b and not one folder with backslashes
    // in its name.
    EXPECT_TRUE(MakePath(base + "\\a\\b\\"));
    EXPECT_TRUE(QFileInfo(base + "/a/b").isDir());
    // A plain file in the middle of the path cannot become a folder, so the call must report
    // failure.
    cv::testing::WriteBytes(base + "/file", "x");
    EXPECT_FALSE(MakePath(base + "/file/sub"));
}

TEST_F(FolderService, DataSubfoldersAndJumpStarts)
{
    // The list outlives a single test, so it is emptied first. The second call below finds the
    // folder there and must not add its name again.
    FirstRunFolders().clear();
    ASSERT_TRUE(EnsureDataSubfolder(QStringLiteral("JumpStarts")));
    ASSERT_TRUE(EnsureDataSubfolder(QStringLiteral("JumpStarts")));
    EXPECT_EQ(FirstRunFolders(), QStringList{"JumpStarts"});
    EXPECT_FALSE(JumpStartsExist());
    cv::testing::WriteBytes(GetFolder(21, 0) + "readme.txt", "only a file");
    EXPECT_FALSE(JumpStartsExist());
    QDir().mkpath(GetFolder(21, 0) + "Family Album");
    EXPECT_TRUE(JumpStartsExist());
}

}  // namespace
