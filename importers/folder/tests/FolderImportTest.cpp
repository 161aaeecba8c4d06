/*
 * Runs the folder import on real temporary directories and reads back what it left on disk: the
 * folder list, the item lists, the copied files, reload.txt and the error log. Most cases fill a
 * FolderImport through Prepared, optionally call GatherFiles for the sizes, and then call
 * CopyThisFolder with a RecordingHost in place of the window. FakeFreeSpace fixes the free space
 * so that the size rules give the same answer on any disk, and FakePrompt catches messages. Some
 * expectations compare raw bytes and so pin the file format itself; others parse the records and
 * check single fields.
 */
#include "FolderImport.h"
#include "FakePrompt.h"
#include "FileSystem.h"
#include "ImportHandOff.h"
#include "Module3.h"
#include "PullFolderFixture.h"
#include "mdlFileFormat.h"
#include "mdlImportsError.h"
#include "mdlKNVLPullFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using cv::importers::FolderImport;
using cv::testing::MakeTempDir;
using cv::testing::ReadBytes;
using cv::testing::WriteBytes;
using namespace pullfolder;

namespace {

// Stands in for the window: keeps each caption and percentage for later checks and can ask for a
// stop after a set number of event calls.
class RecordingHost final : public cv::importers::FolderCopyHost {
public:
    void ShowCopying(const QString& caption) override { captions.append(caption); }
    void ShowPercent(float p) override { percents.append(p); }
    void ProcessEvents() override { ++pumps; }
    // With stopAfter at 2 the answer turns true on the third ProcessEvents call (3 > 2); at -1 it
    // stays false.
    bool StopRequested() const override { return stopAfter >= 0 && pumps > stopAfter; }

