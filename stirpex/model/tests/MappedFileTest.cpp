/*
 * Checks the mapped files that hold the program's data: scratch maps that start in memory and move
 * to a temporary file as they grow, a variant that appends after an 8-byte header, and read-only
 * maps of existing files. The scratch tests write through Seek and Write or through Append, then
 * read back through PointerAt to see that the data survived each growth. Destroying a scratch map
 * must also remove its file, so the tests note the file name before they let the map go.
 */
#include "ViewerError.h"
#include "WMMF.h"
#include "WMMFReadOnly.h"
#include "WVersionMMF.h"

#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <memory>
#include <vector>

using cv::testing::MakeTempDir;
using cv::testing::WriteBytes;

namespace {

// Writes one byte at offset size - 1, so the map must grow to size bytes.
void GrowBy(WMMF& map, qint64 size)
{
    const char c = 'x';
    map.Seek(size - 1, 0);
    map.Write(&c, 1);
}

} // namespace

TEST(MappedFile, ScratchMapStaysInMemoryBelowThresholdAndSpillsAbove)
{
    // With a step of 0x4000 the block may grow to any size below 49,152
    // (required + step < 64 KB); the first growth to 49,152 moves it to disk.
    {
        auto map = WMMF::CreateScratch(QString(), true, 0x4000, 2048);
        EXPECT_TRUE(map->InMemory());
        EXPECT_EQ(map->Size(), 2048); // before anything is written
        GrowBy(*map, 4096);
        // 49,151 + 16,384 is 65,535, one short of 64 KB, so this is the largest size that stays in
        // memory.
        GrowBy(*map, 49151);
        EXPECT_TRUE(map->InMemory());
        EXPECT_EQ(map->Size(), 49151);
    }
    auto map = WMMF::CreateScratch(QString(), true, 0x4000, 2048);
    const char marker[] = "kept";
    // Written while the map is still in memory, so the comparison after the move shows that the
    // bytes came along.
    map->Seek(100, 0);
    map->Write(marker, 4);
    GrowBy(*map, 49152);
    ASSERT_FALSE(map->InMemory());
    const QString file = map->MappedFileName();
    EXPECT_TRUE(QFileInfo(file).fileName().startsWith(QLatin1String("brw")));
    EXPECT_EQ(QFileInfo(file).absolutePath(), QDir(QDir::tempPath()).absolutePath());
    EXPECT_TRUE(QFile::exists(file));
    // The file has one step of room beyond the data: 49,152 + 16,384 = 65,536 bytes.
    EXPECT_EQ(QFileInfo(file).size(), 49152 + 0x4000);
    ASSERT_NE(map->PointerAt(100, 4), nullptr);
    EXPECT_EQ(std::memcmp(map->PointerAt(100, 4), marker, 4), 0); // data moved along

    // It never returns to memory, and grows on disk.
    GrowBy(*map, 200000);
    EXPECT_FALSE(map->InMemory());
    EXPECT_EQ(std::memcmp(map->PointerAt(100, 4), marker, 4), 0);

    map.reset();
    EXPECT_FALSE(QFile::exists(file));
}

// A scratch map filled record by record to megabytes (a list of links
// far longer than its first guess) is mapped anew only a few times, each
// time by a good part of itself, and keeps every record.
TEST(MappedFile, AScratchMapGrowingOnDiskIsMappedAnewOnlyAFewTimes)
{
    auto map = std::make_unique<WVersionMMF>(QString(), 0x4000, 2048);
    constexpr int records = 200000; // 5.6 MB
    char record[28] = {};
    int growths = 0;
    qint64 capacity = map->Capacity();
    for (int r = 0; r < records; ++r) {
        // Each record starts with its own number, so one lost or shifted by a growth reads back as
        // a different number.
        std::memcpy(record, &r, sizeof r);
        map->Append(record, sizeof record);
        if (map->Capacity() != capacity) {
            ++growths;
            capacity = map->Capacity();
        }
    }
    EXPECT_FALSE(map->InMemory());
    EXPECT_LE(growths, 20); // 340 by the step alone
    for (int r = 0; r < records; r += 997) {
        const char* p = map->PointerAt(WVersionMMF::HeaderSize + qint64(r) * 28, 28);
        ASSERT_NE(p, nullptr);
        int got = -1;
        std::memcpy(&got, p, sizeof got);
        ASSERT_EQ(got, r);
    }
}

TEST(MappedFile, ScratchMapStartingLargeIsOnDiskAndRemovedAfterFree)
{
    // 0x10000 is 64 KB, already past the limit for memory, so the file exists before anything is
    // written.
    auto map = WMMF::CreateScratch(QString(), true, 0x4000, 0x10000);
    EXPECT_FALSE(map->InMemory());
    const QString file = map->MappedFileName();
    EXPECT_TRUE(QFile::exists(file));
    map.reset();
    EXPECT_FALSE(QFile::exists(file));
}

