/*
 * Checks how projects of the older folder layout are turned into the current one, both through
 * SetProject and by calling single conversion steps. MakeOldProject writes a complete old project,
 * and the tests compare the outcome with golden copies or literal bytes, look for files that must
 * have gone, and read the recorded questions and wait messages. The clock is fixed before a
 * conversion starts, because the golden copies are filled in with the same moment. Failure is
 * tested by blocking a move and then opening the project again.
 */
#include "OldLayoutWriter.h"
#include "OldProjectConverter.h"
#include "ProjectFixture.h"
#include "mdlRaredoOldProject.h"
#include "mdlRaredoProject.h"
#include "mdlRaredoProjectInfoFile.h"
#include "mdlRaredoThumbnails.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QLocale>
#include <QMap>

using namespace mdlRaredo;
using cv::testing::ReadBytes;
using oldlayout::Labels;
using oldlayout::Line;

namespace {

// Shared by the fake clock and Golden, so a date written during conversion and the expected one
// come out the same.
const QDateTime kWhen(QDate(2026, 3, 14), QTime(15, 9, 26));

// Every file below the folder by its relative path.
QMap<QString, QByteArray> Tree(const QString& folder)
{
    // A sorted map makes two trees comparable whatever order the directory is read in. Folders are
    // not entered, so an empty folder that appears or vanishes goes unnoticed here.
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(QDir(folder).relativeFilePath(path), ReadBytes(path));
    }
    return files;
}

// A golden copy with the date and version of this run put in.
QByteArray Golden(const QString& name)
{
    QByteArray bytes = ReadBytes(cv::testing::DataPath(QStringLiteral("old-project/") + name));
    // The short date depends on the system's locale, so it cannot stand in the golden copy itself
    // and is formatted anew on each run.
    bytes.replace("@NOW@", QLocale::system().toString(kWhen, QLocale::ShortFormat).toUtf8());
    bytes.replace("@VERSION@", ProgramVersionText().toUtf8());
    return bytes;
}

// Keeps the wait messages and their counts in the order they arrive. It stands in both for the
// conversion's wait window and for the project manager's panel.
class RecordingWait final : public ThumbnailWait {
public:
    void ShowWait(const QString& message, int value, int maximum) override
    {
        calls << QStringLiteral("%1 [%2/%3]").arg(message).arg(value).arg(maximum);
    }
    void HideWait() override { calls << QStringLiteral("hide"); }
    QStringList calls;
};

class OldProjectConversionTest : public ProjectFixture {
protected:
    void SetUp() override
    {
        ProjectFixture::SetUp();
        clock.SetNow(kWhen);
        // Only a pointer is handed over; the window stays a member of this fixture, which is why
        // TearDown has to take the pointer back.
        SetConversionWaitWindow(&waitWindow);
    }
    void TearDown() override
    {
        // Both pointers are cleared before the fixture goes away, as they refer to objects of a
        // single test and must not reach the next one.
        SetConversionWaitWindow(nullptr);
        SetProjectManagerWait(nullptr);
        ProjectFixture::TearDown();
    }