    QStringList captions;
    QList<float> percents;
    int pumps = 0;
    int stopAfter = -1; // stop once this many files were announced
};

// Spells out the exact bytes expected for one folder, so a change in field order, tabs, line ends
// or the closing blank line fails the comparison.
QByteArray FolderRecord(const QString& name, const QString& title, const QString& parent)
{
    return ("!~{Folder\r\n\tname &{" + name + "}&\r\n\ttitle &{" + title + "}&\r\n\tparent &{" + parent
        + "}&\r\nFolder}~!\r\n\r\n")
        .toUtf8();
}

// The object word, "Picture" or "File", both opens and closes the record. Description and date are
// "(none)" for an imported file, and original holds the full source path.
QByteArray ItemRecord(const QString& object, const QString& file, const QString& title, const QString& original)
{
    return ("!~{" + object + "\r\n\tfilename &{" + file + "}&\r\n\ttitle &{" + title
        + "}&\r\n\tdescription &{(none)}&\r\n\tdate &{(none)}&\r\n\toriginal filename &{" + original + "}&\r\n" + object
        + "}~!\r\n\r\n")
        .toUtf8();
}

// Sets by hand the three values that Start would take from the hand-off file, so a test can begin
// directly with gathering or copying.
FolderImport Prepared(const QString& project, const QString& source, const QString& topParent = "(root)")
{
    FolderImport import;
    import.projectPath = project;
    import.sourceFolder = source;
    import.topParent = topParent;
    return import;
}

// Gives each record as "name<parent" in file order, so one comparison checks numbering, nesting
// and the order of writing.
QStringList FolderNames(const QString& project)
{
    // The spelling here differs in case from files/FOLDERS.knvl in the prepared project;
    // ResolvePath finds the file whichever way it is written on disk.
    const ParsedRecord list
        = mdlFileFormat::ParseRecord(mdlFileFormat::LoadFile(cv::fs::ResolvePath(project + "/Files/Folders.knvl")));
    QStringList names;
    for (const QString& body : list.ObjectBodies)
        names << mdlFileFormat::GetField(mdlFileFormat::ParseRecord(body), "name", "") + "<"
                + mdlFileFormat::GetField(mdlFileFormat::ParseRecord(body), "parent", "");
    return names;
}

// The hand-off is good for one start: the first Start reads it and removes it, so the second finds
// no project and tells the user.
TEST(PullFolder, StartTakesTheHandOff)
{
    const QString project = MakeProject();
    const QString source = MakeSourceTree();
    QDir().mkpath(Module3::GetDataFolder(1));
    // Both paths carry a trailing slash here, and the expectations below want them without it.
    WriteBytes(cv::importers::HandOffPath("Pull Folder"),
        ("ProjectFolder &{" + project + "/}&\r\nFromFolder &{" + source + "/}&\r\nRootFolder &{FILES00000003}&\r\n")
            .toUtf8());
    FolderImport import;
    cv::FakePrompt prompt;
    ASSERT_TRUE(import.Start("Pull Folder"));
    EXPECT_EQ(import.projectPath, project);
    EXPECT_EQ(import.sourceFolder, source);
    EXPECT_EQ(import.topParent, "FILES00000003");
    EXPECT_TRUE(import.SourceFolderIsValid());
    EXPECT_FALSE(QFileInfo::exists(cv::importers::HandOffPath("Pull Folder")));

    FolderImport again;
    EXPECT_FALSE(again.Start("Pull Folder"));
    ASSERT_EQ(prompt.Requests().size(), 1);
    EXPECT_EQ(prompt.Requests()[0].text, "No Project information found.");
    EXPECT_EQ(prompt.Requests()[0].title, "Folder Import");
}

TEST(PullFolder, CopiesATreeWithItsRecords)
{
    const QString project = MakeProject();
    const QString source = MakeSourceTree();
    // A tebibyte free, so lack of space cannot affect this test.
    FakeFreeSpace space(1LL << 40);
    FolderImport import = Prepared(project, source, "FILES00000001");
    cv::FakePrompt prompt;
    ASSERT_TRUE(import.GatherFiles().ok);
    EXPECT_EQ(import.totalBytes, 3 + 4 + 1 + 6 + 2); // no dot-file, no hidden folder, no loop
    RecordingHost host;
    import.CopyThisFolder(import.sourceFolder, import.topParent, 0, host);
    EXPECT_TRUE(prompt.Requests().isEmpty()) << prompt.Texts().join("|").toStdString();

    // Parents first; each takes the first free number above its parent's.
    EXPECT_EQ(ReadBytes(project + "/files/FOLDERS.knvl"),
        kExistingFolders + FolderRecord("FILES00000002", "Family Pictures", "FILES00000001")
            + FolderRecord("FILES00000004", "nested", "FILES00000002"));
    // Items are listed without regard to case, so "Summer" comes after "c". The title ends at the
    // last dot, which keeps "Summer.2004" whole, and b.TIFF counts as a picture despite its
    // capitals.
    EXPECT_EQ(ReadBytes(project + "/files/FILES00000002/Items.knvl"),
        ItemRecord("Picture", "a.jpg", "a", source + "/a.jpg")
            + ItemRecord("Picture", "b.TIFF", "b", source + "/b.TIFF")
            + ItemRecord("File", "c.txt", "c", source + "/c.txt")
            + ItemRecord("Picture", "Summer.2004.jpg", "Summer.2004", source + "/Summer.2004.jpg"));
    EXPECT_EQ(ReadBytes(project + "/files/FILES00000004/Items.knvl"),
        ItemRecord("Picture", "d.png", "d", source + "/nested/d.png"));
    QStringList copied = QDir(project + "/files/FILES00000002").entryList(QDir::Files | QDir::Hidden);
    // This sort does go by case, so the capitals of Items.knvl and Summer.2004.jpg come first,
    // unlike in the item list.
    copied.sort();
    EXPECT_EQ(copied, (QStringList {"Items.knvl", "Summer.2004.jpg", "a.jpg", "b.TIFF", "c.txt"}));
    EXPECT_EQ(ReadBytes(project + "/files/FILES00000002/Summer.2004.jpg"), "summer");
    // The new folders are 2 and 4 because the directory FILES00000003 was there already, though it
    // has no record in the list.
    EXPECT_EQ(QDir(project + "/files").entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name),
        (QStringList {"FILES00000001", "FILES00000002", "FILES00000003", "FILES00000004"}));
    // a.jpg, b.TIFF, Summer.2004.jpg and nested/d.png; c.txt is copied but is no picture.
    EXPECT_EQ(import.pictureCount, 4);
    EXPECT_EQ(import.PicturesMessage(),
        "4 pictures were imported.  In your project, click on each folder for the thumbnails to be generated.");
    EXPECT_EQ(host.captions.first(), "Copying a.jpg...");
    // One report for each of the five files, after its bytes are counted.
    ASSERT_EQ(host.percents.size(), 5);
    EXPECT_FLOAT_EQ(host.percents.last(), 100.0f);
    EXPECT_EQ(FolderImport::PercentText(host.percents[0]), "18 %"); // 3 of 16 bytes: 18.75

