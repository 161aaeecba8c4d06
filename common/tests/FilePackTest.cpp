/*
 * Checks the pack format by writing packs from real files, reading them back, and comparing
 * headers and sizes byte by byte. A pack is a plain run of entries, each a text header followed
 * directly by its data, with no index or trailer. Every header carries its own length, the name,
 * the 1-based position of its data in the pack and the data's length, so a reader can test these
 * numbers against each other. The fixed parts of a header take 45 bytes, and the expected numbers
 * below are that plus the name's length.
 */
#include "TestEnvironment.h"
#include "mdlFileFormat.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace mdlFileFormat;
using cv::testing::ReadBytes;
using cv::testing::WriteBytes;

namespace {

TEST(FilePack, HeaderOfTheWorkedExample)
{
    // The name has 18 characters, so the header is 45 + 18 = 63 bytes and its data starts at
    // position 64.
    const QByteArray header = PackEntryHeader("FrontPageThumb.jpg", 64, 5120);
    EXPECT_EQ(header, QByteArray("~@~0000000063~!~FrontPageThumb.jpg~!~0000000064~!~0000005120~@~"));
    EXPECT_EQ(header.size(), 63);

    const QString dir = cv::testing::MakeTempDir();
    WriteBytes(dir + "/FrontPageThumb.jpg", QByteArray(5120, 'j'));
    WriteBytes(dir + "/b.txt", "bee");
    // The source list is one string joined with the same "~!~" that separates header fields, which
    // is why a name may not contain it.
    ASSERT_TRUE(PackFiles(dir + "/FrontPageThumb.jpg~!~" + dir + "/b.txt", dir + "/t.fim", false));
    const QByteArray pack = ReadBytes(dir + "/t.fim");
    EXPECT_TRUE(pack.startsWith(header));
    // The second header starts at position 5184 (1-based).
    EXPECT_EQ(pack.mid(5183), PackEntryHeader("b.txt", 5184 + 50, 3) + "bee");
}

TEST(FilePack, TwoHundredFilesReadBackIdentical)
{
    const QString dir = cv::testing::MakeTempDir();
    QStringList paths;
    for (int i = 0; i < 200; ++i) {
        const QString path = QStringLiteral("%1/FILES%2/f%3.bin").arg(dir).arg(i % 7, 8, 10, QLatin1Char('0')).arg(i);
        QByteArray data;
        // File i holds i * 13 bytes, so the first is empty; the mask lets every byte value occur,
        // including zeros that would cut off text handling.
        for (int k = 0; k < i * 13; ++k)
            data.append(char((k * 31 + i) & 0xFF));
        WriteBytes(path, data);
        paths << path;
    }
    ASSERT_TRUE(PackFiles(paths.join("~!~"), dir + "/masteritems.cvx", true));
    const PackReadResult r = ReadPackFile(dir + "/masteritems.cvx", PackNames::WithFolder);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    ASSERT_EQ(r.entries.size(), 200);
    for (int i = 0; i < 200; ++i) {
        EXPECT_EQ(r.entries[i].name, GetParentFolderName(paths[i]) + QStringLiteral("\\f%1.bin").arg(i));
        EXPECT_EQ(r.entries[i].data, ReadBytes(paths[i]));
    }
    // Folder-kept names are refused by a reader that wants bare names.
    EXPECT_FALSE(ReadPackFile(dir + "/masteritems.cvx", PackNames::Bare).ok);
}

TEST(FilePack, EmptyMissingAndFolderNames)
{
    const QString dir = cv::testing::MakeTempDir();
    const QString items = dir + "/P/Files/FILES00100001/Items.knvl";
    WriteBytes(items, "x");
    WriteBytes(dir + "/empty.dat", QByteArray());
    QStringList notAdded;
    const QString missing = dir + "/gone.jpg";
    // One missing source makes the result false, yet the pack is still written with the others,
    // and only the missing path is reported.
    EXPECT_FALSE(PackFiles(dir + "/empty.dat~!~" + missing + "~!~" + items, dir + "/p.cvx", true, &notAdded));
    EXPECT_EQ(notAdded, QStringList{missing});
    const PackReadResult r = ReadPackFile(dir + "/p.cvx", PackNames::WithFolder);
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.entries.size(), 2);
    EXPECT_EQ(r.entries[0].data.size(), 0);
    EXPECT_EQ(r.entries[1].name, QStringLiteral("FILES00100001\\Items.knvl"));
    const QByteArray bytes = ReadBytes(dir + "/p.cvx");
    // An empty file still gets an entry, but its header is followed by no data, so the second
    // header starts at offset firstH.
    const int firstH = QStringLiteral("%1\\empty.dat").arg(GetParentFolderName(dir + "/empty.dat")).toUtf8().size() + 45;
    EXPECT_EQ(bytes.mid(firstH, 13), QByteArray("~@~0000000069"));  // the next header follows at once

