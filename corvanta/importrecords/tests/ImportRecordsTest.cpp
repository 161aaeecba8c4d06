/*
 * Checks the functions that write records into a project, by comparing names and exact file bytes
 * in temporary folders. The name tests cover cleaning and finding a free name. The append tests
 * cover new files, lists in the older 8-bit encoding, damaged lists and a write that stops
 * part-way. RecordText uses the global RecordDepth, and the failed write needs a limit on the
 * whole process, so those tests put back what they change.
 */
#include "ImportRecords.h"
#include "FileSystem.h"
#include "TestEnvironment.h"
#include "mdlFileFormat.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <csignal>
#include <sys/resource.h>

#include <gtest/gtest.h>

using namespace cv::importers;
using cv::testing::MakeTempDir;
using cv::testing::ReadBytes;
using cv::testing::WriteBytes;

namespace {

TEST(CleanFileName, KeepsOrdinaryNamesAndMakesTheRestStorable)
{
    struct Case {
        QString in;
        QString out;
    };
    // Markers are broken by a blank inside them, so "a}&b.jpg" becomes "a} &b.jpg". Characters
    // that cannot be stored turn into "_", a leading dot does too, and "Thumbs.db" gets a "_" in
    // front.
    const Case cases[] = {
        {"Summer.2004.jpg", "Summer.2004.jpg"},
        {"Grand-mère (1935).TIFF", "Grand-mère (1935).TIFF"},
        {"a}&b.jpg", "a} &b.jpg"},
        {"x!~{y}~!.txt", "x!~ {y}~ !.txt"},
        {"line\nbreak.txt", "line_break.txt"},
        {"tab\there", "tab_here"},
        {"12:30 back\\slash.png", "12_30 back_slash.png"},
        {".profile", "_profile"},
        {"Thumbs.db", "_Thumbs.db"},
    };
    for (const Case& c : cases) {
        const QString cleaned = CleanFileName(c.in);
        EXPECT_EQ(cleaned, c.out) << c.in.toStdString();
        EXPECT_TRUE(cv::fs::IsBareName(cleaned));
        // The record holds exactly the name on disk.
        EXPECT_EQ(mdlFileFormat::NeutraliseMarkers(cleaned), cleaned);
    }
}

TEST(UniqueFileName, GivesCaseTwinsTheirOwnName)
{
    const QString dir = MakeTempDir();
    WriteBytes(dir + "/A.jpg", "x");
    WriteBytes(dir + "/README", "x");
    WriteBytes(dir + "/a(1).JPG", "x");
    EXPECT_EQ(UniqueFileName(dir, "b.jpg"), "b.jpg");
    // "a.jpg" collides with "A.jpg", and "a(1).jpg" with "a(1).JPG", so 2 is the first free
    // number. The result keeps the spelling that was asked for.
    EXPECT_EQ(UniqueFileName(dir, "a.jpg"), "a(2).jpg");
    // Without an extension the number simply goes at the end.
    EXPECT_EQ(UniqueFileName(dir, "readme"), "readme(1)");
}

TEST(RecordText, IsOneObjectAtTheTopWithAnEmptyLineAfter)
{
    mdlFileFormat::RecordDepth = 2; // whatever the writer held before
    // The title has the default OneLine mode and loses its line break, while the MultiLine
    // description keeps it.
    EXPECT_EQ(RecordText("File",
                  {{"filename", "c.txt"}, {"description", "two\r\nlines", mdlFileFormat::LineMode::MultiLine},
                      {"title", "one\r\nline"}}),
        "!~{File\r\n\tfilename &{c.txt}&\r\n\tdescription &{two\r\nlines}&\r\n\ttitle &{oneline}&\r\nFile}~!\r\n\r\n");
    // RecordText works at depth 0 but must hand back the depth it found, or a caller in the middle
    // of a nested record would go on with the wrong indentation.
    EXPECT_EQ(mdlFileFormat::RecordDepth, 2);
    // The depth is global, so it is reset for the tests that follow.
    mdlFileFormat::RecordDepth = 0;
}

TEST(AppendRecordText, CreatesAndAppendsWholeRecords)
{
    const QString dir = MakeTempDir();
    const QString path = dir + "/Items.knvl";
    ASSERT_TRUE(AppendRecordText(path, "one\r\n").ok);
    ASSERT_TRUE(AppendRecordText(dir + "/ITEMS.KNVL", "two\r\n").ok); // the same file, found without case
    EXPECT_EQ(ReadBytes(path), "one\r\ntwo\r\n");
    EXPECT_EQ(QDir(dir).entryList(QDir::Files), QStringList {"Items.knvl"});
    EXPECT_EQ(ItemListPath(dir), path);
}

TEST(AppendRecordText, AnOlderEightBitFileIsKeptReadable)
{
    const QString dir = MakeTempDir();
    const QString path = dir + "/Items.knvl";
    WriteBytes(path, "title &{Caf\xE9}&\r\n"); // Windows-1252, as older installations wrote
    ASSERT_TRUE(AppendRecordText(path, "plain\r\n").ok);
    EXPECT_EQ(ReadBytes(path), "title &{Caf\xE9}&\r\nplain\r\n"); // ASCII joins as it is
    ASSERT_TRUE(AppendRecordText(path, QStringLiteral("title &{Zoë}&\r\n")).ok);
    // The "ë" cannot join the old bytes as UTF-8, because the file would then hold two encodings.
    // Reading both "Café" and "Zoë" back shows that the old part was converted as well.
    EXPECT_EQ(mdlFileFormat::LoadFile(path), QStringLiteral("title &{Café}&\r\nplain\r\ntitle &{Zoë}&\r\n"));
}

TEST(AppendRecordText, ADamagedListRewrittenWholeKeepsItsBytesBeside)
{
    const QString dir = MakeTempDir();
    const QString path = dir + "/Items.knvl";
    // The single byte for "é" is not valid UTF-8, so adding "Zoë" forces a rewrite of the whole
    // list. Its record is closed properly, so no copy is kept.
    const QByteArray whole = "!~{Picture\r\n\ttitle &{Caf\xE9}&\r\nPicture}~!\r\n\r\n";
    WriteBytes(path, whole);
    ASSERT_TRUE(AppendRecordText(path, RecordText("Picture", {{"title", QStringLiteral("Zoë")}})).ok);
    EXPECT_FALSE(QFileInfo::exists(path + ".damaged")); // an older but whole list
    // This list breaks off inside a field. The rewrite is forced in the same way, but now the old
    // bytes must survive unchanged in the ".damaged" file.
    const QByteArray cut = "!~{Picture\r\n\ttitle &{Caf\xE9}&\r\n\tdescr";
    WriteBytes(path, cut);
    ASSERT_TRUE(AppendRecordText(path, RecordText("Picture", {{"title", QStringLiteral("Zoë")}})).ok);
    EXPECT_EQ(ReadBytes(path + ".damaged"), cut);
}

TEST(AppendRecordText, AFailedWriteLeavesNoHalfRecord)
{
    const QString dir = MakeTempDir();
    const QString path = dir + "/Folders.knvl";
    WriteBytes(path, "first\r\n");
    // A file-size limit makes the write stop part-way, as a full disk does.
    rlimit old {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // By default this signal ends the process. When it is ignored, the write that goes over the
    // limit returns an error instead.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = old;
    // The file holds 7 bytes and the new text has 15, so 5 of them fit below the limit of 12
    // before the write fails. Just the soft limit is lowered, so it can be raised again
    // afterwards.
    limit.rlim_cur = 12;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    const AppendResult r = AppendRecordText(path, "second record\r\n");
    // The limit holds for the whole process, so it is lifted before the checks, which may need to
    // write output of their own.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.errorNumber, 0);
    EXPECT_EQ(ReadBytes(path), "first\r\n");
}

TEST(WriteReloadFile, EmptyContentIsAZeroLengthFile)
{
    const QString project = MakeTempDir();
    WriteBytes(project + "/reload.txt", "old");
    ASSERT_TRUE(WriteReloadFile(project, "").ok);
    EXPECT_TRUE(QFileInfo(project + "/reload.txt").isFile());
    EXPECT_EQ(QFileInfo(project + "/reload.txt").size(), 0);
    ASSERT_TRUE(WriteReloadFile(project, "Brinmoor").ok);
    EXPECT_EQ(ReadBytes(project + "/reload.txt"), "Brinmoor\r\n");
}

TEST(FilesFolder, IsFoundWhateverItsCase)
{
    const QString project = MakeTempDir();
    // Asked before there is a Files folder, so the answer is the default spelling; once "FILES"
    // exists, the names on disk take over.
    EXPECT_EQ(FolderListPath(project), project + "/Files/Folders.knvl"); // as it will be made
    QDir().mkpath(project + "/FILES");
    WriteBytes(project + "/FILES/folders.knvl", "");
    EXPECT_EQ(FilesFolder(project), project + "/FILES");
    EXPECT_EQ(FolderListPath(project), project + "/FILES/folders.knvl");
}

} // namespace