    // reload.txt: empty, once the copy has begun.
    EXPECT_TRUE(import.copyStarted);
    // Writing reload.txt also resets copyStarted, which keeps a later call from writing it again.
    ASSERT_TRUE(import.WriteReloadIfStarted());
    EXPECT_TRUE(QFileInfo(project + "/reload.txt").isFile());
    EXPECT_EQ(QFileInfo(project + "/reload.txt").size(), 0);
    EXPECT_FALSE(import.copyStarted);

    // A second run makes a second, separate set.
    RecordingHost second;
    import.CopyThisFolder(import.sourceFolder, "(root)", 0, second);
    // Numbers 1 to 4 are taken by now, so the second set gets 5 and 6 and leaves the first
    // untouched.
    EXPECT_EQ(FolderNames(project),
        (QStringList {"FILES00000001<(root)", "FILES00000002<FILES00000001", "FILES00000004<FILES00000002",
            "FILES00000005<(root)", "FILES00000006<FILES00000005"}));
}

// The five directories have no records, so the next number must come from what is on disk and not
// from the folder list.
TEST(PullFolder, NumbersFoldersAsTheTreeIsWalked)
{
    const QString project = MakeTempDir(QStringLiteral("project"));
    for (int i = 1; i <= 5; ++i)
        QDir().mkpath(project + QStringLiteral("/Files/FILES0000000%1").arg(i));
    const QString source = MakeTempDir(QStringLiteral("src"));
    QDir().mkpath(source + "/A/A1");
    QDir().mkpath(source + "/B/B1");
    FolderImport import = Prepared(project, source);
    RecordingHost host;
    import.CopyThisFolder(source, "(root)", 0, host);
    // A folder's whole subtree is numbered before its next sibling: the source is 6, A is 7, A1 is
    // 8, and only then B is 9 and B1 is 10. The number is padded to eight digits, hence
    // FILES00000010.
    EXPECT_EQ(FolderNames(project),
        (QStringList {"FILES00000006<(root)", "FILES00000007<FILES00000006", "FILES00000008<FILES00000007",
            "FILES00000009<FILES00000006", "FILES00000010<FILES00000009"}));
    // No files: no item lists.
    EXPECT_FALSE(QFileInfo::exists(project + "/Files/FILES00000006/Items.knvl"));
}

TEST(PullFolder, WithoutSubfoldersOnlyTheTopIsCountedAndCopied)
{
    const QString project = MakeProject();
    const QString source = MakeSourceTree();
    FakeFreeSpace space(1LL << 40);
    FolderImport import = Prepared(project, source);
    import.includeSubfolders = false;
    ASSERT_TRUE(import.GatherFiles().ok);
    // 3 + 4 + 1 + 6; the 2 bytes of nested/d.png are left out of the count, just as the folder is
    // left out of the copy.
    EXPECT_EQ(import.totalBytes, 14);
    RecordingHost host;
    import.CopyThisFolder(import.sourceFolder, import.topParent, 0, host);
    EXPECT_EQ(FolderNames(project), (QStringList {"FILES00000001<(root)", "FILES00000002<(root)"}));
    EXPECT_EQ(import.pictureCount, 3);
}