    ASSERT_TRUE(PackFiles(items, dir + "/q.cvx", false));
    // Without the folder the name is 10 characters, giving 55; with "FILES00100001\" before it,
    // the header above was 69.
    EXPECT_EQ(ReadBytes(dir + "/q.cvx").left(13), QByteArray("~@~0000000055"));
    EXPECT_EQ(ReadBytes(dir + "/q.cvx").mid(29, 10), QByteArray("0000000056"));  // P = H + 1
    // An existing pack is replaced, never appended to.
    ASSERT_TRUE(PackFiles(items, dir + "/q.cvx", false));
    EXPECT_EQ(ReadBytes(dir + "/q.cvx").size(), 56);
    // A read-only pack is not replaced.
    QFile::setPermissions(dir + "/q.cvx", QFileDevice::ReadOwner);
    EXPECT_FALSE(PackFiles(items, dir + "/q.cvx", true));
    // The refused call asked for folder names, which would have given 69 + 1 = 70 bytes, so 56
    // shows the old pack is intact.
    EXPECT_EQ(ReadBytes(dir + "/q.cvx").size(), 56);
}

TEST(FilePack, DamagedPacksAreRefused)
{
    // The first entry takes 50 + 4 = 54 bytes, so the second header's data starts at 54 + 50 + 1 =
    // 105.
    const QByteArray good = PackEntryHeader("a.jpg", 51, 4) + "data" + PackEntryHeader("b.jpg", 105, 2) + "xy";
    ASSERT_TRUE(ReadPack(good).ok);
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    QByteArray lyingLength = good;
    // Including the closing mark ties the match to the length field of the second entry.
    lyingLength.replace("0000000002~@~", "0000009999~@~");
    QByteArray lyingHeader = good;
    lyingHeader.replace(3, 10, "0000000099");
    QByteArray hugeHeader = good;
    // This value does not fit in 32 bits, so it also catches a length that wraps round when
    // parsed.
    hugeHeader.replace(3, 10, "9999999999");
    // The bad-name rows carry correct lengths and positions, such as 45 + 2 + 1 = 48 for "..", so
    // only the name can cause the refusal.
    const Case cases[] = {
        {"truncated data", good.left(good.size() - 1)},
        {"truncated header", good.left(70)},
        {"length past the end", lyingLength},
        {"header length wrong", lyingHeader},
        {"header length huge", hugeHeader},
        {"trailing junk", good + "junk"},
        {"dot-dot name", PackEntryHeader("..", 48, 0)},
        {"slash name", PackEntryHeader("a/b", 49, 0)},
        {"backslash escape", PackEntryHeader("..\\x", 50, 0)},
        {"separator in name", PackEntryHeader("a~!~b", 51, 0)},
        {"not digits", QByteArray("~@~00000000x5~!~a~!~0000000047~!~0000000000~@~")},
    };
    for (const Case& c : cases) {
        // Folder names are allowed here, so "..\x" must be refused for its ".." and not merely for
        // having a backslash.
        const PackReadResult r = ReadPack(c.bytes, PackNames::WithFolder);
        EXPECT_FALSE(r.ok) << c.what;
        EXPECT_FALSE(r.error.isEmpty()) << c.what;
    }
    EXPECT_TRUE(ReadPack(QByteArray()).ok);
}

TEST(FilePack, ParentFolderName)
{
    EXPECT_EQ(GetParentFolderName(QStringLiteral("C:\\a\\b\\file.jpg")), QStringLiteral("b"));
    EXPECT_EQ(GetParentFolderName(QStringLiteral("C:\\a\\b\\")), QStringLiteral("b"));
    EXPECT_EQ(GetParentFolderName(QStringLiteral("/home/u/P/Files/FILES00100001/Items.knvl")),
              QStringLiteral("FILES00100001"));
    EXPECT_EQ(GetParentFolderName(QStringLiteral("file.jpg")), QString());
    // A drive root is not a folder name, so a file directly under it gives an empty string, as a
    // bare name does.
    EXPECT_EQ(GetParentFolderName(QStringLiteral("C:\\file.jpg")), QString());
}

}  // namespace
