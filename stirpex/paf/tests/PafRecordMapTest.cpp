// The lookup every layout shares, over the Lindmark and PAF 5 layouts: block
// lists from the map block, record numbers to clusters, blocks and indexes.
#include "PafTestWriter.h"

#include "WPAFBlockArray.h"
#include "WPAFMMF.h"
#include "WPAFRecordMap.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace paftest;

namespace {

const WPAFLayout kLindmark = WPAFLayout::Lindmark();

// Cluster 0 of a Lindmark file with the given map-block bytes and counts.
QByteArray ClusterZero(const QList<quint8>& mapBytes, const QList<std::pair<int, qint16>>& counts, int blocks = 12)
{
    QByteArray b(static_cast<qsizetype>(kLindmark.firstMap + 8192LL * blocks), '\0');
    for (qsizetype i = 0; i < mapBytes.size(); ++i)
        b[kLindmark.firstMap + i] = static_cast<char>(mapBytes[i]);
    for (const auto& [type, count] : counts) {
        b[kLindmark.mapOffset + 2 * (type - 1)] = static_cast<char>(count & 0xFF);
        b[kLindmark.mapOffset + 2 * (type - 1) + 1] = static_cast<char>(count >> 8);
    }
    return b;
}

struct Loaded {
    std::unique_ptr<WPAFMMF> map;
    std::unique_ptr<WPAFBlockArray> blocks;
    std::vector<qint16> counts;
    WPAFLookup Find(quint8 type, int perBlock, int spacing, qint32 n) const
    {
        return sx::FindPafRecord(*map, *blocks, counts.data(), kLindmark, type, perBlock, spacing, n);
    }
};

Loaded Load(QByteArray bytes, int clusters = 1)
{
    Loaded l;
    l.map = std::make_unique<WPAFMMF>(QStringLiteral("test.jq"), std::move(bytes));
    l.blocks = std::make_unique<WPAFBlockArray>(clusters);
    for (int c = 0; c < clusters; ++c)
        l.blocks->BuildRow(*l.map, c, kLindmark.types, kLindmark.firstMap);
    l.counts = sx::ReadPafMapCounts(*l.map, kLindmark);
    return l;
}

TEST(PafRecordMap, BlockListsFollowTheMapBlockInBlockOrder)
{
    Loaded l = Load(ClusterZero({11, 2, 11, 2}, {{2, 2}}));
    const char* row = l.blocks->Row(1);
    const qint32 start = WPAFBlockArray::Entry(row, 1);
    EXPECT_EQ(WPAFBlockArray::Entry(row, start), 1);
    EXPECT_EQ(WPAFBlockArray::Entry(row, start + 1), 3);

    QByteArray refused = ClusterZero({10, 2, 11, 2}, {{2, 2}});
    WPAFMMF map(QStringLiteral("bad.jq"), refused);
    WPAFBlockArray blocks(1);
    EXPECT_FALSE(blocks.BuildRow(map, 0, kLindmark.types, kLindmark.firstMap));
}

TEST(PafRecordMap, NumbersRunThroughTheTypesBlocksInOrder)
{
    QList<quint8> mapBytes(10, 0);
    mapBytes[0] = 11;
    mapBytes[5] = 2;
    mapBytes[9] = 2;
    Loaded l = Load(ClusterZero(mapBytes, {{2, 2}}));
    struct Case {
        qint32 n;
        WPAFLookup::Status status;
        qint32 block;
        qint32 index;
    };
    for (const Case& c : {Case {1, WPAFLookup::Found, 5, 0}, Case {19, WPAFLookup::Found, 5, 18},
             Case {20, WPAFLookup::Found, 9, 0}, Case {38, WPAFLookup::Found, 9, 18},
             Case {39, WPAFLookup::NotFound, 0, 0}, Case {0, WPAFLookup::NotFound, 0, 0},
             Case {-1, WPAFLookup::NotFound, 0, 0}}) {
        SCOPED_TRACE(c.n);
        const WPAFLookup f = l.Find(2, 19, 420, c.n);
        EXPECT_EQ(f.status, c.status);
        if (c.status == WPAFLookup::Found) {
            EXPECT_EQ(f.block, c.block);
            EXPECT_EQ(f.index, c.index);
            EXPECT_EQ(f.address, kLindmark.firstMap + 8192LL * c.block + 420LL * c.index);
        }
    }
}

TEST(PafRecordMap, RecordsPastTheFileOrOfAnotherTypeAreNotFound)
{
    QList<quint8> mapBytes {11, 2, 3};
    // The counts claim two blocks of type 2; the second listed entry is the
    // type 3 list's, which must not pass as a type 2 block.
    Loaded l = Load(ClusterZero(mapBytes, {{2, 2}, {3, 1}}, 2));
    EXPECT_EQ(l.Find(2, 19, 420, 19).status, WPAFLookup::Found);
    EXPECT_EQ(l.Find(2, 19, 420, 20).status, WPAFLookup::NotFound);
    // Block 2 is the file's last bytes only in part: one past the end is no
    // record.
    QByteArray cut = ClusterZero(mapBytes, {{2, 1}, {3, 1}}, 2);
    cut.append(QByteArray(100, '\0'));
    Loaded c = Load(cut);
    EXPECT_EQ(c.Find(3, 62, 132, 1).status, WPAFLookup::NotFound);
}

TEST(PafRecordMap, LaterClustersAndMissingTables)
{
    QTemporaryDir dir;
    Writer w(3000);
    for (int i = 0; i < 3; ++i)
        w.people.append(Person {});
    w.Place(2, 1, 4);
    w.Build();
    const QString path = dir.filePath(QStringLiteral("two.jq"));
    ASSERT_TRUE(w.Write(path));

    Loaded l;
    l.map = std::make_unique<WPAFMMF>(path);
    l.blocks = std::make_unique<WPAFBlockArray>(2);
    ASSERT_TRUE(l.blocks->BuildRow(*l.map, 0, kLindmark.types, kLindmark.firstMap));
    ASSERT_TRUE(l.blocks->BuildRow(*l.map, 1, kLindmark.types, kLindmark.firstMap));
    l.counts = sx::ReadPafMapCounts(*l.map, kLindmark);
    // No type 2 block in cluster 0: record 1 is in cluster 1, and the last
    // number of its capacity is found there too.
    const WPAFLookup first = l.Find(2, 19, 420, 1);
    EXPECT_EQ(first.status, WPAFLookup::Found);
    EXPECT_EQ(first.cluster, 1);
    EXPECT_EQ(first.block, 4);
    EXPECT_EQ(first.address, w.AddressOf(2, 1));
    EXPECT_EQ(l.Find(2, 19, 420, 19).status, WPAFLookup::Found);
    EXPECT_EQ(l.Find(2, 19, 420, 20).status, WPAFLookup::NotFound);

    // Only cluster 0's map block loaded: the counts point where no table is.
    Loaded one;
    one.map = std::make_unique<WPAFMMF>(path);
    one.blocks = std::make_unique<WPAFBlockArray>(1);
    one.blocks->BuildRow(*one.map, 0, kLindmark.types, kLindmark.firstMap);
    one.counts = l.counts;
    EXPECT_EQ(one.Find(2, 19, 420, 1).status, WPAFLookup::NoTable);
}

} // namespace