// The file format marks the end of a value with "}&" and the start of an object with "!~{". A name
// holding either, or a line break, would cut a record short or open a false one, so the import has
// to alter it before writing.
TEST(PullFolder, NamesFromOutsideNeverBreakTheRecords)
{
    const QString project = MakeProject();
    const QString source = MakeTempDir(QStringLiteral("src")) + "/Odd }& names\nhere";
    WriteBytes(source + "/x}&y.jpg", "1");
    WriteBytes(source + "/line\nbreak.txt", "2");
    WriteBytes(source + "/A.jpg", "3");
    WriteBytes(source + "/a.jpg", "4"); // a case-twin, which this disk allows
    WriteBytes(source + "/!~{Picture.gif", "5");
    FolderImport import = Prepared(project, source);
    RecordingHost host;
    import.CopyThisFolder(source, "(root)", 0, host);

    const QString folder = project + "/files/FILES00000002";
    const ParsedRecord items = mdlFileFormat::ParseRecord(mdlFileFormat::LoadFile(folder + "/Items.knvl"));
    ASSERT_EQ(items.ObjectCount, 5);
    // In list order: "!~{Picture.gif", A.jpg, a.jpg, the text file and "x}&y.jpg".
    EXPECT_EQ(items.ObjectNames, (QStringList {"Picture", "Picture", "Picture", "File", "Picture"}));
    QStringList recorded;
    for (const QString& body : items.ObjectBodies) {
        const ParsedRecord item = mdlFileFormat::ParseRecord(body);
        const QString name = mdlFileFormat::GetField(item, "filename", "");
        recorded << name;
        // Each record names its own copy, which holds its own source's bytes.
        EXPECT_TRUE(QFileInfo(folder + "/" + name).isFile()) << name.toStdString();
        // filename, title, description, date and original filename; a value that broke out of its
        // field would change this count.
        EXPECT_EQ(item.FieldCount, 5);
    }
    // A space is put inside each marker, and the line break becomes an underscore. The second
    // case-twin gets "(1)", since the two names would collide on a disk that ignores case.
    EXPECT_EQ(recorded, (QStringList {"!~ {Picture.gif", "A.jpg", "a(1).jpg", "line_break.txt", "x} &y.jpg"}));
    // Checks that the renamed twin kept its own content and that neither copy overwrote the other.
    EXPECT_EQ(ReadBytes(folder + "/a(1).jpg"), "4");
    EXPECT_EQ(ReadBytes(folder + "/A.jpg"), "3");

    const ParsedRecord list = mdlFileFormat::ParseRecord(mdlFileFormat::LoadFile(project + "/files/FOLDERS.knvl"));
    ASSERT_EQ(list.ObjectCount, 2);
    const ParsedRecord folderRecord = mdlFileFormat::ParseRecord(list.ObjectBodies[1]);
    // In a title the line break is dropped, not replaced by an underscore as in a file name, so
    // "names" and "here" run together.
    EXPECT_EQ(mdlFileFormat::GetField(folderRecord, "title", ""), "Odd } & nameshere");
    EXPECT_EQ(mdlFileFormat::GetField(folderRecord, "parent", ""), "(root)");
}

// Creates a file under a name given as raw bytes, which a QString path could not carry when they
// are not valid UTF-8. A failed ASSERT ends only this helper, not the test that called it.
void WriteRaw(const QByteArray& path, const QByteArray& bytes)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0) << path.toStdString();
    ASSERT_EQ(::write(fd, bytes.constData(), bytes.size()), bytes.size());
    ::close(fd);
}