    // The old project: History/HST00001 with three items, Pictures/PCT00002
    // with two pictures (the second with two face labels), a menu page, the
    // project information file and the old disc's files.
    static QString MakeOldProject(qint32 n)
    {
        // The path ends in a slash, so the tests can append relative names to it directly.
        const QString p = ProjectFolder(n);
        oldlayout::OldDisc(p);
        // The keys come in mixed capitals, with and without blanks around the equals sign. The
        // "~~!" inside the notes stands for a line break: "Kept~~!by Ann" must be read as two
        // lines.
        oldlayout::ProjectInfo(p, {"Title = Grandpa's letters", "author=Ann", "NOTES=Kept~~!by Ann", "kind=old"});
        oldlayout::TypeFolder(p, "History", {Line({"HST00001", "Letters", "(root)", "1"})});
        oldlayout::ContentFolder(p, "History/HST00001",
            {Line({"letter1.txt", "First letter", "From the front"}), "", Line({"letter2.txt", "Second letter", ""}),
                Line({"scan.pdf", "A scan", "Two pages"})});
        oldlayout::Write(p, "History/HST00001/letter1.txt", "Dear all");
        oldlayout::Write(p, "History/HST00001/letter2.txt", "Dear Ann");
        oldlayout::Write(p, "History/HST00001/scan.pdf", "%PDF-1.4");
        oldlayout::TypeFolder(p, "Pictures", {Line({"PCT00002", "Wedding", "(root)", "0"})});
        // Picture lines hold file, description, title, date and labels. History lines have the
        // title before the description, so the two kinds cannot be read by the same field order.
        oldlayout::ContentFolder(p, "Pictures/PCT00002",
            {Line({"wedding.jpg", "The couple", "Wedding day", "June 1950", ""}),
                Line({"family.jpg", "All of us", "Family", "1960",
                    Labels({"Ann", "10", "20", "30", "40", "Bob", "50", "60", "70", "80"})})});
        oldlayout::Write(p, "Pictures/PCT00002/wedding.jpg", oldlayout::Picture("JPEG", qRgb(200, 40, 40)));
        oldlayout::Write(p, "Pictures/PCT00002/family.jpg", oldlayout::Picture("JPEG", qRgb(40, 40, 200), 300, 200));
        oldlayout::FrontPage(p,
            {"BEGIN FORM", "width=9000", "height=6750", "END FORM", "BEGIN BACKGROUND", "type=1",
                "solid color=16777215", "fade style=1", "tile=1", "END BACKGROUND", "BEGIN PICTURE1", "left=10",
                "top=20", "width=100", "height=80", "border=True", "border color=255", "border size=3", "END PICTURE",
                "BEGIN BUTTON1", "left=30", "top=40", "width=120", "height=30", "text=Our letters", "font name=Arial",
                "font size=12", "function=Histories", "END BUTTON"});
        oldlayout::Write(p, "FrontPg/picture1.pic", oldlayout::Picture("BMP", qRgb(0, 160, 0)));
        oldlayout::Write(p, "FrontPg/button1.pic", oldlayout::Picture("GIF", qRgb(160, 160, 0)));
        return p;
    }

    // Project 3, "Old", current and locked, as before an opening that fails.
    void OpenPrevious()
    {
        MakeProject(3, QStringLiteral("Old"));
        ASSERT_TRUE(SetProject(3));
        prompt.Reset();
    }
    // A refused opening must leave everything as it was: the state in memory, the stored last
    // project, the window title and the held lock.
    void ExpectPreviousStillCurrent()
    {
        EXPECT_EQ(ProjectState.ProjectNumber, 3);
        EXPECT_EQ(ProjectState.ProjectTitle, QStringLiteral("Old"));
        EXPECT_EQ(Setting(QStringLiteral("LastOpenProject")), QStringLiteral("3"));
        EXPECT_EQ(window.title, QStringLiteral("Old"));
        EXPECT_TRUE(ProjectLockHeld());
    }

    RecordingWait waitWindow;
};

