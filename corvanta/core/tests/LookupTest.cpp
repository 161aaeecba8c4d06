/*
 * Runs the lookups of files, item records, folder records and projects against real files, then
 * the stored folder history and a copy onto a locked file. Tests write what they need below the
 * fixture's temporary folders, call the function and compare its result. The functions take no
 * project argument and work from ProjectState, so the project number must be set before they are
 * called. The recorded prompt serves as a second check: a search that finds nothing must also stay
 * silent, unless a test expects a report.
 */
#include "ProjectFixture.h"
#include "ProjectLock.h"
#include "mdlRaredoLookup.h"
#include "mdlRaredoShellCopy.h"

#include <QFileInfo>

#include <sys/stat.h>

using namespace mdlRaredo;
using cv::testing::ReadBytes;
using cv::testing::WriteBytes;

namespace {

class Lookup : public ProjectFixture {
protected:
    // The base set-up has to run first: it replaces ProjectState and sets the number to -1, which
    // would undo the 2 given here.
    void SetUp() override
    {
        ProjectFixture::SetUp();
        ProjectState.ProjectNumber = 2;
        // Only the path is built. The Files folder does not exist until a test writes into it, and
        // the test without a Files folder relies on that.
        files = ProjectFolder(2) + "Files/";
    }
    QString files;
};

TEST_F(Lookup, FindFileInProjectByNameAndSize)
{
    WriteBytes(files + "FILES00000002/photo.jpg", QByteArray(20, 'b'));
    // The name on disk is in capitals, yet the table expects "photo.jpg" back: the result carries
    // the name as it was asked for, not as it is stored.
    WriteBytes(files + "FILES00000001/PHOTO.JPG", QByteArray(10, 'a'));
    WriteBytes(files + "FILES00000003/other.jpg", QByteArray(30, 'c'));
    WriteBytes(files + "folders.knvl", "");
    // Name and size must both fit: 30 is the size of other.jpg, so "photo.jpg" with 30 finds
    // nothing. Path steps, wildcards and an empty name are no matches either, even where a file
    // like that exists.
    const struct {
        const char* name;
        qint32 size;
        const char* found;
    } cases[] = {
        {"photo.jpg", kAnySize, "FILES00000001/photo.jpg"}, // first in listing order, any capitals
        {"photo.jpg", 20, "FILES00000002/photo.jpg"},
        {"photo.jpg", 10, "FILES00000001/photo.jpg"},
        {"photo.jpg", 30, ""},
        {"missing.jpg", kAnySize, ""},
        {"../FILES00000003/other.jpg", kAnySize, ""},
        {"*.jpg", kAnySize, ""},
        {"", kAnySize, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FindFileInProject(QString::fromLatin1(c.name), c.size), QString::fromLatin1(c.found))
            << c.name << " " << c.size;
    EXPECT_TRUE(prompt.Requests().isEmpty());
}

TEST_F(Lookup, FindFileInProjectWithoutFilesFolderFindsNothing)
{
    EXPECT_EQ(FindFileInProject(QStringLiteral("photo.jpg"), kAnySize), QString());
    EXPECT_TRUE(prompt.Requests().isEmpty());
}

TEST_F(Lookup, ItemAndFolderRecordsIgnoreCase)
{
    using mdlFileFormat::BeginObject;
    using mdlFileFormat::EndObject;
    using mdlFileFormat::FieldLine;
    // The record writers keep their nesting depth between calls, so it is set back before a new
    // text is built.
    mdlFileFormat::ResetDepth();
    // The second and third records differ only in the capitals of their file name. The search must
    // stop at the earlier one, which gives "Grandma" and not "Second copy".
    const QString items = BeginObject("Picture") + FieldLine("filename", "first.jpg") + EndObject("Picture")
        + BeginObject("Picture") + FieldLine("filename", "PHOTO.jpg") + FieldLine("title", "Grandma")
        + EndObject("Picture") + BeginObject("Picture") + FieldLine("filename", "photo.jpg")
        + FieldLine("title", "Second copy") + EndObject("Picture");
    QDir().mkpath(files + "FILES00000001");
    mdlFileFormat::SaveFile(files + "FILES00000001/Items.knvl", items);

    ParsedRecord r = GetFilesObject(QStringLiteral("FILES00000001"), QStringLiteral("photo.JPG"), false);
    EXPECT_EQ(mdlFileFormat::GetField(r, "title", ""), QStringLiteral("Grandma"));
    // With true as the last argument the folder is given as a full path, with false as a bare
    // folder name inside the current project.
    r = GetFilesObject(files + "FILES00000001", QStringLiteral("FIRST.JPG"), true);
    EXPECT_EQ(mdlFileFormat::GetField(r, "filename", ""), QStringLiteral("first.jpg"));
    // A record with no fields is the sign for "not found", and the same answer is expected for a
    // folder name with path steps in it.
    EXPECT_EQ(GetFilesObject(QStringLiteral("FILES00000001"), QStringLiteral("none.jpg"), false).FieldCount, 0);
    EXPECT_EQ(GetFilesObject(QStringLiteral("../KVP00002/Files/FILES00000001"), QStringLiteral("first.jpg"), false)
                  .FieldCount,
        0);

    mdlFileFormat::ResetDepth();
    mdlFileFormat::SaveFile(files + "folders.knvl",
        mdlFileFormat::FolderRecordText("FILES00000001", "Pictures", "(root)", true, false)
            + mdlFileFormat::FolderRecordText("FILES00000002", "Letters", "FILES00000001", false, false));
    r = GetFolderObject(QStringLiteral("files00000002"));
    EXPECT_EQ(mdlFileFormat::GetField(r, "title", ""), QStringLiteral("Letters"));
    EXPECT_EQ(GetFolderObject(QStringLiteral("FILES00000009")).FieldCount, 0);
    EXPECT_TRUE(prompt.Requests().isEmpty());
}

TEST_F(Lookup, MissingItemListIsReportedByTheReaderAndFindsNothing)
{
    QDir().mkpath(files + "FILES00000001");
    // The folder is there but has no Items.knvl. Unlike a name that is not in the list, this gives
    // one report, and the result is still an empty record.
    EXPECT_EQ(GetFilesObject(QStringLiteral("FILES00000001"), QStringLiteral("a.jpg"), false).FieldCount, 0);
    ASSERT_EQ(prompt.Requests().size(), 1);
    EXPECT_TRUE(prompt.Texts()[0].contains(QStringLiteral("LoadFile")));
}

TEST_F(Lookup, ProjectListSkipsOddNamesAndFoldersWithoutRecord)
{
    MakeProject(1, QStringLiteral("First"));
    QDir().mkpath(ProjectFolder(2));
    // Six digits make the folder name one character too long for the list, so this project must be
    // left out although its record is complete.
    MakeProject(123456, QStringLiteral("Nine characters"));
    // A folder name in small letters still counts, and its record is made read-only to check that
    // filling the list makes it writable again.
    QDir().mkpath(ProjectState.ProjectsFolder + "kvp00003");
    WriteBytes(ProjectState.ProjectsFolder + "kvp00003/project.knvl", "title &{Third}&\r\n\r\n");
    ::chmod(QFile::encodeName(ProjectState.ProjectsFolder + "kvp00003/project.knvl").constData(), 0444);
    QDir().mkpath(ProjectState.ProjectsFolder + "KVP0000x");
    WriteBytes(ProjectState.ProjectsFolder + "KVP00004.txt", "");

    MemoryListControl list;
    // An entry from before must disappear, which shows that filling starts by clearing the list.
    list.AddItem(QStringLiteral("stale"));
    FillProjectCombo(list);
    EXPECT_EQ(list.texts, (QStringList {QStringLiteral("First"), QStringLiteral("Third")}));
    EXPECT_EQ(list.data, (QList<qint32> {1, 3}));
    EXPECT_EQ(list.listIndex, 0);
    EXPECT_TRUE(QFileInfo(ProjectState.ProjectsFolder + "kvp00003/project.knvl").permissions() & QFile::WriteOwner);

    // An empty projects folder must also take back the selection: the index goes from 0 to -1.
    ProjectState.ProjectsFolder = cv::testing::MakeTempDir() + "/";
    FillProjectCombo(list);
    EXPECT_EQ(list.ListCount(), 0);
    EXPECT_EQ(list.listIndex, -1);
}

TEST_F(Lookup, FolderHistoryRoundTrip)
{
    const QString path = ProjectFolderHistoryPath();
    EXPECT_EQ(path, Module3::GetDataFolder(1) + "folderHistory.txt");

    MemoryListControl combo;
    LoadProjectFolderHistory(combo); // no file yet
    EXPECT_EQ(combo.ListCount(), 0);

    SaveProjectFolderHistory(combo);
    // An empty history is stored as a bare line end, which must load as no entries and not as one
    // blank entry.
    EXPECT_EQ(ReadBytes(path), QByteArray("\r\n"));
    LoadProjectFolderHistory(combo);
    EXPECT_EQ(combo.ListCount(), 0);

    combo.AddItem(QStringLiteral("/home/ann/Projects/"));
    combo.AddItem(QStringLiteral("  /media/usb/Our Projects/ \t"));
    SaveProjectFolderHistory(combo);
    // Blanks and tabs around an entry are cut when saving, while the blank inside "Our Projects"
    // stays.
    EXPECT_EQ(ReadBytes(path), QByteArray("/home/ann/Projects/~~!/media/usb/Our Projects/\r\n"));

    // Empty and blank parts are dropped and later lines are read too, so these two lines give just
    // "/a/" and "/b/".
    WriteBytes(path, "~~!/a/~~! ~~!\r\n/b/ \r\n");
    MemoryListControl loaded;
    LoadProjectFolderHistory(loaded);
    EXPECT_EQ(loaded.texts, (QStringList {QStringLiteral("/a/"), QStringLiteral("/b/")}));
}

// Answers the permission question by letting the other program go.
class ReleasingPrompt final : public cv::Prompt {
public:
    ReleasingPrompt(cv::ProjectLock& lock, cv::PromptAnswer answer) : m_lock(lock), m_answer(answer)
    {
        // Takes the place of the fixture's prompt for the whole program until this object is
        // destroyed.
        cv::SetPrompt(this);
    }
    ~ReleasingPrompt() override { cv::SetPrompt(nullptr); }
    cv::PromptAnswer Ask(const cv::PromptRequest& r) override
    {
        texts.append(r.text);
        // The copy asks two different questions through this method; the buttons tell the replace
        // question from the permission question.
        if (r.buttons == cv::PromptButtons::YesNoCancel)
            return cv::PromptAnswer::Yes; // replace the file
        // The lock is released before the answer goes back, so the next attempt already finds the
        // file free.
        if (m_answer == cv::PromptAnswer::Retry)
            m_lock.Release();
        return m_answer;
    }
    QStringList texts;

private:
    // Held by reference, so the lock must be declared before the prompt and outlive it.
    cv::ProjectLock& m_lock;
    cv::PromptAnswer m_answer;
};

TEST_F(Lookup, CopyRetriedAfterTheOtherProgramLetGo)
{
    const QString dir = cv::testing::MakeTempDir();
    WriteBytes(dir + "/new.txt", "new");
    WriteBytes(dir + "/held.txt", "old");
    // Cancel has to come first: it expects "old" to be still in the file, and the Retry round
    // overwrites it with "new".
    for (const cv::PromptAnswer answer : {cv::PromptAnswer::Cancel, cv::PromptAnswer::Retry}) {
        cv::ProjectLock other;
        ASSERT_EQ(other.Take(dir + "/held.txt"), cv::ProjectLock::TakeResult::Taken);
        ReleasingPrompt asker(other, answer);
        const bool copied = CopyFileWithRetry(dir + "/new.txt", dir + "/held.txt");
        EXPECT_EQ(copied, answer == cv::PromptAnswer::Retry);
        EXPECT_EQ(ReadBytes(dir + "/held.txt"), copied ? QByteArray("new") : QByteArray("old"));
        // Stops the test before texts[1] is read if the permission question never came; the
        // replace question is texts[0].
        ASSERT_GE(asker.texts.size(), 2);
        EXPECT_EQ(asker.texts[1],
            QStringLiteral("Permission denied.\r\n\r\nWhile trying to add this file to your "
                           "project,\r\nPermission was denied.  One possible cause is that\r\n"
                           "you have the file open in another program.  If that's\r\ntrue, exit "
                           "that program and click \"Retry\"."));
    }
    // A missing source fails without a question.
    EXPECT_FALSE(CopyFileWithRetry(dir + "/none.txt", dir + "/x.txt"));
    EXPECT_TRUE(prompt.Requests().isEmpty());
}

} // namespace