// Two entries are meant to fail, and everything around them has to arrive: the sibling and the
// subfolder of the bad name, the long name, and the names in an 8-bit encoding.
TEST(PullFolder, AnEntryThatCannotBeCopiedIsLeftOutAloneCountedAndLogged)
{
    const QString project = MakeProject();
    const QString source = MakeTempDir(QStringLiteral("src")) + "/src";
    // A name with a backslash cannot be named through the file layer here.
    WriteBytes(source + "/bad/a\\b.jpg", "1");
    // Sibling of the failing name; with sub/s.jpg below it shows that one failure does not end the
    // work on its folder.
    WriteBytes(source + "/bad/z.jpg", "2");
    WriteBytes(source + "/bad/sub/s.jpg", "3");
    WriteBytes(source + "/good/g.jpg", "4");
    // 254 bytes: copied like any other name.
    const QString long254 = QString(250, QLatin1Char('L')) + ".jpg";
    WriteBytes(source + "/" + long254, "5");
    // Case-twins of 255 bytes: the second copy's "(1)" makes a name too long.
    const QString long255 = QString(251, QLatin1Char('m')) + ".jpg";
    // 251 + 4 = 255 bytes, the usual limit for a file name on Unix file systems; with "(1)" added
    // the twin needs 258.
    WriteBytes(source + "/" + long255, "6");
    WriteBytes(source + "/" + long255.toUpper(), "7");
    // Names that are not UTF-8, as older discs and archives have them.
    const QByteArray raw = QFile::encodeName(source);
    WriteRaw(raw + "/caf\xe9.jpg", "8");
    // Uses the system call directly, because the folder's name is not valid UTF-8 either.
    ASSERT_EQ(::mkdir(QByteArray(raw + "/f\xf6to").constData(), 0755), 0);
    WriteRaw(raw + "/f\xf6to/x.jpg", "9");

    // The error log goes into the data folder, which a program's start makes.
    QDir().mkpath(QFileInfo(mdlImportsError::ErrorLogPath()).path());
    FolderImport import = Prepared(project, source);
    cv::FakePrompt prompt;
    RecordingHost host;
    import.CopyThisFolder(source, "(root)", 0, host);
    EXPECT_TRUE(prompt.Requests().isEmpty()) << (prompt.Texts().isEmpty() ? "" : prompt.Texts()[0].toStdString());
    // The name with the backslash and the second of the 255-byte twins.
    EXPECT_EQ(import.failedCount, 2);
    // source, bad and its sub, good, the folder with the 8-bit name.
    EXPECT_EQ(FolderNames(project),
        (QStringList {"FILES00000001<(root)", "FILES00000002<(root)", "FILES00000004<FILES00000002",
            "FILES00000005<FILES00000004", "FILES00000006<FILES00000002", "FILES00000007<FILES00000002"}));
    const QString files = project + "/files/";
    EXPECT_EQ(ReadBytes(files + "FILES00000002/" + long254), "5");
    // The lone byte E9 is read as Latin-1, and the copy gets the same letter in UTF-8.
    EXPECT_EQ(ReadBytes(files + QString::fromUtf8("FILES00000002/café.jpg")), "8");
    EXPECT_EQ(ReadBytes(files + "FILES00000004/z.jpg"), "2");
    EXPECT_EQ(ReadBytes(files + "FILES00000005/s.jpg"), "3");
    EXPECT_EQ(ReadBytes(files + "FILES00000006/g.jpg"), "4");
    EXPECT_EQ(ReadBytes(files + "FILES00000007/x.jpg"), "9");
    const ParsedRecord list = mdlFileFormat::ParseRecord(mdlFileFormat::LoadFile(files + "FOLDERS.knvl"));
    // One record was in the project before; the other five belong to this import.
    ASSERT_EQ(list.ObjectCount, 6);
    EXPECT_EQ(mdlFileFormat::GetField(mdlFileFormat::ParseRecord(list.ObjectBodies[5]), "title", ""),
        QString::fromUtf8("föto"));
    const ParsedRecord items = mdlFileFormat::ParseRecord(mdlFileFormat::LoadFile(files + "FILES00000002/Items.knvl"));
    // The 254-byte name, the first of the twins and café.jpg. The twin that failed has no record,
    // so the list does not name a file that is missing.
    EXPECT_EQ(items.ObjectCount, 3);

    const QString log = QString::fromUtf8(ReadBytes(mdlImportsError::ErrorLogPath()));
    // One log line per failed entry, in step with failedCount.
    EXPECT_EQ(log.count("Not copied: "), 2) << log.toStdString();
    EXPECT_TRUE(log.contains("Not copied: " + source + "/bad/a\\b.jpg")) << log.toStdString();
    EXPECT_EQ(import.FailuresMessage(),
        "2 entries could not be copied.  They are listed in the error log:\r\n\r\n" + mdlImportsError::ErrorLogPath());
    import.failedCount = 0;
    // Without failures there is nothing to tell, so the text is empty.
    EXPECT_EQ(import.FailuresMessage(), QString());
}