TEST_F(OldProjectConversionTest, OldProjectIsConvertedInPlaceAtItsFirstOpening)
{
    OpenPrevious();
    const QString p = MakeOldProject(5);
    // Drops whatever the opening of project 3 recorded, since the calls are compared as a whole
    // below.
    waitWindow.calls.clear();
    // The answer must be waiting before SetProject runs, because the question is asked in the
    // middle of that call.
    prompt.QueueAnswer(cv::PromptAnswer::Yes);

    ASSERT_TRUE(SetProject(5)) << prompt.Texts().join(" | ").toStdString();
    ASSERT_EQ(prompt.Texts().size(), 1) << prompt.Texts().join(" | ").toStdString();
    EXPECT_TRUE(prompt.Texts()[0].startsWith("This is a Kinvale project."));
    EXPECT_EQ(ProjectState.ProjectTitle, QStringLiteral("Grandpa's letters"));
    EXPECT_EQ(ProjectState.ProjectNotes, QStringLiteral("Kept\r\nby Ann"));

    // A new folder number is the type's number times 100000 plus the old number. History is type
    // 1, so HST00001 becomes FILES00100001; Pictures is type 4, so PCT00002 becomes FILES00400002.
    const std::pair<const char*, const char*> records[] = {{"Files/FILES00100001/Items.knvl", "history-Items.knvl"},
        {"Files/FILES00400002/Items.knvl", "pictures-Items.knvl"}, {"Files/Folders.knvl", "Folders.knvl"},
        {"Files/JustConverted.txt", "JustConverted.txt"}, {"newFormat.knvl", "newFormat.knvl"},
        {"project.knvl", "project.knvl"}, {"FrontPg/Image.knvl", "Image.knvl"}};
    for (const auto& [file, golden] : records)
        EXPECT_EQ(ReadBytes(p + file), Golden(golden)) << file;
    for (const char* file : {"Files/FILES00100001/letter1.txt", "Files/FILES00100001/scan.pdf",
             "Files/FILES00400002/THUMBS/wedding.jpg.KNVL_LargeThumb.jpg",
             "Files/FILES00400002/THUMBS/wedding.jpg.KNVL_SmallThumb.jpg",
             "Files/FILES00400002/THUMBS/family.jpg.KNVL_LargeThumb.jpg",
             "Files/FILES00400002/THUMBS/family.jpg.KNVL_SmallThumb.jpg", "FrontPg/picture1.jpg",
             "FrontPg/picture2.jpg", "FrontPg/FrontPage.dat"})
        EXPECT_TRUE(QFileInfo(p + file).isFile()) << file;
    // Each old type also gets a folder of its own, numbered type times 1100000: 1 gives
    // FILES01100000 and 4 gives FILES04400000.
    EXPECT_TRUE(QFileInfo(p + "Files/FILES01100000").isDir());
    EXPECT_TRUE(QFileInfo(p + "Files/FILES04400000").isDir());
    // FILES02200000 is in this list because the old project has no Media folder, so that type must
    // not get a folder.
    for (const char* gone : {"History", "Pictures", "EnSetup", "Acrobat", "stirpexlite", "Autorun.inf", "Playdeck.bat",
             "Engine.exe", "FrontPg/picture1.pic", "FrontPg/button1.pic", "Files/FILES02200000"})
        EXPECT_FALSE(QFileInfo::exists(p + gone)) << gone;
    // Without a project manager's panel the count stands in the message text, and value and
    // maximum are both -100.
    EXPECT_EQ(waitWindow.calls,
        QStringList(
            {"Creating thumbnail for 1 of 2... [-100/-100]", "Creating thumbnail for 2 of 2... [-100/-100]", "hide"}));

    // Opened again, it only loses the disc start files that publishing writes.
    const QMap<QString, QByteArray> before = Tree(p);
    // Makes sure the start files were really gone, so that writing them again below tests their
    // removal on the second opening.
    ASSERT_FALSE(before.contains("Autorun.inf"));
    oldlayout::Write(p, "Autorun.inf", "[autorun]");
    oldlayout::Write(p, "Playdeck.bat", "start");
    prompt.Reset();
    // Project 5 is still current, so another project is opened in between to make the next call a
    // true opening.
    ASSERT_TRUE(SetProject(3));
    ASSERT_TRUE(SetProject(5));
    EXPECT_EQ(prompt.Texts(), QStringList());
    QMap<QString, QByteArray> after = Tree(p);
    QMap<QString, QByteArray> kept = before;
    // The lock files and size.dat are taken out of both trees, so they cannot make the comparison
    // fail. The names are compared before the contents, which makes a missing or extra file easy
    // to see.
    for (auto* m : {&after, &kept}) {
        for (const char* lockFile : {"lock.dat", "whoHasLock.dat", "size.dat"})
            m->remove(lockFile);
    }
    EXPECT_EQ(after.keys(), kept.keys());
    EXPECT_EQ(after, kept);
}

