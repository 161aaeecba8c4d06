/*
 * Exercises duplicating a listed project and importing one from a disc or a chosen folder, by
 * running the real copy on temp folders and then reading the new project's files and the stored
 * settings. Answers are queued before the call, because the questions come up while it runs.
 * FakeDiscDrives is never passed on; it supplies the drives for as long as the object lives. The
 * KVP setting holds the last project number given out, so it shows whether a copy took place.
 */
#include "../../core/tests/ProjectFixture.h"
#include "FakeDiscDrives.h"
#include "ProjectCopy.h"
#include "ProjectLock.h"

#include <QFile>

namespace {

using mdlProjects::CopyOptions;

class ProjectCopy : public ProjectFixture {
protected:
    QString Listed() const { return ProjectState.ProjectsFolder; }
    static QString Record(qint32 n) { return QString::fromUtf8(cv::testing::ReadBytes(ProjectFolder(n) + "project.knvl")); }
};

TEST(MarkCopyTitle, OnlyTheTopLevelTitleIsMarked)
{
    // A match needs the whole lower-case key title outside a nested block: subtitle, the title
    // within the Page block and the capitalised Title are left as they are. A title that is
    // already marked gets a second mark.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"title &{Smith}&\r\n", "title &{Copy of Smith}&\r\n"},
        {"subtitle &{S}&\r\ntitle &{T}&\r\n", "subtitle &{S}&\r\ntitle &{Copy of T}&\r\n"},
        {"!~{Page\r\n\ttitle &{P}&\r\nPage}~!\r\ntitle &{T}&\r\n", "!~{Page\r\n\ttitle &{P}&\r\nPage}~!\r\ntitle &{Copy of T}&\r\n"},
        {"Title &{T}&\r\n", "Title &{T}&\r\n"},
        {"title &{Copy of T}&\r\n", "title &{Copy of Copy of T}&\r\n"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(mdlProjects::MarkCopyTitle(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST_F(ProjectCopy, DuplicateTakesTheNextFreeNumberAndMarksTheTitle)
{
    MakeProject(3, "Smith Family");
    QFile record(ProjectFolder(3) + "project.knvl");
    ASSERT_TRUE(record.open(QIODevice::Append));
    record.write("subtitle &{Our roots}&\r\n");
    record.close();
    // The counter is set to 7, so 8 would be next, but its folder already exists; the copy must go
    // to 9 and leave 9 as the stored counter.
    QDir().mkpath(ProjectFolder(8));
    mdlSettings::SaveLongSetting("KVP", 7);
    MakeCurrent(3, "Smith Family");

    prompt.QueueAnswer(cv::PromptAnswer::Yes);
    mdlProjects::DuplicateProject(Listed(), 3, "Smith Family");

    EXPECT_EQ(prompt.Texts(), QStringList({"Make a copy of \"Smith Family\"?"}));
    EXPECT_EQ(prompt.Requests()[0].title, "Duplicate Project?");
    EXPECT_EQ(Setting("KVP"), "9");
    const QString copy = Record(9);
    EXPECT_TRUE(copy.startsWith("title &{Copy of Smith Family}&\r\n")) << copy.toStdString();
    EXPECT_TRUE(copy.contains("subtitle &{Our roots}&")) << copy.toStdString();
    EXPECT_TRUE(QFileInfo(ProjectFolder(9) + "Files").isDir());
    // The open project stays open and locked.
    EXPECT_EQ(ProjectState.ProjectNumber, 3);
    EXPECT_TRUE(mdlRaredo::ProjectLockHeld());
    EXPECT_TRUE(cv::ProjectLock::IsHeldElsewhere(ProjectFolder(3) + "lock.dat"));
    EXPECT_EQ(prompt.Requests().size(), 1);
}

TEST_F(ProjectCopy, NoToTheQuestionCopiesNothing)
{
    MakeProject(3, "Smith Family");
    prompt.QueueAnswer(cv::PromptAnswer::No);
    mdlProjects::DuplicateProject(Listed(), 3, "Smith Family");
    EXPECT_FALSE(QFileInfo::exists(ProjectFolder(4)));
    // The key was never written, so a refused copy uses up no number.
    EXPECT_EQ(Setting("KVP"), "<none>");
}

TEST_F(ProjectCopy, DiscsAreOfferedInOrderThenTheChooser)
{
    const QString one = cv::testing::MakeTempDir("disc one");
    const QString two = cv::testing::MakeTempDir("disc two");
    const QString empty = cv::testing::MakeTempDir("disc empty");
    cv::testing::WriteBytes(one + "/project.knvl", "title &{First Disc}&\r\n");
    // The older record is read without regard to the key's case and with the blanks trimmed, so
    // this line gives plain Our Family in the question.
    cv::testing::WriteBytes(two + "/project.kvb", "AUTHOR=Me\r\n Title = Our Family \r\n");
    cv::FakeDiscDrives drives;
    drives.AddDisc(one);
    // A disc with no record on it raises no question, so two answers suffice for three discs.
    drives.AddDisc(empty);
    drives.AddDisc(two);

    prompt.QueueAnswers({cv::PromptAnswer::No, cv::PromptAnswer::No});
    int chooserRuns = 0;
    mdlProjects::ImportProject(Listed(), [&] {
        ++chooserRuns;
        return QString();
    });
    ASSERT_EQ(prompt.Texts().size(), 2);
    EXPECT_EQ(prompt.Texts()[0],
        "Copy \"First Disc\" from drive " + one + "?\r\n\r\n(Click \"No\" for more import options.)");
    EXPECT_TRUE(prompt.Texts()[1].startsWith("Copy \"Our Family\" from drive " + two + "?"));
    EXPECT_EQ(chooserRuns, 1);
    EXPECT_EQ(Setting("KVP"), "<none>"); // a cancelled chooser copies nothing
}

TEST_F(ProjectCopy, ACopyFromADiscCanBeWrittenTo)
{
    const QString disc = cv::testing::MakeTempDir("disc");
    cv::testing::WriteBytes(disc + "/project.knvl", "title &{On Disc}&\r\n");
    QDir().mkpath(disc + "/Files/FILES00000001");
    cv::testing::WriteBytes(disc + "/Files/FILES00000001/photo.jpg", "jpeg");
    for (const QString& p : QStringList {disc + "/Files/FILES00000001/photo.jpg", disc + "/project.knvl"})
        QFile::setPermissions(p, QFile::ReadOwner);
    // The folders keep the execute bit, since without it the copy could not enter them to read the
    // photo.
    for (const QString& p : QStringList {disc + "/Files/FILES00000001", disc + "/Files"})
        QFile::setPermissions(p, QFile::ReadOwner | QFile::ExeOwner);
    cv::FakeDiscDrives drives;
    drives.AddDisc(disc);

    prompt.QueueAnswer(cv::PromptAnswer::Yes);
    mdlProjects::ImportProject(Listed(), [] { return QStringLiteral("/never/asked/"); });

    EXPECT_EQ(Setting("KVP"), "1");
    const QString copy = ProjectFolder(1);
    EXPECT_EQ(Record(1), "title &{On Disc}&\r\n"); // an import keeps its title
    for (const QString& p : QStringList {copy + "Files/FILES00000001/photo.jpg", copy + "project.knvl",
             copy + "Files/FILES00000001", copy + "Files"})
        EXPECT_TRUE(QFileInfo(p).permissions() & QFile::WriteOwner) << p.toStdString();
    // Entries can't be removed from a folder without write permission, so it is given back to let
    // the temp folder be cleaned up.
    for (const QString& p : QStringList {disc + "/Files/FILES00000001", disc + "/Files"})
        QFile::setPermissions(p, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST_F(ProjectCopy, TheChoosersProjectIsCopiedAsItIs)
{
    const QString other = cv::testing::MakeTempDir("other projects");
    cv::testing::WriteBytes(other + "/KVP00002/project.knvl", "title &{Elsewhere}&\r\n");
    cv::FakeDiscDrives none;
    // The path has no trailing slash, and the title gets no "Copy of" mark, unlike a duplicate.
    mdlProjects::ImportProject(Listed(), [&] { return other + "/KVP00002"; });
    EXPECT_TRUE(prompt.Texts().isEmpty());
    EXPECT_EQ(Record(1), "title &{Elsewhere}&\r\n");
}

} // namespace