// A link is judged by where it leads: a target inside the chosen folder is copied as an ordinary
// file, one outside is left out and counted as a failure.
TEST(PullFolder, ALinkOutOfTheTreeIsLeftOutAndCountedALinkInsideIsCopied)
{
    const QString project = MakeProject();
    const QString base = MakeTempDir(QStringLiteral("src"));
    const QString source = base + "/tree";
    WriteBytes(base + "/private.txt", "private");
    WriteBytes(source + "/a.jpg", "a");
    WriteBytes(source + "/sub/b.jpg", "b");
    ASSERT_TRUE(QFile::link(source + "/sub/b.jpg", source + "/in.jpg"));
    ASSERT_TRUE(QFile::link(base + "/private.txt", source + "/out.txt"));
    // Relative to tree/sub, two steps up lead to the base folder, so this link leaves the tree
    // without naming an absolute path.
    ASSERT_TRUE(QFile::link("../../private.txt", source + "/sub/up.txt"));
    // A name that is not UTF-8, linked out as well.
    ASSERT_EQ(::symlink(QFile::encodeName(base + "/private.txt").constData(),
                  QByteArray(QFile::encodeName(source) + "/\xe9out.txt").constData()),
        0);

    QDir().mkpath(QFileInfo(mdlImportsError::ErrorLogPath()).path());
    FolderImport import = Prepared(project, source);
    cv::FakePrompt prompt;
    RecordingHost host;
    import.CopyThisFolder(source, "(root)", 0, host);
    // out.txt, sub/up.txt and the link whose name is not UTF-8.
    EXPECT_EQ(import.failedCount, 3);
    const QString files = project + "/files/";
    QStringList copied;
    // The tree's two folders: FILES00000003 was there before.
    for (const QString& folder : {QStringLiteral("FILES00000002"), QStringLiteral("FILES00000004")})
        for (const QString& name : QDir(files + folder).entryList(QDir::Files))
            if (name != "Items.knvl")
                copied << folder + "/" + name + "=" + QString::fromUtf8(ReadBytes(files + folder + "/" + name));
    // in.jpg holds the bytes of its target b.jpg, so the content was copied and not the link.
    EXPECT_EQ(copied, (QStringList {"FILES00000002/a.jpg=a", "FILES00000002/in.jpg=b", "FILES00000004/b.jpg=b"}));
    const QString log = QString::fromUtf8(ReadBytes(mdlImportsError::ErrorLogPath()));
    EXPECT_TRUE(log.contains("Not copied: " + source + "/out.txt")) << log.toStdString();
    EXPECT_TRUE(log.contains("Not copied: " + source + "/sub/up.txt")) << log.toStdString();
    EXPECT_FALSE(log.contains("private\r\n"));
    EXPECT_TRUE(import.FailuresMessage().startsWith("3 entries could not be copied."));
}

// Stopping is not undone: files already copied keep their records, and the project can still be
// reloaded with them.
TEST(PullFolder, AStopLeavesOutTheRestButKeepsWhatWasWritten)
{
    const QString project = MakeProject();
    const QString source = MakeSourceTree();
    FolderImport import = Prepared(project, source);
    RecordingHost host;
    host.stopAfter = 2; // stopped while the third file is announced
    import.CopyThisFolder(source, "(root)", 0, host);
    const ParsedRecord items
        = mdlFileFormat::ParseRecord(mdlFileFormat::LoadFile(project + "/files/FILES00000002/Items.knvl"));
    // The stop is seen during the third file, before it is recorded, so two items remain. The
    // subfolder nested is not entered either, hence the single new folder below.
    EXPECT_EQ(items.ObjectCount, 2);
    EXPECT_EQ(FolderNames(project), (QStringList {"FILES00000001<(root)", "FILES00000002<(root)"}));
    // The copy had begun, so the main program has to be told to reload although the run was cut
    // short.
    ASSERT_TRUE(import.WriteReloadIfStarted());
    EXPECT_TRUE(QFileInfo::exists(project + "/reload.txt"));
}

// The total is 0 bytes, so a percentage worked out from it would divide by zero; each file has to
// report 0 and still be copied and recorded.
TEST(PullFolder, AFolderOfEmptyFilesIsCopiedWhole)
{
    const QString project = MakeProject();
    const QString source = MakeTempDir(QStringLiteral("src"));
    WriteBytes(source + "/one.txt", "");
    WriteBytes(source + "/two.txt", "");
    FakeFreeSpace space(1LL << 30);
    FolderImport import = Prepared(project, source);
    ASSERT_TRUE(import.GatherFiles().ok);
    RecordingHost host;
    import.CopyThisFolder(import.sourceFolder, "(root)", 0, host);
    EXPECT_EQ(host.percents, (QList<float> {0.0f, 0.0f})); // nothing to measure by
    EXPECT_EQ(
        mdlFileFormat::ParseRecord(mdlFileFormat::LoadFile(project + "/files/FILES00000002/Items.knvl")).ObjectCount,
        2);
}

