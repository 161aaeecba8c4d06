#include "ContainedPaths.h"
#include "FileSystem.h"
#include "AtomicFile.h"
#include "ErrorReport.h"
#include "FakeClock.h"
#include "FileSystemBurst.h"
#include "FileSystemSync.h"
#include "FolderTime.h"
#include "TestEnvironment.h"
#include "TestHelpers.h"
#include "mdlFileFormat.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>

#include <gtest/gtest.h>

#include <csignal>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <time.h>
#include <unistd.h>

using namespace cv::fs;
using cv::testing::MakeTempDir;
using cv::testing::ReadBytes;
using cv::testing::WriteBytes;

using cv::testing::HeldLock;
using cv::testing::MomentAgo;
using cv::testing::SetFolderTime;

namespace {

QByteArray Enc(const QString& p)
{
    return QFile::encodeName(p);
}


// Sets a folder's times into the past, so its cached listing is trusted.
void MakeOld(const QString& folder)
{
    const timeval old[2] = {{1000000000, 0}, {1000000000, 0}};
    ::utimes(Enc(folder).constData(), old);
}

QStringList Names(const Listing& l)
{
    QStringList n;
    for (const Entry& e : l.entries)
        n.append(e.name);
    return n;
}

class DriveMapGuard {
public:
    explicit DriveMapGuard(const QHash<QChar, QString>& map) { SetDriveMap(map); }
    ~DriveMapGuard() { SetDriveMap({}); }
};

TEST(FileNames, Table)
{
    struct Case {
        const char* name;
        bool bare, key, hidden;
    };
    const Case cases[] = {
        {"", false, false, false},
        {".", false, false, true},
        {"..", false, false, true},
        {"a/b", false, false, false},
        {"a\\b", false, false, false},
        {"C:x", false, false, false},
        {"x\x01", false, false, false},
        {"dad.jpg", true, false, false},
        {"Mom..jpg", true, false, false}, // no separator, so it cannot climb
        {"FILES00100012", true, true, false},
        {"files00100012", true, true, false},
        {"FILES0010001", true, false, false},
        {"FILES001000123", true, false, false},
        {"FILESABCDEFGH", true, false, false},
        {".hidden", true, false, true},
        {"Thumbs.db", true, false, true},
        {"THUMBS.DB", true, false, true},
        {"desktop.ini", true, false, true},
    };
    for (const Case& c : cases) {
        const QString n = QString::fromUtf8(c.name);
        EXPECT_EQ(IsBareName(n), c.bare) << c.name;
        EXPECT_EQ(IsFolderKey(n), c.key) << c.name;
        EXPECT_EQ(IsHiddenName(n), c.hidden) << c.name;
    }
}

TEST(ContainedPaths, ALinkThatLeadsOutOfTheRootIsNotInside)
{
    const QString base = MakeTempDir(QStringLiteral("within"));
    const QString disc = base + QStringLiteral("/disc");
    QDir().mkpath(disc + QStringLiteral("/Files"));
    cv::testing::WriteBytes(disc + QStringLiteral("/Files/a.jpg"), "a");
    cv::testing::WriteBytes(base + QStringLiteral("/secret.txt"), "s");
    QDir().mkpath(base + QStringLiteral("/discy"));
    cv::testing::WriteBytes(base + QStringLiteral("/discy/a.jpg"), "a"); // a name that begins like the root's
    QFile::link(disc + QStringLiteral("/Files/a.jpg"), disc + QStringLiteral("/Files/inside.jpg"));
    QFile::link(base + QStringLiteral("/secret.txt"), disc + QStringLiteral("/Files/outside.jpg"));
    QFile::link(base, disc + QStringLiteral("/Files/up"));
    QFile::link(disc, base + QStringLiteral("/discLink"));
    struct Case {
        QString path;
        QString root;
        bool inside;
    };
    const Case cases[] = {
        {disc + QStringLiteral("/Files/a.jpg"), disc, true},
        {disc + QStringLiteral("/Files/inside.jpg"), disc, true},
        {disc + QStringLiteral("/Files/outside.jpg"), disc, false},
        {disc + QStringLiteral("/Files/up/secret.txt"), disc, false},
        {disc + QStringLiteral("/Files/../../secret.txt"), disc, false},
        {disc + QStringLiteral("/Files/missing.jpg"), disc, false},
        {disc, disc, false},
        {disc + QStringLiteral("/Files/a.jpg"), disc + QStringLiteral("/"), true},
        {base + QStringLiteral("/discLink/Files/a.jpg"), base + QStringLiteral("/discLink"), true},
        {base + QStringLiteral("/discy/a.jpg"), disc, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LiesWithin(c.path, c.root), c.inside) << c.path.toStdString();
}

TEST(FileNames, DosWildcards)
{
    struct Case {
        const char* name;
        const char* pattern;
        bool match;
    };
    const Case cases[] = {
        {"photo.jpg", "*.*", true},
        {"readme", "*.*", true}, // "*.*" is every file
        {"readme", "*", true},
        {"FILES00100012", "FILES????????", true},
        {"files00100012", "FILES????????", true},
        {"FILES0010001", "FILES????????", false}, // "?" is exactly one character
        {"FILES001000123", "FILES????????", false},
        {"dad.jpg.ogg", "DAD.JPG.*", true},
        {"dad.jpg", "dad.jpg.*", true}, // a trailing ".*" also matches no extension
        {"dad.jpeg.ogg", "dad.jpg.*", false},
        {"Photo.JPEG", "*.jpe", false},
        {"Photo.jpe", "*.JPE", true},
        {"a.b.c", "*.c", true},
        {"abc", "a*c*", true},
        {"abc", "a?", false},
        {"Items.knvl", "items.knvl", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchesPattern(QString::fromUtf8(c.name), QString::fromUtf8(c.pattern)), c.match)
            << c.name << " ~ " << c.pattern;
}

TEST(FileResolution, CaseInsensitiveComponentsAndNoTwins)
{
    const QString root = MakeTempDir();
    WriteBytes(root + "/Files/Folders.knvl", "name &{x}&\r\n");
    WriteBytes(root + "/Files/FILES00100001/Dad.JPG", "jpg");

    // Stored backslash paths in other capitals find the files on disk.
    const Resolved r = Resolve(root + "\\files\\folders.knvl");
    EXPECT_TRUE(r.valid && r.exists);
    EXPECT_EQ(r.path, root + "/Files/Folders.knvl");
    EXPECT_EQ(ResolvePath(root + "/FILES/files00100001/dad.jpg"), root + "/Files/FILES00100001/Dad.JPG");
    EXPECT_EQ(mdlFileFormat::LoadFile(root + "\\files\\folders.knvl"), QStringLiteral("name &{x}&\r\n"));

    // The missing tail keeps its spelling below the existing folders.
    const Resolved missing = Resolve(root + "/files/NEW/deeper/");
    EXPECT_TRUE(missing.valid);
    EXPECT_FALSE(missing.exists);
    EXPECT_EQ(missing.path, root + "/Files/NEW/deeper/");
    // Nothing is found below a file.
    EXPECT_FALSE(Resolve(root + "/Files/folders.knvl/x").exists);

    // Creating in other capitals lands in the existing folder and never makes
    // a twin.
    ASSERT_TRUE(MakeFolder(root + "\\files\\NEW").ok);
    EXPECT_TRUE(QFileInfo(root + "/Files/NEW").isDir());
    EXPECT_TRUE(MakeFolder(root + "/FILES/new").ok);
    ASSERT_TRUE(mdlFileFormat::SaveFile(root + "\\FILES\\new\\Items.knvl", QStringLiteral("a")));
    ASSERT_TRUE(mdlFileFormat::SaveFile(root + "/files/NEW/ITEMS.KNVL", QStringLiteral("b")));
    EXPECT_EQ(QDir(root + "/Files").entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
        (QStringList {"FILES00100001", "Folders.knvl", "NEW"}));
    EXPECT_EQ(QDir(root + "/Files/NEW").entryList(QDir::Files | QDir::Hidden), QStringList {"Items.knvl"});
    EXPECT_EQ(ReadBytes(root + "/Files/NEW/Items.knvl"), QByteArray("b\r\n"));
}

TEST(FileResolution, ExactCaseFirstAmongTwins)
{
    const QString root = MakeTempDir();
    WriteBytes(root + "/a.txt", "lower");
    WriteBytes(root + "/A.txt", "upper");
    EXPECT_EQ(ResolvePath(root + "/a.txt"), root + "/a.txt");
    EXPECT_EQ(ResolvePath(root + "/A.txt"), root + "/A.txt");
    // No exact match: the first twin in binary order, every time.
    EXPECT_EQ(ResolvePath(root + "/a.TXT"), root + "/A.txt");
    // The same at a folder on the way, and through "..".
    WriteBytes(root + "/Data/x.txt", "1");
    WriteBytes(root + "/data/x.txt", "2");
    EXPECT_EQ(ResolvePath(root + "/DATA/X.TXT"), root + "/Data/x.txt");
    EXPECT_EQ(ResolvePath(root + "/data/X.TXT"), root + "/data/x.txt");
    EXPECT_EQ(ResolvePath(root + "/DATA/../data/X.txt"), root + "/Data/../data/x.txt");
    EXPECT_EQ(cv::testing::ReadBytes(ResolvePath(root + "/DATA/../data/X.txt")), QByteArray("2"));
}

TEST(FileResolution, CachedListingsNoticeChanges)
{
    const QString root = MakeTempDir();
    WriteBytes(root + "/Sub/first.txt", "1");
    MakeOld(root + "/Sub");
    EXPECT_TRUE(Resolve(root + "/SUB/FIRST.TXT").exists); // lists Sub; trusted, it is old
    EXPECT_FALSE(Resolve(root + "/SUB/SECOND.TXT").exists);
    WriteBytes(root + "/Sub/second.txt", "2"); // touches the folder's time
    EXPECT_EQ(ResolvePath(root + "/SUB/SECOND.TXT"), root + "/Sub/second.txt");
    // A change in the same instant as the listing is seen too.
    WriteBytes(root + "/Sub/third.txt", "3");
    EXPECT_TRUE(Resolve(root + "/sub/THIRD.txt").exists);
    QFile::remove(root + "/Sub/first.txt");
    EXPECT_FALSE(Resolve(root + "/sub/First.txt").exists);
}

TEST(FileResolution, DriveMapAndForeignForms)
{
    const QString root = MakeTempDir();
    WriteBytes(root + "/Proj/Pic.jpg", "x");
    // No map: a stored drive path is simply missing.
    EXPECT_FALSE(Resolve("C:\\Proj\\pic.jpg").valid);
    EXPECT_FALSE(IsFile("C:\\Proj\\pic.jpg"));
    DriveMapGuard map({{QLatin1Char('c'), root + "/"}});
    EXPECT_EQ(ResolvePath("C:\\proj\\PIC.JPG"), root + "/Proj/Pic.jpg");
    EXPECT_EQ(ResolvePath("c:/Proj/Pic.jpg"), root + "/Proj/Pic.jpg");
    EXPECT_EQ(ToNative("C:"), root);
    EXPECT_EQ(ToNative("C:\\"), root + "/");
    EXPECT_TRUE(ToNative("D:\\x").isEmpty()); // not mapped
    EXPECT_TRUE(ToNative("C:Proj").isEmpty()); // relative to a drive's own folder
    EXPECT_TRUE(ToNative("\\\\server\\share\\x").isEmpty());
    EXPECT_TRUE(ToNative(QString()).isEmpty());
    EXPECT_TRUE(IsDriveRoot("C:") && IsDriveRoot("c:\\") && !IsDriveRoot("C:\\x") && !IsDriveRoot("1:"));
}

TEST(FileListing, SortedVisibleRegularEntries)
{
    const QString root = MakeTempDir();
    const QString outside = MakeTempDir("outside");
    for (const char* n : {"b.jpg", "A.jpg", "c.TXT", ".hidden", "Thumbs.db", "desktop.ini"})
        WriteBytes(root + "/" + n, "12");
    QDir(root).mkdir("Sub");
    QDir(root).mkdir(".git");
    ASSERT_EQ(::mkfifo(Enc(root + "/pipe.jpg").constData(), 0644), 0);
    ASSERT_EQ(::symlink(Enc(outside).constData(), Enc(root + "/linked").constData()), 0);
    ASSERT_EQ(::symlink("/nonexistent/x", Enc(root + "/dangling.jpg").constData()), 0);
    QFile::setPermissions(root + "/c.TXT", QFileDevice::ReadOwner);

    const Listing all = List(root);
    ASSERT_TRUE(all.ok);
    EXPECT_EQ(Names(all), (QStringList {"A.jpg", "b.jpg", "c.TXT", "linked", "Sub"}));
    EXPECT_TRUE(all.entries[2].readOnly);
    EXPECT_EQ(all.entries[0].size, 2);
    EXPECT_TRUE(all.entries[3].isLink && all.entries[3].kind == Kind::Folder);
    EXPECT_EQ(Names(List(root, "*.JPG", ListFlag::Files)), (QStringList {"A.jpg", "b.jpg"}));
    EXPECT_EQ(Names(List(root + "\\", "*", ListFlag::Folders)), (QStringList {"linked", "Sub"}));
    EXPECT_EQ(Names(List(root, "*", ListFlags(ListFlag::Files) | ListFlag::Hidden)),
        (QStringList {".hidden", "A.jpg", "b.jpg", "c.TXT", "desktop.ini", "Thumbs.db"}));
    const Listing none = List(root + "/missing");
    EXPECT_FALSE(none.ok);
    EXPECT_EQ(none.errorNumber, cv::ErrPathNotFound);
    EXPECT_EQ(Stat(root + "/PIPE.jpg").kind, Kind::Other);
    EXPECT_FALSE(IsFile(root + "/pipe.jpg"));

    // Stat answers a name as written, in another case, through a link, with a
    // trailing slash and for a dangling link alike.
    struct Case {
        const char* name;
        Kind kind;
        bool isLink;
        bool readOnly;
        const char* onDisk;
    };
    for (const Case& c :
        {Case {"/b.jpg", Kind::File, false, false, "/b.jpg"}, Case {"/C.txt", Kind::File, false, true, "/c.TXT"},
            Case {"/sub", Kind::Folder, false, false, "/Sub"}, Case {"\\Sub\\", Kind::Folder, false, false, "/Sub/"},
            Case {"/LINKED", Kind::Folder, true, false, "/linked"},
            Case {"/dangling.jpg", Kind::Missing, true, false, "/dangling.jpg"}}) {
        const Info info = Stat(root + c.name);
        EXPECT_EQ(info.kind, c.kind) << c.name;
        EXPECT_EQ(info.isLink, c.isLink) << c.name;
        EXPECT_EQ(info.readOnly, c.readOnly) << c.name;
        EXPECT_EQ(info.path, root + c.onDisk) << c.name;
        if (c.kind == Kind::File) {
            EXPECT_EQ(info.size, 2) << c.name;
        }
    }
}

TEST(FileChanges, RemoveFileRefusesReadOnlyAndLockedFiles)
{
    const QString root = MakeTempDir();
    const QString outside = MakeTempDir("outside");
    WriteBytes(root + "/ro.jpg", "x");
    WriteBytes(root + "/lock.dat", "x");
    WriteBytes(outside + "/target.jpg", "keep");
    ::symlink(Enc(outside + "/target.jpg").constData(), Enc(root + "/link.jpg").constData());
    ::mkfifo(Enc(root + "/pipe").constData(), 0644);
    QFile::setPermissions(root + "/ro.jpg", QFileDevice::ReadOwner);

    Result r = RemoveFile(root + "/RO.jpg");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.errorNumber, cv::ErrPathFileAccess);
    EXPECT_EQ(r.message, QStringLiteral("Path/File access error"));
    ASSERT_TRUE(SetReadOnly(root + "/ro.jpg", false).ok);
    EXPECT_TRUE(RemoveFile(root + "/RO.jpg").ok);
    {
        HeldLock held(root + "/lock.dat");
        EXPECT_TRUE(IsLocked(root + "/LOCK.dat"));
        r = RemoveFile(root + "/lock.dat");
        EXPECT_EQ(r.errorNumber, cv::ErrPermissionDenied);
        EXPECT_TRUE(QFileInfo::exists(root + "/lock.dat"));
    }
    EXPECT_FALSE(IsLocked(root + "/lock.dat"));
    EXPECT_TRUE(RemoveFile(root + "/lock.dat").ok);
    EXPECT_FALSE(IsLocked(root + "/lock.dat"));
    // A link goes, its target stays; a pipe is not a file.
    EXPECT_TRUE(RemoveFile(root + "/link.jpg").ok);
    EXPECT_EQ(ReadBytes(outside + "/target.jpg"), QByteArray("keep"));
    EXPECT_EQ(RemoveFile(root + "/pipe").errorNumber, cv::ErrFileNotFound);
    EXPECT_EQ(RemoveFile(root + "/nothing").errorNumber, cv::ErrFileNotFound);
}

TEST(FileChanges, StaleTemporariesOfAnInterruptedWriteGoAndNothingElse)
{
    const QString root = MakeTempDir("project");
    const QString outside = MakeTempDir("outside");
    const QStringList stale {
        ".Items.knvl.tmp-3w5e11264sgsf", "Files/F1/.clara.jpg.tmp-0", "Files/.project.knvl.tmp-k2"};
    const QStringList kept {".held.jpg.tmp-abc", "keep.tmp-abc", ".notes.tmp-ABC", ".a.tmp-", ".a.tmp-abc.jpg",
        ".a.tmp-3w5e11264sgsf0", "Files/.dir.tmp-abc/photo.jpg", "Files/.dir.tmp-abc/.p.tmp-1/x"};
    for (const QString& name : stale + kept) {
        QDir().mkpath(QFileInfo(root + "/" + name).path());
        WriteBytes(root + "/" + name, "half a save");
    }
    WriteBytes(outside + "/.far.jpg.tmp-1", "not in the project");
    ::symlink(Enc(outside).constData(), Enc(root + "/Files/linked").constData());
    ::chmod(Enc(root + "/Files/F1/.clara.jpg.tmp-0").constData(), 0444);
    const cv::testing::HeldLock held(root + "/.held.jpg.tmp-abc");

    // Just written: it may be a write still going on.
    cv::FakeClock clock(QDateTime::currentDateTime());
    EXPECT_EQ(cv::RemoveStaleTemporaries(root), 0);
    clock.SetNow(QDateTime::currentDateTime().addSecs(60));
    EXPECT_EQ(cv::RemoveStaleTemporaries(root + "/"), int(stale.size()));
    for (const QString& name : stale)
        EXPECT_FALSE(QFileInfo::exists(root + "/" + name)) << name.toStdString();
    for (const QString& name : kept)
        EXPECT_TRUE(QFileInfo::exists(root + "/" + name)) << name.toStdString();
    EXPECT_TRUE(QFileInfo::exists(outside + "/.far.jpg.tmp-1"));
    EXPECT_EQ(ReadBytes(outside + "/.far.jpg.tmp-1"), QByteArray("not in the project"));

    // A write under way holds its temporary: a sweep meanwhile leaves it.
    int sweptDuringWrite = -1;
    cv::SetWriteFaultForTesting([&](const QString&) {
        sweptDuringWrite = cv::RemoveStaleTemporaries(root);
        return false;
    });
    const cv::WriteResult written = cv::ReplaceFileContents(root + "/Items.knvl", "whole");
    cv::SetWriteFaultForTesting({});
    EXPECT_EQ(sweptDuringWrite, 0);
    EXPECT_TRUE(written.ok) << written.message.toStdString();
    EXPECT_EQ(ReadBytes(root + "/Items.knvl"), QByteArray("whole"));
}

TEST(FileChanges, RemoveTreeStaysInsideTheFolder)
{
    const QString root = MakeTempDir();
    const QString outside = MakeTempDir("outside");
    WriteBytes(outside + "/keep.jpg", "keep");
    WriteBytes(outside + "/deep/keep.txt", "keep");
    const QString tree = root + "/Project";
    WriteBytes(tree + "/Files/FILES00100001/a.jpg", "a");
    WriteBytes(tree + "/Files/.hidden", "h");
    WriteBytes(tree + "/ro/inner.txt", "r");
    ::symlink(Enc(outside).constData(), Enc(tree + "/Files/linkdir").constData());
    ::symlink(Enc(outside + "/keep.jpg").constData(), Enc(tree + "/linkfile.jpg").constData());
    QFile::setPermissions(tree + "/ro/inner.txt", QFileDevice::ReadOwner);
    ::chmod(Enc(tree + "/ro").constData(), 0500);

    ASSERT_TRUE(RemoveTree(root + "\\project").ok);
    EXPECT_FALSE(QFileInfo::exists(tree));
    EXPECT_EQ(ReadBytes(outside + "/keep.jpg"), QByteArray("keep"));
    EXPECT_EQ(ReadBytes(outside + "/deep/keep.txt"), QByteArray("keep"));

    // A link given as the folder goes as a link.
    ::symlink(Enc(outside).constData(), Enc(root + "/alias").constData());
    ASSERT_TRUE(RemoveTree(root + "/alias").ok);
    EXPECT_FALSE(QFileInfo(root + "/alias").isSymLink());
    EXPECT_TRUE(QFileInfo::exists(outside + "/deep/keep.txt"));
    EXPECT_EQ(RemoveTree(root + "/nothing").errorNumber, cv::ErrPathNotFound);
}

TEST(FileChanges, CopyRenameAndReadRegularFilesOnly)
{
    const QString root = MakeTempDir();
    WriteBytes(root + "/src.jpg", "picture bytes");
    WriteBytes(root + "/Target.JPG", "old");
    const timeval when[2] = {{1200000000, 0}, {1200000000, 0}};
    ::utimes(Enc(root + "/src.jpg").constData(), when);
    ASSERT_EQ(::mkfifo(Enc(root + "/pipe.jpg").constData(), 0644), 0);

    // Over an existing file in other capitals: replaced, no twin, time kept.
    Result r = CopyFile(root + "/SRC.jpg", root + "/target.jpg");
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(r.path, root + "/Target.JPG");
    EXPECT_EQ(ReadBytes(root + "/Target.JPG"), QByteArray("picture bytes"));
    EXPECT_EQ(QFileInfo(root + "/Target.JPG").lastModified().toSecsSinceEpoch(), 1200000000);
    EXPECT_FALSE(QFileInfo::exists(root + "/target.jpg"));
    EXPECT_FALSE(CopyFile(root + "/src.jpg", root + "/SRC.JPG").ok); // onto itself
    // A pipe named by stored data never blocks a copy or a read.
    EXPECT_EQ(CopyFile(root + "/pipe.jpg", root + "/copy.jpg").errorNumber, cv::ErrFileNotFound);
    QByteArray bytes;
    EXPECT_EQ(ReadWholeFile(root + "/pipe.jpg", bytes).errorNumber, cv::ErrFileNotFound);
    EXPECT_EQ(ReadWholeFile(root, bytes).errorNumber, cv::ErrFileNotFound);
    ASSERT_TRUE(ReadWholeFile(root + "/TARGET.jpg", bytes).ok);
    EXPECT_EQ(bytes, QByteArray("picture bytes"));
    // A file holding more than its size said (a kernel file says 0) is read whole.
    ASSERT_TRUE(ReadWholeFile(QStringLiteral("/proc/self/maps"), bytes).ok);
    EXPECT_GT(bytes.size(), 4096);
    EXPECT_TRUE(bytes.endsWith('\n'));

    // Renaming to other capitals of the same file works; onto another file not.
    ASSERT_TRUE(Rename(root + "/target.jpg", root + "/target.jpg").ok);
    EXPECT_EQ(QDir(root).entryList(QDir::Files), (QStringList {"src.jpg", "target.jpg"}));
    r = Rename(root + "/src.jpg", root + "/TARGET.JPG");
    EXPECT_EQ(r.errorNumber, cv::ErrFileAlreadyExists);
    EXPECT_EQ(ReadBytes(root + "/src.jpg"), QByteArray("picture bytes"));
    ASSERT_TRUE(Rename(root + "/SRC.jpg", root + "/renamed.jpg").ok);
    EXPECT_TRUE(QFileInfo::exists(root + "/renamed.jpg"));
}

TEST(FileChanges, FolderCopyReadsItsFolderOnceAndNeverMakesTwins)
{
    // Written in place or whole-or-nothing, a new name behaves the same.
    for (const Placing placing : {Placing::WholeOrNothing, Placing::NewInPlace}) {
        SCOPED_TRACE(placing == Placing::NewInPlace ? "in place" : "whole or nothing");
        const QString root = MakeTempDir();
        WriteBytes(root + "/a.jpg", "new a");
        WriteBytes(root + "/b.jpg", "new b");
        WriteBytes(root + "/tool", "#!/bin/sh\n");
        ASSERT_EQ(::chmod(Enc(root + "/tool").constData(), 0755), 0);
        QDir().mkpath(root + "/Out");
        WriteBytes(root + "/Out/A.JPG", "old a");

        FolderCopy into(root + "/out/sub"); // the existing part found in any capitals, the rest made
        ASSERT_TRUE(into.Opened().ok) << into.Opened().message.toStdString();
        FolderCopy top(root + "/OUT");
        ASSERT_TRUE(top.Opened().ok);
        // Held in other capitals: replaced where it is.
        Result r = top.Copy(root + "/a.jpg", "a.jpg", placing);
        ASSERT_TRUE(r.ok) << r.message.toStdString();
        EXPECT_EQ(r.path, root + "/Out/A.JPG");
        // New, then again in other capitals: the second replaces the first.
        ASSERT_TRUE(top.Copy(root + "/b.jpg", "b.jpg", placing).ok);
        ASSERT_TRUE(top.Copy(root + "/a.jpg", "B.JPG", placing).ok);
        // An entry that came after the folder was read is replaced, not twinned.
        WriteBytes(root + "/Out/late.txt", "came later");
        ASSERT_TRUE(top.Copy(root + "/b.jpg", "late.txt", placing).ok);
        ASSERT_TRUE(top.Copy(root + "/tool", "tool", placing).ok);
        ASSERT_TRUE(into.Copy(root + "/b.jpg", "b.jpg", placing).ok);
        EXPECT_EQ(QDir(root + "/Out").entryList(QDir::Files | QDir::Hidden),
            QStringList({"A.JPG", "b.jpg", "late.txt", "tool"}));
        EXPECT_EQ(ReadBytes(root + "/Out/A.JPG"), "new a");
        EXPECT_EQ(ReadBytes(root + "/Out/b.jpg"), "new a");
        EXPECT_EQ(ReadBytes(root + "/Out/late.txt"), "new b");
        EXPECT_TRUE(QFileInfo(root + "/Out/tool").isExecutable());
        EXPECT_FALSE(QFileInfo(root + "/Out/b.jpg").isExecutable());
        EXPECT_EQ(ReadBytes(root + "/Out/sub/b.jpg"), "new b");

        // A file where the folder should be: every copy fails as the folder did.
        WriteBytes(root + "/blocked", "a file");
        FolderCopy blocked(root + "/blocked/sub");
        EXPECT_FALSE(blocked.Opened().ok);
        EXPECT_EQ(blocked.Copy(root + "/a.jpg", "a.jpg", placing).errorNumber, blocked.Opened().errorNumber);
        EXPECT_EQ(top.Copy(root + "/missing.jpg", "m.jpg", placing).errorNumber, cv::ErrFileNotFound);
    }
}

// A copy whose writing fails part-way (here at the process's file size
// limit, as a full disk would) leaves nothing under its name and no
// temporary file, however it was being written.
TEST(FileChanges, ACopyThatCannotBeWrittenWholeLeavesNothingBehind)
{
    const QString root = MakeTempDir();
    WriteBytes(root + "/Big.jpg", QByteArray(64 * 1024, 'b'));
    rlimit before {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    const auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
    for (const Placing placing : {Placing::WholeOrNothing, Placing::NewInPlace}) {
        SCOPED_TRACE(placing == Placing::NewInPlace ? "in place" : "whole or nothing");
        const QString out = root + (placing == Placing::NewInPlace ? "/inplace" : "/whole");
        FolderCopy into(out);
        ASSERT_TRUE(into.Opened().ok);
        rlimit small = before;
        small.rlim_cur = 4096;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
        const Result r = into.Copy(root + "/big.JPG", "big.jpg", placing);
        ::setrlimit(RLIMIT_FSIZE, &before);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(QDir(out).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
        // The next try, with room, is whole.
        ASSERT_TRUE(into.Copy(root + "/big.JPG", "big.jpg", placing).ok);
        EXPECT_EQ(ReadBytes(out + "/big.jpg"), ReadBytes(root + "/Big.jpg"));
    }
    ::signal(SIGXFSZ, oldHandler);
}

TEST(FileChanges, TreeCopyMakesItsFoldersAndFindsTheOnesThereInAnyCapitals)
{
    const QString root = MakeTempDir();
    WriteBytes(root + "/src/a.jpg", "a");
    WriteBytes(root + "/dest/files/OLD/kept.txt", "theirs");
    WriteBytes(root + "/dest/Blocked", "a file");
    TreeCopy tree(root + "/dest");

    // A folder there in other capitals is used as it is.
    FolderCopy& old = tree.Folder("Files/Old/");
    ASSERT_TRUE(old.Opened().ok);
    EXPECT_EQ(old.Path(), root + "/dest/files/OLD");
    EXPECT_TRUE(old.Copy(root + "/src/a.jpg", "a.jpg", Placing::NewInPlace).ok);
    // A new one is made inside the folder that is there, and is the same
    // folder whatever the capitals or the final "/".
    FolderCopy& made = tree.Folder("Files/New/Sub");
    ASSERT_TRUE(made.Opened().ok);
    EXPECT_EQ(made.Path(), root + "/dest/files/New/Sub");
    EXPECT_EQ(&tree.Folder("FILES/new/sub/"), &made);
    EXPECT_EQ(tree.Folder("").Path(), root + "/dest");
    // What it copies into a folder it made is known: the same name in other
    // capitals replaces the first copy.
    ASSERT_TRUE(made.Copy(root + "/src/a.jpg", "Photo.jpg", Placing::NewInPlace).ok);
    ASSERT_TRUE(made.Copy(root + "/SRC/A.JPG", "PHOTO.JPG", Placing::NewInPlace).ok);
    EXPECT_EQ(QDir(made.Path()).entryList(QDir::Files | QDir::Hidden), QStringList {"Photo.jpg"});
    // A folder of that name someone else made meanwhile is used as it is,
    // with what it holds.
    WriteBytes(root + "/dest/files/New/late/Photo.JPG", "theirs");
    FolderCopy& late = tree.Folder("Files/New/late");
    ASSERT_TRUE(late.Opened().ok);
    ASSERT_TRUE(late.Copy(root + "/src/a.jpg", "photo.jpg", Placing::NewInPlace).ok);
    EXPECT_EQ(QDir(late.Path()).entryList(QDir::Files | QDir::Hidden), QStringList {"Photo.JPG"});
    EXPECT_EQ(ReadBytes(late.Path() + "/Photo.JPG"), "a");
    // A file where a folder should be fails that folder and those below it.
    EXPECT_FALSE(tree.Folder("blocked/x").Opened().ok);
    EXPECT_FALSE(tree.Folder("Blocked/x/y").Opened().ok);
    EXPECT_EQ(tree.Folder("Blocked/x/y").Copy(root + "/src/a.jpg", "a.jpg", Placing::NewInPlace).errorNumber,
        tree.Folder("blocked/x").Opened().errorNumber);
    EXPECT_EQ(ReadBytes(root + "/dest/files/OLD/kept.txt"), "theirs");
}

TEST(FileChanges, FreeBytesOfThePathsVolume)
{
    const QString root = MakeTempDir();
    const std::optional<qint64> here = FreeBytes(root);
    ASSERT_TRUE(here.has_value());
    EXPECT_GT(*here, 0);
    // A folder yet to be made lies on its parent's volume.
    const std::optional<qint64> below = FreeBytes(root + "/not/yet/made");
    ASSERT_TRUE(below.has_value());
    EXPECT_LT(std::abs(*below - *here), qint64(64) << 20);
    EXPECT_FALSE(FreeBytes("Q:\\").has_value());
    EXPECT_FALSE(FreeBytes("\\\\server\\share").has_value());
}

TEST(FileResolution, AFolderChangedAMomentAgoIsListedAgainAtEveryLookup)
{
    const QString root = MakeTempDir();
    WriteBytes(root + "/Sub/first.txt", "1");
    const timespec t = MomentAgo();
    SetFolderTime(root + "/Sub", t);
    EXPECT_FALSE(Resolve(root + "/SUB/NEW.TXT").exists); // lists Sub
    WriteBytes(root + "/Sub/new.txt", "n"); // by another program, in the same tick
    SetFolderTime(root + "/Sub", t);
    EXPECT_EQ(ResolvePath(root + "/SUB/NEW.TXT"), root + "/Sub/new.txt");

    // A listing read before a burst began is not reused in it.
    EXPECT_FALSE(Resolve(root + "/SUB/LATER.TXT").exists);
    WriteBytes(root + "/Sub/later.txt", "l");
    SetFolderTime(root + "/Sub", t);
    const LookupBurst burst;
    EXPECT_EQ(ResolvePath(root + "/SUB/LATER.TXT"), root + "/Sub/later.txt");
}

TEST(FileResolution, ABurstSharesOneListingUntilAChangeMadeHere)
{
    // How "found.txt" comes (or "first.txt" goes) after the burst has listed
    // the folder, and whether a lookup without regard to case then sees it.
    struct Case {
        const char* how;
        std::function<void(const QString& sub)> change;
        const char* lookedUp; // in the folder, in other capitals
        bool existsInBurst; // what the lookup answers before the burst ends
    };
    const Case cases[] = {
        {"another program writes it", [](const QString& sub) { WriteBytes(sub + "/found.txt", "f"); }, "FOUND.TXT",
            false},
        {"written here", [](const QString& sub) { EXPECT_TRUE(WriteWholeFile(sub + "/found.txt", "f").ok); },
            "FOUND.TXT", true},
        {"saved here", [](const QString& sub) { EXPECT_TRUE(mdlFileFormat::SaveFile(sub + "/found.txt", "f")); },
            "FOUND.TXT", true},
        {"made here", [](const QString& sub) { EXPECT_TRUE(MakeFolder(sub + "/found.txt").ok); }, "FOUND.TXT", true},
        {"renamed here", [](const QString& sub) { EXPECT_TRUE(Rename(sub + "/first.txt", sub + "/found.txt").ok); },
            "FOUND.TXT", true},
        {"copied here", [](const QString& sub) { EXPECT_TRUE(CopyFile(sub + "/first.txt", sub + "/found.txt").ok); },
            "FOUND.TXT", true},
        {"removed here", [](const QString& sub) { EXPECT_TRUE(RemoveFile(sub + "/first.txt").ok); }, "FIRST.TXT",
            false},
        // Making a folder that is there already changes nothing: the burst's
        // listing stays in use, as after no change at all.
        {"another program writes it, then the folder is made again here",
            [](const QString& sub) {
                WriteBytes(sub + "/found.txt", "f");
                EXPECT_TRUE(MakeFolder(sub).ok);
                EXPECT_TRUE(MakeFolders(sub).ok);
            },
            "FOUND.TXT", false},
        // A file written here keeps the burst's listing in use only when
        // nothing came in between: another program's file is still seen.
        {"another program writes one, then one is copied here",
            [](const QString& sub) {
                WriteBytes(sub + "/theirs.txt", "t");
                EXPECT_TRUE(CopyFile(sub + "/first.txt", sub + "/found.txt").ok);
            },
            "THEIRS.TXT", true},
        {"another program writes one, then one is written here",
            [](const QString& sub) {
                WriteBytes(sub + "/theirs.txt", "t");
                EXPECT_TRUE(WriteWholeFile(sub + "/found.txt", "f").ok);
            },
            "THEIRS.TXT", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        const QString root = MakeTempDir();
        const QString sub = root + "/Sub";
        WriteBytes(sub + "/first.txt", "1");
        const timespec t = MomentAgo();
        SetFolderTime(sub, t);
        {
            const LookupBurst burst;
            {
                const LookupBurst inner; // its end does not end the outer one
            }
            EXPECT_TRUE(Resolve(root + "/SUB/FIRST.TXT").exists); // lists Sub
            EXPECT_FALSE(Resolve(root + "/SUB/FOUND.TXT").exists);
            c.change(sub);
            SetFolderTime(sub, t);
            EXPECT_EQ(Resolve(root + "/sub/" + c.lookedUp).exists, c.existsInBurst);
        }
        // After the burst the folder is listed again.
        const bool onDisk = QFileInfo::exists(sub + "/" + QString(c.lookedUp).toLower());
        EXPECT_EQ(Resolve(root + "/sub/" + c.lookedUp).exists, onDisk);
    }
}

} // namespace