TEST(MappedFile, ReadWriteSeekFollowTheStreamRules)
{
    auto map = WMMF::CreateScratch(QString(), true, 0x4000, 16);
    char buf[8] = {};
    // The second argument gives the origin: 0 is the start, 1 the current position, 2 the end.
    map->Seek(0, 2);
    EXPECT_EQ(map->Read(buf, 4), 0); // at Size
    map->Seek(-1, 2);
    EXPECT_EQ(map->Read(buf, 4), 1);

    // Seek lets the position go below 0; the calls that follow answer it differently, Read with 0
    // and Write with -1.
    map->Seek(-1, 0);
    EXPECT_EQ(map->Read(buf, 4), 0);
    EXPECT_EQ(map->Write("ab", 2), -1); // negative position: nothing written

    map->Seek(16, 0);
    EXPECT_EQ(map->Write("abcd", 4), 16); // the offset, not a count
    EXPECT_EQ(map->Size(), 20);
    EXPECT_EQ(map->Position(), 20);
    // Back from 20 to 16, so a read of 8 is cut to the 4 bytes left.
    map->Seek(-4, 1);
    ASSERT_EQ(map->Read(buf, 8), 4);
    EXPECT_EQ(std::memcmp(buf, "abcd", 4), 0);
}

TEST(MappedFile, PointersPastTheEndAreAbsent)
{
    auto map = WMMF::CreateScratch(QString(), true, 0x4000, 64);
    EXPECT_NE(map->PointerAt(0), nullptr);
    EXPECT_NE(map->PointerAt(60, 4), nullptr);
    // 60 + 4 ends exactly at 64 and fits; 61 + 4 ends at 65 and does not.
    EXPECT_EQ(map->PointerAt(61, 4), nullptr);
    EXPECT_EQ(map->PointerAt(64), nullptr);
    EXPECT_EQ(map->PointerAt(-1), nullptr);
    EXPECT_EQ(map->PointerAt(8, -1), nullptr);
    // Offset plus length exceeds qint64 here, and a wrapped negative sum must not pass for a range
    // inside the map.
    EXPECT_EQ(map->PointerAt(1, std::numeric_limits<qint64>::max()), nullptr);
}

TEST(MappedFile, VersionMapAppendsAfterItsHeader)
{
    WVersionMMF map(QString(), 0x4000, 2048);
    EXPECT_EQ(map.DataEnd(), 8u);
    EXPECT_EQ(map.Append("wxyz", 4), 8);
    EXPECT_EQ(map.DataEnd(), 12u);
    EXPECT_EQ(std::memcmp(map.PointerAt(8, 4), "wxyz", 4), 0);
    // 12 + 70,000 = 70,012, which is above 64 KB, so this append also moves the map to disk.
    map.AppendZeros(70000);
    EXPECT_EQ(map.DataEnd(), 70012u);
    EXPECT_FALSE(map.InMemory());
    map.Reset();
    EXPECT_EQ(map.DataEnd(), 8u);
}

TEST(MappedFile, ReadOnlyMapReadsTheFileInPlace)
{
    const QString path = MakeTempDir() + QStringLiteral("/family.ged");
    WriteBytes(path, QByteArray("0 HEAD\r\n0 TRLR\r\n"));
    WMMFReadOnly map(path);
    EXPECT_EQ(map.Size(), 16);
    EXPECT_FALSE(map.Writable());
    EXPECT_EQ(QByteArray(map.PointerAt(0, 6), 6), QByteArray("0 HEAD"));
    EXPECT_EQ(map.Write("x", 1), 0); // family files are never written
    EXPECT_EQ(QByteArray(map.PointerAt(0, 1), 1), QByteArray("0"));
}

TEST(MappedFile, FilesThatCannotBeMappedRaiseTheFileError)
{
    const QString dir = MakeTempDir();
    const QString empty = dir + QStringLiteral("/empty.ged");
    WriteBytes(empty, QByteArray());
    // An empty file, a missing one and a directory must all end in the same error, with the path
    // in its message.
    const QString cases[] = {empty, dir + QStringLiteral("/missing.ged"), dir};
    for (const QString& path : cases) {
        try {
            WMMFReadOnly map(path);
            ADD_FAILURE() << path.toStdString();
        } catch (const sx::ViewerError& e) {
            EXPECT_EQ(e.message(),
                QStringLiteral("Error using the file ") + path
                    + QStringLiteral("\r\nPlease check that this file is not being used by "
                                     "another application."));
        }
    }
}

TEST(MappedFile, TempFileNamesAreFreshFilesOfThisUser)
{
    // The call creates an empty file as well as choosing the name, and the file stays until it is
    // removed, as at the end of this test.
    const QString a = sx::TempFileName();
    const QString b = sx::TempFileName();
    EXPECT_NE(a, b);
    EXPECT_TRUE(QFile::exists(a));
    EXPECT_EQ(QFileInfo(a).size(), 0);
    EXPECT_EQ(QFile::permissions(a) & (QFile::ReadOther | QFile::WriteOther | QFile::ReadGroup), 0);
    QFile::remove(a);
    QFile::remove(b);
}