TEST_F(OldProjectConversionTest, AMoveThatFailsRefusesTheOpeningAndTheNextOpeningFinishesTheConversion)
{
    OpenPrevious();
    const QString p = MakeOldProject(5);
    // Something already stands where the pictures folder must go.
    oldlayout::Write(p, "Files/FILES00400002/in the way.txt", "x");

    EXPECT_FALSE(SetProject(5));
    ExpectPreviousStillCurrent();
    ASSERT_FALSE(prompt.Texts().isEmpty());
    EXPECT_TRUE(prompt.Texts().last().contains("File already exists")) << prompt.Texts().last().toStdString();
    // Nothing is rolled back: History has moved already and Pictures has not. The folder list and
    // newFormat.knvl must still be missing, so that the half-converted project is not taken for a
    // finished one.
    EXPECT_TRUE(QFileInfo(p + "Files/FILES00100001").isDir());
    EXPECT_TRUE(QFileInfo(p + "Pictures/PCT00002").isDir());
    EXPECT_FALSE(QFileInfo::exists(p + "newFormat.knvl"));
    EXPECT_FALSE(QFileInfo::exists(p + "Files/Folders.knvl"));

    // Clears the obstacle, after which the opening must complete without any repair by hand.
    QDir(p + "Files/FILES00400002").removeRecursively();
    prompt.Reset();
    ASSERT_TRUE(SetProject(5)) << prompt.Texts().join(" | ").toStdString();
    // The list must equal that of an undisturbed conversion, although the history folder was moved
    // in the earlier attempt and not in this one.
    EXPECT_EQ(ReadBytes(p + "Files/Folders.knvl"), Golden("Folders.knvl"));
    EXPECT_EQ(ReadBytes(p + "Files/FILES00100001/Items.knvl"), Golden("history-Items.knvl"));
    EXPECT_TRUE(QFileInfo::exists(p + "newFormat.knvl"));
    EXPECT_TRUE(QFileInfo::exists(p + "Files/FILES00400002/THUMBS/family.jpg.KNVL_SmallThumb.jpg"));
    EXPECT_FALSE(QFileInfo::exists(p + "History"));
}

TEST_F(OldProjectConversionTest, TheProjectManagersPanelShowsTheThumbnailCount)
{
    const QString p = MakeOldProject(5);
    RecordingWait panel;
    SetProjectManagerWait(&panel);
    // The converter is called directly here, so the project number that SetProject would have set
    // is given by hand.
    ProjectState.ProjectNumber = 5;
    OldProjectConverter::ConvertProjectFolder(p);
    // With a panel installed the thumbnail messages go there with real counts, such as 1 of 2, and
    // the wait window is only told to hide.
    EXPECT_EQ(panel.calls, QStringList({"Creating thumbnail 1 of 2 [1/2]", "Creating thumbnail 2 of 2 [2/2]"}));
    EXPECT_EQ(waitWindow.calls, QStringList {"hide"});
}

