/*
 * Runs the file helpers against real temporary folders: splitting paths, finding, creating and
 * deleting files, measuring and collecting trees, and locating narration sounds. Many calls pass
 * backslashes or other capitals than the disk has, and the results are then checked through Qt
 * with the exact spelling, so a twin folder or a missed match shows up. Warnings are caught by
 * BoxCapture instead of being shown. The warning handler, the drive map and the collection totals
 * are shared by the process, so tests set them up and clear what they install.
 */
#include "ErrorReport.h"
#include "FileSystem.h"
#include "RaisedError.h"
#include "TestEnvironment.h"
#include "TestHelpers.h"
#include "mdlFileFormat.h"
#include "mdlKNVL.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <utility>
#include <vector>

using namespace mdlKNVL;
using cv::testing::MakeTempDir;
using cv::testing::ReadBytes;
using cv::testing::WriteBytes;

using cv::testing::HeldLock;
using cv::testing::ReportCapture;

namespace {

// Gives the POSIX calls the bytes Qt itself uses for a file name. The result is a temporary, so
// its constData() may be used only within the same full expression.
QByteArray Enc(const QString& p)
{
    return QFile::encodeName(p);
}


// Every warning box, in order.
class BoxCapture {
public:
    BoxCapture()
    {
        // The handler holds a pointer to this object, so the object must stay in place while the
        // handler is installed.
        SetWarningBox([this](const QString& procedure, const QString& text) { boxes.emplace_back(procedure, text); });
    }
    // Removes the handler before boxes is destroyed; a later warning would otherwise write into a
    // dead object. It installs an empty handler, not the previous one, so two captures must not
    // overlap.
    ~BoxCapture() { SetWarningBox({}); }
    std::vector<std::pair<QString, QString>> boxes;
};


TEST(PathSplitting, Table)
{
    struct Case {
        const char* path;
        const char* extension;
        const char* stripped;
        const char* folder;
        const char* name;
    };
    // GetExtension and StripExtension cut at the same last dot, wherever it is. The folder part
    // keeps its trailing separator, so folder plus name gives back the path in each row.
    const Case cases[] = {
        {"archive.tar.gz", "gz", "archive.tar", "", "archive.tar.gz"},
        {"readme", "", "readme", "", "readme"},
        // A dotted folder counts when the name has no dot.
        {"C:\\a.b\\readme", "b\\readme", "C:\\a", "C:\\a.b\\", "readme"},
        {"C:\\a\\", "", "C:\\a\\", "C:\\a\\", ""},
        {"/home/p/Files/dad.JPG", "JPG", "/home/p/Files/dad", "/home/p/Files/", "dad.JPG"},
        {"", "", "", "", ""},
    };
    for (const Case& c : cases) {
        const QString p = QString::fromUtf8(c.path);
        EXPECT_EQ(GetExtension(p), QString::fromUtf8(c.extension)) << c.path;
        EXPECT_EQ(StripExtension(p), QString::fromUtf8(c.stripped)) << c.path;
        EXPECT_EQ(GetFolderPart(p), QString::fromUtf8(c.folder)) << c.path;
        EXPECT_EQ(GetFileNamePart(p), QString::fromUtf8(c.name)) << c.path;
    }
}

TEST(FileExistence, FilesPatternsFoldersAndOddEntries)
{
    const QString root = MakeTempDir();
    const QString item = root + "/Files/FILES00100001";
    WriteBytes(item + "/dad.jpg", "jpg");
    WriteBytes(item + "/Sounds/dad.jpg.ogg", "ogg");
    WriteBytes(item + "/.dot.jpg", "x");
    WriteBytes(item + "/Thumbs.db", "x");
    QDir().mkpath(root + "/Empty");
    WriteBytes(root + "/OnlyHidden/.x", "x");
    ::mkfifo(Enc(item + "/pipe.jpg").constData(), 0644);
    ::symlink(Enc(item + "/dad.jpg").constData(), Enc(item + "/alias.jpg").constData());
    // On Linux a backslash is an ordinary character in a file name, so these paths are found only
    // if the helper translates them.
    const QString stored = root + "\\Files\\FILES00100001\\";

    struct Case {
        QString path;
        bool exists;
    };
    // The pipe is there by name but is not a regular file, so it does not count, while a link to a
    // file does. Dot files and Thumbs.db are treated as absent even when named in full.
    const Case cases[] = {
        {QString(), false},
        {stored + "Sounds\\dad.jpg.*", true},
        {stored + "SOUNDS\\DAD.JPG.*", true},
        {stored + "Sounds\\mom.jpg.*", false},
        {stored + "DAD.jpg", true},
        {stored + "alias.jpg", true},
        {stored + "Sounds", false}, // a folder is not a file
        {stored + ".dot.jpg", false},
        {stored + "Thumbs.db", false},
        {stored + "pipe.jpg", false},
        {stored, true}, // a folder path: does it hold a file?
        {root + "/Empty/", false},
        {root + "/OnlyHidden/", false},
        {root + "/Empty/*", false},
        {stored + "*.jpg", true},
        {stored + "*.png", false},
        {"Q:\\Files\\dad.jpg", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FileExists(c.path), c.exists) << c.path.toStdString();

    EXPECT_TRUE(FolderExists(stored + "sounds"));
    EXPECT_TRUE(FolderExists(stored));
    EXPECT_FALSE(FolderExists(stored + "dad.jpg"));
    EXPECT_FALSE(FolderExists(QString()));
    EXPECT_FALSE(FolderExists("Q:"));
    // Q: failed just above and works once it is mapped, with the letter in either case. The map is
    // cleared at the end because other tests expect Q: to lead nowhere.
    cv::fs::SetDriveMap({{QLatin1Char('Q'), root}});
    EXPECT_TRUE(FolderExists("Q:"));
    EXPECT_TRUE(FolderExists("q:\\"));
    EXPECT_TRUE(FileExists("Q:\\files\\files00100001\\dad.jpg"));
    cv::fs::SetDriveMap({});
}

TEST(FolderCreation, IntoExistingFoldersOfAnyCase)
{
    const QString root = MakeTempDir();
    QDir().mkpath(root + "/Files");
    // The existing Files is reused although the call says files; NEW and Deeper do not exist yet
    // and take the spelling asked for.
    ASSERT_TRUE(MakeAllFolders(root + "\\files\\NEW\\Deeper\\"));
    EXPECT_TRUE(QFileInfo(root + "/Files/NEW/Deeper").isDir());
    // A path that is already there counts as success, so callers need not check first.
    EXPECT_TRUE(MakeAllFolders(root + "/FILES/new/deeper"));
    MakeFolderQuiet(root + "/files/new/DEEPER");
    MakeFolderQuiet(root + "/files/new/Other");
    // The exact listing shows that DEEPER made no second folder beside Deeper and that Other was
    // created.
    EXPECT_EQ(
        QDir(root + "/Files/NEW").entryList(QDir::Dirs | QDir::NoDotAndDotDot), (QStringList {"Deeper", "Other"}));
    EXPECT_EQ(QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList {"Files"});
    WriteBytes(root + "/afile", "x");
    // A plain file in the middle of the path cannot become a folder, so the call reports failure.
    EXPECT_FALSE(MakeAllFolders(root + "/afile/sub"));
    EXPECT_FALSE(MakeAllFolders("Q:\\x"));
    // The quiet version does not create missing parents, unlike MakeAllFolders.
    MakeFolderQuiet(root + "/missing/parent/x"); // ignored
    EXPECT_FALSE(QFileInfo::exists(root + "/missing"));
    // Folders on the way may be hidden, as the per-user folders are here.
    ASSERT_TRUE(MakeAllFolders(root + "/.local/share/Corvanta/"));
    EXPECT_TRUE(FolderExists(root + "/.local/share/corvanta"));
    EXPECT_TRUE(FolderExists(root + "/.local"));
}

TEST(FileDeletion, DeleteFilesClearsReadOnlyAndStopsAtAFileInUse)
{
    BoxCapture capture;
    const QString root = MakeTempDir();
    for (const char* n : {"a.jpg", "B.jpg", "c.JPG", ".keep.jpg", "keep.txt"})
        WriteBytes(root + "/" + n, "x");
    // a.jpg is read-only and must still be deleted.
    QFile::setPermissions(root + "/a.jpg", QFileDevice::ReadOwner);
    {
        // A lock does not stop Linux from removing a file, so the refusal has to come from the
        // helper. Here a.jpg goes, B.jpg is held and ends the run, and c.JPG is not reached. The
        // inner block frees the lock before the results are checked.
        HeldLock held(root + "/B.jpg");
        DeleteFiles(root, "*.jpg");
    }
    ASSERT_EQ(capture.boxes.size(), 1u);
    EXPECT_EQ(capture.boxes[0].first, QStringLiteral("DeleteFiles"));
    EXPECT_EQ(capture.boxes[0].second, QStringLiteral("Couldn't delete B.jpg.  Is another program using it?"));
    // The read-only match went; the one in use and the ones after it stay.
    EXPECT_EQ(
        QDir(root).entryList(QDir::Files | QDir::Hidden), (QStringList {".keep.jpg", "B.jpg", "c.JPG", "keep.txt"}));

    // The importers' style names the full path and carries on.
    {
        HeldLock held(root + "/B.jpg");
        // This style goes on past the held file, so c.JPG goes this time. The message uses the
        // folder as it was passed in, backslash included.
        DeleteFiles(root + "\\", "*.JPG", DeleteFilesStyle::ContinueWithFullPath);
    }
    ASSERT_EQ(capture.boxes.size(), 2u);
    EXPECT_EQ(
        capture.boxes[1].second, QStringLiteral("Couldn't delete ") + root + "\\B.jpg.  Is another program using it?");
    EXPECT_EQ(QDir(root).entryList(QDir::Files | QDir::Hidden), (QStringList {".keep.jpg", "B.jpg", "keep.txt"}));

    // Nothing for empty arguments or a pattern that leaves the folder.
    const QString inner = root + "/inner";
    WriteBytes(inner + "/x.txt", "x");
    // Followed literally, these two patterns would reach keep.txt in the parent folder.
    DeleteFiles(inner, "..\\*.txt");
    DeleteFiles(inner, "../keep.txt");
    DeleteFiles(QString(), "*.*");
    DeleteFiles(inner, QString());
    EXPECT_TRUE(QFileInfo::exists(root + "/keep.txt"));
    EXPECT_TRUE(QFileInfo::exists(inner + "/x.txt"));
    // A plain name works as a pattern too, and capitals do not matter.
    DeleteFiles(inner, "X.TXT");
    EXPECT_FALSE(QFileInfo::exists(inner + "/x.txt"));
    // The ignored calls above raised no box either, so a caller gets no sign that nothing was
    // done.
    EXPECT_EQ(capture.boxes.size(), 2u);
}

TEST(FileDeletion, SingleFilesQuietAndReported)
{
    BoxCapture capture;
    const QString root = MakeTempDir();
    WriteBytes(root + "/ro.jpg", "x");
    WriteBytes(root + "/held.dat", "x");
    QFile::setPermissions(root + "/ro.jpg", QFileDevice::ReadOwner);
    // The second argument asks for a box on failure. A read-only file is deleted all the same.
    DeleteSingleFile(root + "/RO.JPG", true);
    EXPECT_FALSE(QFileInfo::exists(root + "/ro.jpg"));
    {
        HeldLock held(root + "/held.dat");
        EXPECT_TRUE(IsFileLocked(root + "/HELD.dat"));
        // The same failure is tried twice: with false it passes in silence, with true it adds the
        // one box.
        DeleteSingleFile(root + "/held.dat", false);
        EXPECT_TRUE(capture.boxes.empty());
        DeleteSingleFile(root + "/held.dat", true);
    }
    ASSERT_EQ(capture.boxes.size(), 1u);
    EXPECT_EQ(capture.boxes[0].second, QStringLiteral("Error deleting ") + root + "/held.dat -- Permission denied");
    EXPECT_FALSE(IsFileLocked(root + "/held.dat"));
    // A missing file counts as not locked, so false does not prove that the file exists.
    EXPECT_FALSE(IsFileLocked(root + "/missing.dat"));

    // Quiet deletion: by name or pattern, read-only and hidden files stay.
    for (const char* n : {"t1.tmp", "T2.TMP", "ro.tmp", ".h.tmp"})
        WriteBytes(root + "/q/" + n, "x");
    QFile::setPermissions(root + "/q/ro.tmp", QFileDevice::ReadOwner);
    // Of the four files, t1.tmp and T2.TMP go. Unlike DeleteSingleFile, this helper leaves a
    // read-only file alone, and it skips a hidden one even when given its full name.
    DeleteFileQuiet(root + "\\Q\\*.tmp");
    DeleteFileQuiet(root + "/q/.h.tmp");
    DeleteFileQuiet(root + "/q/nothing");
    EXPECT_EQ(QDir(root + "/q").entryList(QDir::Files | QDir::Hidden), (QStringList {".h.tmp", "ro.tmp"}));

    EXPECT_TRUE(ClearReadOnly(root + "/Q/RO.tmp"));
    EXPECT_TRUE(QFileInfo(root + "/q/ro.tmp").permissions() & QFileDevice::WriteOwner);
    // The result says whether the file can now be written, not whether anything was changed.
    EXPECT_TRUE(ClearReadOnly(root + "/q/ro.tmp")); // already writable
    EXPECT_FALSE(ClearReadOnly(root + "/q/missing"));
    EXPECT_TRUE(capture.boxes.size() == 1u);
}

TEST(FolderContents, EmptyMeansNothingVisible)
{
    const QString root = MakeTempDir();
    // Dot files and Thumbs.db do not count, so a folder reported as empty may still hold files,
    // and a plain rmdir on it would fail. A subfolder does count as content.
    WriteBytes(root + "/hidden/.x", "x");
    WriteBytes(root + "/hidden/Thumbs.db", "x");
    QDir().mkpath(root + "/withsub/sub");
    WriteBytes(root + "/withfile/a", "x");
    EXPECT_TRUE(IsFolderEmpty(root + "/HIDDEN"));
    EXPECT_FALSE(IsFolderEmpty(root + "/withsub"));
    EXPECT_FALSE(IsFolderEmpty(root + "\\withfile\\"));
    // A missing folder and an empty path also answer false, so false does not mean that there is
    // something inside.
    EXPECT_FALSE(IsFolderEmpty(root + "/missing"));
    EXPECT_FALSE(IsFolderEmpty(QString()));
}

// A project with slideshow movies at two depths, hidden files, and a linked
// folder that must not be measured.
class ProjectTree : public ::testing::Test {
protected:
    // Runs before each test, so each one gets a tree of its own. The visible files all differ in
    // size, which helps to trace a wrong total to a file. The hidden and linked ones are far
    // larger, so counting one by mistake is plain to see.
    void SetUp() override
    {
        root = MakeTempDir("proj");
        outside = MakeTempDir("outside");
        WriteBytes(outside + "/huge.bin", QByteArray(100000, 'x'));
        WriteBytes(root + "/project.knvl", QByteArray(10, 'p'));
        WriteBytes(root + "/Files/Folders.knvl", QByteArray(20, 'f'));
        WriteBytes(root + "/Files/FILES00100001/a.jpg", QByteArray(300, 'a'));
        WriteBytes(root + "/Files/FILES00100001/THUMBS/a.jpg", QByteArray(40, 't'));
        WriteBytes(root + "/Files/FILES00100001/.hidden", QByteArray(5000, 'h'));
        WriteBytes(root + "/Files/FILES00100001/Thumbs.db", QByteArray(5000, 'h'));
        WriteBytes(root + "/Files/FILES00100001/SlideShowMovies/trip.dvd.mpg", QByteArray(700, 'm'));
        WriteBytes(root + "/Files/FILES00100002/notes.TXT", QByteArray(8, 'n'));
        WriteBytes(root + "/Files/FILES00100002/slideshowmovies/x.vcd.mpg", QByteArray(90, 'm'));
        WriteBytes(root + "/Files/FILES00100002/slideshowmovies/deeper/y.avi", QByteArray(9, 'm'));
        WriteBytes(root + "/.git/objects/big", QByteArray(50000, 'g'));
        ::symlink(Enc(outside).constData(), Enc(root + "/Files/linked").constData());
    }
    QString root;
    QString outside;
};

TEST_F(ProjectTree, FolderSizeWithAndWithoutSlideshowMovies)
{
    const double without = GetFolderSize(root, false);
    const double with = GetFolderSize(root + "/", true);
    // The sum is 378: both hidden 5000-byte files, the .git folder and the linked folder are left
    // out, while the THUMBS subfolder counts.
    EXPECT_EQ(without, 10 + 20 + 300 + 40 + 8);
    // The movie folder is recognised in any capitals and with all that lies below it, so the 9
    // bytes in deeper belong to the difference of 799.
    EXPECT_EQ(with - without, 700 + 90 + 9);
    EXPECT_EQ(GetFolderSize(root + "\\FILES\\files00100002", true), 8 + 90 + 9);
    EXPECT_EQ(GetFolderSize(root + "/missing", true), 0);
    EXPECT_EQ(GetFolderSize(QString(), true), 0);
}

TEST_F(ProjectTree, FileCollectionKeepsListsParallelAndSkipsPrjFiles)
{
    const QString disc = MakeTempDir("disc");
    WriteBytes(disc + "/Autorun.inf", QByteArray(3, 'a'));
    WriteBytes(disc + "/PrjFiles/Playdeck", QByteArray(1000, 'p'));
    // The PrjFiles folder at the top of the disc is to be skipped, but this one inside Files is to
    // be kept.
    WriteBytes(disc + "/Files/PRJFILES/kept.jpg", QByteArray(7, 'k'));
    WriteBytes(disc + "/Files/.hidden.jpg", QByteArray(7, 'h'));
    WriteBytes(disc + "/Files/b.Jpg", QByteArray(5, 'b'));
    ::symlink(Enc(outside).constData(), Enc(disc + "/Files/linked").constData());

    // These totals live outside the function and may hold values from an earlier run, so they are
    // reset before the call.
    CollectedBytes = 0;
    CollectedExtensions.clear();
    QStringList folders, files;
    BuildFileCollection(disc + "\\", folders, files, true, true);
    EXPECT_EQ(files, (QStringList {"Autorun.inf", "b.Jpg", "kept.jpg"}));
    // The lists run side by side: files[i] lies in folders[i], and joining the two gives the path,
    // since each folder ends in a slash. A folder is therefore repeated for each file in it.
    EXPECT_EQ(folders, (QStringList {disc + "/", disc + "/Files/", disc + "/Files/PRJFILES/"}));
    EXPECT_EQ(CollectedBytes, 3 + 5 + 7);
    // Extensions are stored in capitals between bars, once each: b.Jpg and kept.jpg share one JPG.
    EXPECT_EQ(CollectedExtensions, QStringLiteral("|INF||JPG|"));

    // Without the skip the player files come too; without recursion only the top.
    folders.clear();
    // Both lists are emptied together, or their entries would no longer pair up.
    files.clear();
    BuildFileCollection(disc, folders, files, true, false);
    EXPECT_TRUE(files.contains("Playdeck"));
    EXPECT_EQ(CollectedExtensions, QStringLiteral("|INF||JPG|")); // "||" is found between two
    folders.clear();
    files.clear();
    BuildFileCollection(disc, folders, files, false, false);
    EXPECT_EQ(files, QStringList {"Autorun.inf"});

    ReportCapture reports;
    // A missing folder is an ordinary case and must not lead to an error report.
    BuildFileCollection(disc + "/missing", folders, files, true, false);
    EXPECT_TRUE(reports.reports.empty());
}

TEST(FreeSpace, MegabytesOfThePathsVolume)
{
    const QString root = MakeTempDir();
    struct statvfs vs { };
    ASSERT_EQ(::statvfs(Enc(root).constData(), &vs), 0);
    // This counts all free blocks, including those the file system reserves for root, so it can
    // exceed what a normal user may fill.
    const double mb = double(vs.f_bfree) * double(vs.f_frsize) / 1024 / 1024;
    // The folder does not exist, so the answer has to come from the volume of its nearest existing
    // parent. The 64 MB margin allows for other programs writing between the two readings.
    EXPECT_NEAR(double(GetFreeMegabytes(root + "/not/made/yet")), mb, 64);
    // An empty path, a network share and an unmapped drive have no volume to ask and give 0, the
    // same answer as a full disk.
    EXPECT_EQ(GetFreeMegabytes(QString()), 0);
    EXPECT_EQ(GetFreeMegabytes("\\\\server\\share"), 0);
    EXPECT_EQ(GetFreeMegabytes("Q:\\"), 0);
}

TEST(Narration, SoundsFolderBesideTheItem)
{
    const QString root = MakeTempDir();
    const QString item = root + "/Files/FILES00100001";
    WriteBytes(item + "/dad.jpg", "x");
    // No Sounds folder: made even without resolving.
    EXPECT_EQ(AutoPlaySoundFile(item + "/dad.jpg", false), item + "/Sounds/dad.jpg.*");
    EXPECT_TRUE(QFileInfo(item + "/Sounds").isDir());
    // With true the helper looks for a matching sound, but it falls back to the pattern when there
    // is none, so a caller must be ready for a result ending in .* either way.
    EXPECT_EQ(AutoPlaySoundFile(item + "/dad.jpg", true), item + "/Sounds/dad.jpg.*");
    WriteBytes(item + "/Sounds/DAD.JPG.ogg", "ogg");
    // The found file comes back in the disk's capitals, not those of the picture's name.
    EXPECT_EQ(AutoPlaySoundFile(item + "/dad.jpg", true), item + "/Sounds/DAD.JPG.ogg");
    EXPECT_EQ(AutoPlaySoundFile(item + "/dad.jpg", false), item + "/Sounds/dad.jpg.*");

    // A stored backslash path keeps its separators; a "sounds" folder in
    // other capitals is used, not twinned.
    const QString other = root + "/Other";
    WriteBytes(other + "/sounds/mom.jpg.wav", "wav");
    // The result says Sounds although the disk has sounds, so it must be opened through helpers
    // that ignore case; a direct system call would not find it.
    EXPECT_EQ(AutoPlaySoundFile(root + "\\Other\\mom.jpg", true), root + "\\Other\\Sounds\\mom.jpg.wav");
    EXPECT_EQ(QDir(other).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList {"sounds"});
}

TEST(RecordFilesThroughTheLayer, PacksNameEntriesAsTheDiskSpellsThem)
{
    const QString root = MakeTempDir();
    WriteBytes(root + "/Files/FILES00100001/Items.knvl", "items");
    WriteBytes(root + "/Files/FILES00100001/.hidden", "h");
    // Both paths are in the wrong capitals on purpose: the source has to be found and the pack has
    // to land in the existing Files folder.
    ASSERT_TRUE(
        mdlFileFormat::PackFiles(root + "\\files\\files00100001\\ITEMS.KNVL", root + "/Files/masteritems.cvx", true));
    const mdlFileFormat::PackReadResult r
        = mdlFileFormat::ReadPackFile(root + "/FILES/MASTERITEMS.cvx", mdlFileFormat::PackNames::WithFolder);
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.entries.size(), 1);
    // WithFolder puts the parent folder and a backslash before the name. Both parts follow the
    // disk, not the ITEMS.KNVL that was asked for.
    EXPECT_EQ(r.entries[0].name, QStringLiteral("FILES00100001\\Items.knvl"));
    // A second pack in other capitals replaces the first.
    ASSERT_TRUE(
        mdlFileFormat::PackFiles(root + "/Files/FILES00100001/Items.knvl", root + "/files/MasterItems.CVX", false));
    // One file remains, and it keeps the spelling of the first pack.
    EXPECT_EQ(QDir(root + "/Files").entryList(QDir::Files), QStringList {"masteritems.cvx"});
    EXPECT_EQ(mdlFileFormat::GetFolderSignature(root + "\\files\\files00100001").section('|', 0, 0),
        QStringLiteral("Items.knvl"));
}

} // namespace