// The import may finish when the free space covers its own size plus 5000 KB. The project size
// afterwards is what the project holds now plus what comes in.
TEST(PullFolder, FreeSpaceAndSizeRules)
{
    const QString project = MakeProject();
    WriteBytes(project + "/files/FILES00000001/old.jpg", QByteArray(3 * 1024, 'o'));
    WriteBytes(project + "/files/FILES00000001/SlideShowMovies/m.mpg", QByteArray(50 * 1024, 'm')); // never counted
    const QString source = MakeTempDir(QStringLiteral("src"));
    WriteBytes(source + "/ten.jpg", QByteArray(10 * 1024, 't'));
    FakeFreeSpace space(0);

    struct Case {
        qint64 freeKB;
        bool finish;
        QString warning;
    };
    // The import is 10 KB, so 5010 KB free is just enough and 5009 KB is one too few. 3000000000
    // is above 2147483647, the largest signed 32-bit value, so it shows that the sizes are kept in
    // a wider type.
    const Case cases[] = {
        {10 + 5000, true, ""}, {10 + 5000 - 1, false, "Not enough hard drive space."},
        {0, false, "Not enough hard drive space."}, {3000000000LL, true, ""}, // more than 32 bits of KB
    };
    for (const Case& c : cases) {
        // The cases are in KB, while the fake takes bytes.
        space.Set(c.freeKB * 1024);
        FolderImport import = Prepared(project, source);
        cv::FakePrompt prompt;
        const cv::importers::GatherReport r = import.GatherFiles();
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(r.finishEnabled, c.finish) << c.freeKB;
        EXPECT_EQ(r.warning, c.warning) << c.freeKB;
        EXPECT_EQ(r.aboutToImport, "10 KB");
        // 3 KB from old.jpg and 10 KB from ten.jpg; the 50 KB movie would have made it 63.
        EXPECT_EQ(r.projectSizeAfter, "13 KB");
        EXPECT_EQ(r.freeSpace, FolderImport::FormatKB(c.freeKB));
    }
    EXPECT_EQ(FolderImport::FormatKB(3000000000LL), "3,000,000,000 KB");
}

TEST(PullFolder, AVeryLargeImportIsWarnedAboveAMillionKB)
{
    const QString project = MakeProject();
    // Far more than the import and its 5000 KB margin need, so the warning about missing space
    // cannot take the place of the one tested here.
    FakeFreeSpace space(4000000LL * 1024);
    struct Case {
        qint64 kb;
        QString warning;
    };
    // The limit itself passes without a warning; 1 KB more brings it.
    const Case cases[] = {{1000000, ""}, {1000001, "Warning: This is a very large import."}};
    for (const Case& c : cases) {
        const QString source = MakeTempDir(QStringLiteral("src"));
        QFile f(source + "/big.mpg");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(c.kb * 1024)); // sparse: takes no room
        f.close();
        FolderImport import = Prepared(project, source);
        const cv::importers::GatherReport r = import.GatherFiles();
        EXPECT_EQ(import.importKB, c.kb);
        // This warning only informs: the user may still finish the import.
        EXPECT_TRUE(r.finishEnabled);
        EXPECT_EQ(r.warning, c.warning);
        QFile::remove(source + "/big.mpg");
    }
}

TEST(PullFolder, PictureTest)
{
    struct Case {
        QString name;
        bool picture;
    };
    // Case does not matter, and the part after the last dot decides, so archive.jpg.zip is a zip
    // file. A name without a dot, or with nothing after it, has no extension and is no picture.
    const Case cases[] = {
        {"a.jpg", true},
        {"b.TIFF", true},
        {"x.jpeg", true},
        {"scan.Pcx", true},
        {"c.txt", false},
        {"README", false},
        {"archive.jpg.zip", false},
        {"trailing.", false},
        {"a.mp3", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mdlKNVL::IsPicture(c.name), c.picture) << c.name.toStdString();
}

// Exact halves go to the even neighbour: 512 bytes are 0.5 KB and give 0, 1536 are 1.5 and give 2,
// 2560 are 2.5 and also give 2. One byte more, 2561, is past the half and gives 3.
TEST(PullFolder, FreeSpaceKBRoundsHalfToEven)
{
    FakeFreeSpace space(0);
    struct Case {
        qint64 bytes;
        qint64 kb;
    };
    const Case cases[] = {{512, 0}, {1536, 2}, {2560, 2}, {2561, 3}};
    for (const Case& c : cases) {
        space.Set(c.bytes);
        EXPECT_EQ(mdlKNVL::FreeSpaceKB("/any"), c.kb) << c.bytes;
    }
    EXPECT_EQ(mdlKNVL::FreeSpaceKB(""), 0);
}

} // namespace