TEST_F(OldProjectConversionTest, AProjectOfTheCurrentLayoutOnlyGetsItsFilesFolder)
{
    const QString p = ProjectFolder(6);
    // A menu page without .pic pictures and a History folder without lists must not be enough to
    // count as an old project.
    oldlayout::Write(p, "FrontPg/FrontPage.dat", "BEGIN FORM\r\nEND FORM\r\n");
    oldlayout::Write(p, "History/readme.txt", "not a content folder");
    OldProjectConverter::ConvertProjectFolder(p);
    EXPECT_TRUE(QFileInfo(p + "Files").isDir());
    EXPECT_EQ(QDir(p + "Files").entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    // Neither the marker nor the picture record may appear, as no conversion took place.
    EXPECT_FALSE(QFileInfo::exists(p + "newFormat.knvl"));
    EXPECT_FALSE(QFileInfo::exists(p + "FrontPg/Image.knvl"));

    // The clean-up takes read-only start files and leaves folders that hold anything.
    oldlayout::Write(p, "AUTORUN.INF", "[autorun]");
    QFile::setPermissions(p + "AUTORUN.INF", QFile::ReadOwner);
    QDir().mkpath(p + "Misc");
    // The start file is found although its name is in capitals. Misc is empty and goes, while
    // History stays because of the one file in it.
    OldProjectConverter::DeleteOldFormatFilesIn(p);
    EXPECT_FALSE(QFileInfo::exists(p + "AUTORUN.INF"));
    EXPECT_FALSE(QFileInfo::exists(p + "Misc"));
    EXPECT_TRUE(QFileInfo(p + "History/readme.txt").isFile());
}

TEST_F(OldProjectConversionTest, OldListsWithShortLinesAndOddLabelsKeepEveryField)
{
    const QString p = ProjectFolder(7);
    ProjectState.ProjectNumber = 7;
    // The folders are in small letters on disk but are asked for in capitals below, so the
    // conversion must find them whatever the case and write its result into the existing folder.
    oldlayout::ContentFolder(p, "pictures/pct00009",
        {Line({"a.jpg", "Desc"}), Line({"b.jpg", "D", "T", "1999", Labels({"Ann", "1", "2", "3", "4", "Bob", "5"})}),
            Line({"c.jpg", "D", "T", "", "no labels here"})});
    // Lists of older installations are Windows-1252.
    oldlayout::Write(p, "History/HST00005/Items.lst", "caf\xE9.txt~~!Caf\xE9 au lait~~!\r\n");
    QDir().mkpath(p + "Media/MED00004"); // no Items.lst

    ConvertItemsFile(p + "Pictures/PCT00009");
    ConvertItemsFile(p + "Media/MED00004");
    ConvertItemsFile(p + "History/HST00005");

    EXPECT_EQ(ReadBytes(p + "pictures/pct00009/Items.knvl"),
        QByteArray("!~{Picture\r\n\tfilename &{a.jpg}&\r\n\tdescription &{Desc}&\r\n\tdate &{}&\r\n\ttitle &{}&\r\n"
                   "Picture}~!\r\n"
                   "!~{Picture\r\n\tfilename &{b.jpg}&\r\n\tdescription &{D}&\r\n\tdate &{1999}&\r\n\ttitle &{T}&\r\n"
                   "\t!~{Face Labels\r\n"
                   "\t\t!~{Face Label\r\n\t\t\ttext &{Ann}&\r\n\t\t\tbox left &{1}&\r\n\t\t\tbox top &{2}&\r\n"
                   "\t\t\tbox width &{3}&\r\n\t\t\tbox height &{4}&\r\n\t\tFace Label}~!\r\n"
                   "\t\t!~{Face Label\r\n\t\t\ttext &{Bob}&\r\n\t\t\tbox left &{5}&\r\n\t\t\tbox top &{}&\r\n"
                   "\t\t\tbox width &{}&\r\n\t\t\tbox height &{}&\r\n\t\tFace Label}~!\r\n"
                   "\tFace Labels}~!\r\n"
                   "Picture}~!\r\n"
                   "!~{Picture\r\n\tfilename &{c.jpg}&\r\n\tdescription &{D}&\r\n\tdate &{}&\r\n\ttitle &{T}&\r\n"
                   "Picture}~!\r\n"));
    EXPECT_TRUE(QFileInfo(p + "Media/MED00004/Items.knvl").isFile());
    // A content folder without a list still gets a record file, with nothing in it.
    EXPECT_EQ(QFileInfo(p + "Media/MED00004/Items.knvl").size(), 0);
    // The single byte E9 of the old list must come out as the two bytes C3 A9, which is the same
    // letter in UTF-8.
    EXPECT_EQ(ReadBytes(p + "History/HST00005/Items.knvl"),
        QByteArray("!~{File\r\n\tfilename &{caf\xC3\xA9.txt}&\r\n\ttitle &{Caf\xC3\xA9 au lait}&\r\n"
                   "\tdescription &{}&\r\nFile}~!\r\n"));

    // A short folder line keeps its title; a type without a list gives its root.
    oldlayout::TypeFolder(p, "Misc", {Line({"MSC00010", "Recipes"}), Line({"MSC00011", "Cakes", "MSC00010", "1"})});
    QString list;
    // Names the folders that already have a record. With the Misc root in it, no second record for
    // that root may be added; the Media root is not in it and gets one.
    QStringList listed {"FILES03300000"};
    // Both calls append to the same text, so their order fixes the order of the records: the Misc
    // folders first, then the Media root.
    ConvertFoldersLst(kOldContentTypes[3], p, list, listed);
    ConvertFoldersLst(kOldContentTypes[2], p, list, listed);
    mdlFileFormat::ResetDepth();
    // Recipes has no parent field and therefore goes below the root of its type, FILES03300000.
    // The parent of Cakes is renumbered like any folder, from MSC00010 to FILES00300010.
    const QString expected = mdlFileFormat::FolderRecordText("FILES00300010", "Recipes", "FILES03300000", false, false)
        + mdlFileFormat::FolderRecordText("FILES00300011", "Cakes", "FILES00300010", true, false)
        + mdlFileFormat::FolderRecordText("FILES02200000", "Audio/Video", "(root)", true, false);
    EXPECT_EQ(list, expected);
    EXPECT_TRUE(QFileInfo(p + "Files/FILES03300000").isDir());
    EXPECT_TRUE(QFileInfo(p + "Files/FILES02200000").isDir());
    EXPECT_EQ(ConvertingNewFolder(p + "pictures/PCT00009"), p + "Files/FILES00400009");
}

TEST_F(OldProjectConversionTest, ProjectInfoFileBecomesTheRecord)
{
    const QString p = ProjectFolder(8);
    // Keys count in any capitals, blanks around key and value are cut, and the later of two titles
    // wins. Lines without an equals sign or without a key are ignored, so the author stays empty.
    oldlayout::Write(p, "Project.KVB",
        "TITLE=First\r\n  Title  =  Our family  \r\nno equals here\r\nNotes= a~~!b \r\nAUTHOR\r\n=orphan\r\n");
    ASSERT_TRUE(ConvertProjectInfoFile(p));
    EXPECT_EQ(ReadBytes(p + "project.knvl"),
        ("title &{Our family}&\r\nauthor &{}&\r\nnotes &{a\r\nb}&\r\nCorvanta version &{" + ProgramVersionText()
            + "}&\r\n")
            .toUtf8());

    // No old file: reported, nothing written.
    const QString q = ProjectFolder(9);
    QDir().mkpath(q);
    // The path is given without its final slash, and the folder exists, so the missing information
    // file is the only reason to fail.
    EXPECT_FALSE(ConvertProjectInfoFile(q.chopped(1)));
    EXPECT_FALSE(QFileInfo::exists(q + "project.knvl"));
    ASSERT_EQ(prompt.Texts().size(), 1);
    EXPECT_TRUE(prompt.Texts()[0].contains("ConvertProjectInfoFile"));

    // With both files the record is what opening reads.
    MakeProject(10, "Kept");
    // An old information file beside a current record must not overwrite it: the title has to stay
    // "Kept".
    oldlayout::Write(ProjectFolder(10), "project.kvb", "TITLE=Old one\r\n");
    ASSERT_TRUE(SetProject(10));
    EXPECT_EQ(ProjectState.ProjectTitle, QStringLiteral("Kept"));
}

} // namespace
