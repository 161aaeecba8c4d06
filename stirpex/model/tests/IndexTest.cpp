/*
 * Tests the array, stack, offset, id and tree containers through their public calls. Records and
 * tree nodes are numbered from 1, and a search or read that finds nothing gives 0, while the
 * offset index raises an error for a bad number. PairArray with CompareKeys carries the sort and
 * search tests, since its second field shows where a record came from. CheckedHeight works out the
 * tree's shape from its links and compares it with the stored balances.
 */
#include "PendingMessages.h"
#include "RecordBytes.h"
#include "ViewerError.h"
#include "WAVLTree.h"
#include "WIntArray.h"
#include "WIntStack.h"
#include "WOffsetIndex.h"
#include "WXREFIndex.h"

#include "TestEnvironment.h"

#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <vector>

namespace {

// Records of (key, sequence) so a test can see whether equal keys moved.
class PairArray final : public WABSArrayIndex {
public:
    PairArray() : WABSArrayIndex(QString(), false, 8, 0) { }
    void Add(qint32 key, qint32 seq)
    {
        char rec[8];
        sx::PutI32(rec, key);
        sx::PutI32(rec + 4, seq);
        Append(rec);
    }
    qint32 Key(qint32 i) const { return sx::GetI32(Record(i)); }
    qint32 Seq(qint32 i) const { return sx::GetI32(Record(i) + 4); }
};

int CompareKeys(const void* a, const void* b, void*)
{
    // Comparing avoids the overflow that x - y could have for keys far apart. Only the first four
    // bytes are read, so a bare 4-byte key can be searched for, and records with equal keys tie.
    const qint32 x = sx::GetI32(a);
    const qint32 y = sx::GetI32(b);
    return x < y ? -1 : (x > y ? 1 : 0);
}

struct FirstCall {
    bool seen = false;
    qint32 firstKeySeq = 0;
};

// The first comparison shows which way Sort went: insertion starts with record 1, partitioning
// with the pivot. The context must be a FirstCall, as it is cast unchecked.
int LoggingCompare(const void* a, const void* b, void* context)
{
    auto* log = static_cast<FirstCall*>(context);
    if (!log->seen) {
        log->seen = true;
        log->firstKeySeq = sx::GetI32(static_cast<const char*>(a) + 4);
    }
    return CompareKeys(a, b, nullptr);
}

} // namespace

TEST(ArrayIndex, SortOrdersEverySizeAndKeepsEveryRecord)
{
    std::mt19937 rng(7);
    // The sizes crowd around 10 and 11, where the sort changes its method. A spread of 3 forces
    // many equal keys, 1000000 leaves few, and the fixed seed repeats the same keys in every run.
    for (int n : {0, 1, 2, 3, 9, 10, 11, 12, 25, 100, 1000, 5000}) {
        for (int spread : {3, 1000000}) {
            PairArray a;
            // Holds pairs and not keys alone, so a record whose halves were torn apart would show
            // up.
            std::multiset<std::pair<qint32, qint32>> expected;
            for (int i = 1; i <= n; ++i) {
                const qint32 key = static_cast<qint32>(rng() % spread);
                a.Add(key, i);
                expected.insert({key, i});
            }
            a.Sort(CompareKeys, nullptr);
            EXPECT_TRUE(n == 0 || a.IsSorted());
            std::multiset<std::pair<qint32, qint32>> got;
            for (int i = 1; i <= n; ++i) {
                got.insert({a.Key(i), a.Seq(i)});
                if (i > 1) {
                    ASSERT_LE(a.Key(i - 1), a.Key(i)) << "n=" << n << " i=" << i;
                }
            }
            EXPECT_EQ(got, expected) << "n=" << n;
        }
    }
}

TEST(ArrayIndex, TenRecordsSortByInsertionElevenArePartitionedFirst)
{
    for (int n : {10, 11}) {
        PairArray a;
        for (int i = 1; i <= n; ++i)
            a.Add(5, i); // all equal: insertion sort keeps their order
        FirstCall log;
        a.Sort(LoggingCompare, &log);
        if (n == 10) {
            for (int i = 1; i <= n; ++i)
                EXPECT_EQ(a.Seq(i), i);
            EXPECT_EQ(log.firstKeySeq, 1); // record 1 against the copy of record 2
        } else {
            EXPECT_EQ(log.firstKeySeq, 6); // the middle record is the pivot
        }
    }
}

TEST(ArrayIndex, SortLetsPendingMessagesRunAndIsNotReentered)
{
    PairArray a;
    // 2003 is prime and divides neither 7919 nor any i up to 2000, so all keys differ; they begin
    // 1910, 1817, 1724.
    for (int i = 1; i <= 2000; ++i)
        a.Add((i * 7919) % 2003, i);
    int pumps = 0;
    bool nestedSorted = true;
    sx::SetPendingMessagesHook([&] {
        ++pumps;
        // This inner call returns with the array still unsorted, because a sort is already under
        // way. nestedSorted keeps the answer from the last time the hook ran.
        a.Sort(CompareKeys, nullptr); // a message asking for the same sort
        nestedSorted = a.IsSorted();
    });
    a.Sort(CompareKeys, nullptr);
    // The hook refers to locals of this test, so it has to go before they do.
    sx::SetPendingMessagesHook({});
    EXPECT_GT(pumps, 1);
    EXPECT_FALSE(nestedSorted);
    EXPECT_TRUE(a.IsSorted());
}

TEST(ArrayIndex, SearchesFindFirstAndNearest)
{
    PairArray a;
    const qint32 keys[] = {10, 20, 20, 20, 30}; // A, B, B, B, C
    for (int i = 0; i < 5; ++i)
        a.Add(keys[i], i + 1);
    char key[4];
    auto k = [&key](qint32 v) {
        sx::PutI32(key, v);
        return key;
    };
    EXPECT_EQ(a.FindFirst(CompareKeys, k(20)), 2);
    EXPECT_EQ(a.FindFirst(CompareKeys, k(25)), 0);

    struct Case {
        qint32 key;
        qint32 index;
        bool found;
    };
    // Without a match the index is that of the first larger key: 15 gives 2 and 25 gives 5. Past
    // the end it stays on the last record, so 99 gives 5 and not 6.
    const Case cases[] = {{5, 1, false}, {10, 1, true}, {15, 2, false}, {30, 5, true}, {25, 5, false}, {99, 5, false}};
    for (const Case& c : cases) {
        bool found = true;
        EXPECT_EQ(a.FindNearest(CompareKeys, k(c.key), found), c.index) << c.key;
        EXPECT_EQ(found, c.found) << c.key;
    }
}

TEST(ArrayIndex, RecordsOutsideTheRangeAreAbsent)
{
    WIntArray a(QString(), 3);
    EXPECT_EQ(a.Count(), 3);
    EXPECT_EQ(a.Record(0), nullptr);
    EXPECT_EQ(a.Record(4), nullptr);
    a.SetValue(4, 9); // ignored
    EXPECT_EQ(a.Value(4), 0);
    a.SetValue(2, -7);
    EXPECT_EQ(a.Value(2), -7);
    // 6000 lies far beyond the three entries; the added ones must read 0, and Fill below must
    // reach them too.
    a.GrowTo(6000);
    EXPECT_EQ(a.Value(6000), 0);
    a.Fill(3);
    EXPECT_EQ(a.Value(1), 3);
    EXPECT_EQ(a.Value(6000), 3);
}

TEST(ArrayIndex, KeptFileHoldsCountAndRecordSizeAfterFree)
{
    const QString path = cv::testing::MakeTempDir() + QStringLiteral("/kept.idx");
    {
        WABSArrayIndex a(path, true, 12, 0);
        const char rec[12] = {};
        a.Append(rec);
        a.Append(rec);
        a.Append(rec);
    }
    const QByteArray bytes = cv::testing::ReadBytes(path);
    // There are 16 header bytes and 3 records of 12. The file may be longer than its data, hence
    // GE; the data end in the second field is exactly 52.
    ASSERT_GE(bytes.size(), 16 + 36);
    EXPECT_EQ(sx::GetI32(bytes.constData()), 1);
    EXPECT_EQ(sx::GetI32(bytes.constData() + 4), 16 + 36);
    EXPECT_EQ(sx::GetI32(bytes.constData() + 8), 3);
    EXPECT_EQ(sx::GetI32(bytes.constData() + 12), 12);

    const QString gone = cv::testing::MakeTempDir() + QStringLiteral("/gone.idx");
    {
        WABSArrayIndex a(gone, false, 4, 0);
    }
    EXPECT_FALSE(QFile::exists(gone));
}

TEST(IntArray, DefaultSortIsAscending)
{
    WIntArray a(QString(), 0);
    for (qint32 v : {5, -3, 9, 0, 5, -100, 42})
        a.AppendValue(v);
    a.SortValues(nullptr, nullptr);
    std::vector<qint32> got;
    for (int i = 1; i <= a.Count(); ++i)
        got.push_back(a.Value(i));
    EXPECT_EQ(got, (std::vector<qint32> {-100, -3, 0, 5, 5, 9, 42}));
}

TEST(IntStack, PopsPeeksAndReusesEntries)
{
    WIntStack s;
    EXPECT_EQ(s.Pop(), 0);
    EXPECT_TRUE(s.IsEmpty());
    s.Push(1);
    s.Push(2);
    s.Push(3);
    EXPECT_EQ(s.Peek(0), 3);
    EXPECT_EQ(s.Peek(2), 1);
    // Peek counts from the top, so 3 is one below the bottom entry and gives 0, as does Pop on an
    // empty stack. A stored 0 would look the same; IsEmpty tells them apart.
    EXPECT_EQ(s.Peek(3), 0);
    EXPECT_EQ(s.Pop(), 3);
    s.Push(4); // reuses the popped entry
    EXPECT_EQ(s.Depth(), 3);
    EXPECT_EQ(s.Pop(), 4);
    EXPECT_EQ(s.Pop(), 2);
    s.Clear();
    EXPECT_TRUE(s.IsEmpty());
    EXPECT_EQ(s.Pop(), 0);
}

TEST(OffsetIndex, NumbersOutsideTheRangeRaise)
{
    WOffsetIndex idx(QString(), 0);
    EXPECT_EQ(idx.AddOffset(100), 1);
    // With its top bit set, this offset would turn negative in a signed result; it has to come
    // back unchanged.
    EXPECT_EQ(idx.AddOffset(0xFFFFFFF0u), 2);
    EXPECT_EQ(idx.OffsetOf(2), 0xFFFFFFF0u);
    for (qint32 bad : {0, 3, -1}) {
        try {
            idx.OffsetOf(bad);
            ADD_FAILURE() << bad;
        } catch (const sx::ViewerError& e) {
            EXPECT_EQ(e.kind(), sx::ViewerError::Kind::Index);
            EXPECT_EQ(e.message(), QStringLiteral("Error: In valid index value = %1").arg(bad));
        }
    }
}

TEST(XrefIndex, IdsOrderByTheirFirstFourBytesAsAnInteger)
{
    char i2[16] = "I2";
    char i10[16] = "I10";
    EXPECT_LT(WXREFIndex::CompareIds(i2, i10, nullptr), 0); // unlike text order
    // These ids share ABCD, so the bytes after it decide: ABCD1 ends first, and ABCD12 has 1 where
    // ABCD2 has 2.
    char abcd1[16] = "ABCD1";
    char abcd12[16] = "ABCD12";
    char abcd2[16] = "ABCD2";
    EXPECT_LT(WXREFIndex::CompareIds(abcd1, abcd12, nullptr), 0);
    EXPECT_LT(WXREFIndex::CompareIds(abcd12, abcd2, nullptr), 0);
    EXPECT_EQ(WXREFIndex::CompareIds(abcd2, abcd2, nullptr), 0);
    EXPECT_THROW(WXREFIndex::CompareIds(nullptr, abcd2, nullptr), sx::ViewerError);
}

TEST(XrefIndex, NumbersFollowTheOrderOfAddingWhateverTheSort)
{
    WXREFIndex idx(QString(), 0);
    const QByteArray ids[] = {"I10", "I2", "F7", "I1", "@odd id"};
    for (const QByteArray& id : ids)
        idx.AddId(id);
    idx.AddId(QByteArrayView()); // missing: ignored
    EXPECT_EQ(idx.Count(), 5);
    EXPECT_TRUE(idx.OutOfOrder());
    idx.SortIfNeeded();
    EXPECT_FALSE(idx.OutOfOrder());
    for (int n = 0; n < 5; ++n)
        EXPECT_EQ(idx.NumberOf(ids[n]), n + 1) << ids[n].constData();
    EXPECT_EQ(idx.NumberOf("I3"), 0);
    EXPECT_EQ(idx.NumberOf(QByteArrayView()), 0);
}

TEST(XrefIndex, IdsAreCutToFifteenCharactersWhenStoredAndLookedUp)
{
    WXREFIndex idx(QString(), 0);
    idx.AddId("I123456789012345678"); // 19 characters
    idx.AddId("I2");
    idx.SortIfNeeded();
    // The lengths are summed because the sort decides which id is at 1: 15 and 2 in either order.
    EXPECT_EQ(idx.IdAt(1).size() + idx.IdAt(2).size(), 15 + 2);
    EXPECT_EQ(idx.NumberOf("I12345678901234"), 1);
    EXPECT_EQ(idx.NumberOf("I12345678901234ZZZ"), 1);
    EXPECT_EQ(idx.NumberOf("I1234567890123"), 0);
}

namespace {

int CompareInts(qint32 a, qint32 b, void*)
{
    return a < b ? -1 : (a > b ? 1 : 0);
}

// Height of the subtree, checking order and balance on the way; -1 on a fault.
int CheckedHeight(const WAVLTree& t, qint32 node, qint64 lo, qint64 hi, int& nodes)
{
    if (node == 0)
        return 0;
    ++nodes;
    const qint32 key = t.KeyOf(node);
    // Both bounds are exclusive, so an equal key further down fails too. They are 64-bit so that a
    // caller's limits can lie outside the range of a 32-bit key.
    if (key <= lo || key >= hi)
        return -1;
    const int l = CheckedHeight(t, t.LeftOf(node), lo, key, nodes);
    const int r = CheckedHeight(t, t.RightOf(node), key, hi, nodes);
    // A balance is the right height minus the left, and the stored one must agree with the one
    // counted here. A -1 from below is passed up.
    if (l < 0 || r < 0 || std::abs(r - l) > 1 || t.BalanceOf(node) != r - l)
        return -1;
    return 1 + std::max(l, r);
}

} // namespace

TEST(AvlTree, StaysBalancedOverRandomInsertsAndIgnoresDuplicates)
{
    WAVLTree tree(QString(), nullptr, CompareInts, CompareInts, 0);
    std::mt19937 rng(11);
    std::map<qint32, qint32> inserted;
    for (int i = 0; i < 10000; ++i) {
        const qint32 key = static_cast<qint32>(rng() % 20000);
        tree.Insert(key, i);
        inserted.emplace(key, i); // the first value of a key stays
    }
    int nodes = 0;
    const int height = CheckedHeight(
        tree, tree.Root(), std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max(), nodes);
    ASSERT_GT(height, 0);
    EXPECT_EQ(nodes, static_cast<int>(inserted.size()));
    EXPECT_EQ(tree.Count(), static_cast<qint32>(inserted.size()));
    // An AVL tree of n nodes is at most about 1.44 * log2(n + 2) high; 1.45 leaves a little room.
    EXPECT_LE(height, 1.45 * std::log2(nodes + 2));
    for (const auto& [key, value] : inserted)
        ASSERT_EQ(tree.ValueOf(tree.Find(key)), value);
    EXPECT_EQ(tree.Find(-5), 0);
    EXPECT_EQ(tree.KeyOf(0), 0);
    EXPECT_EQ(tree.ValueOf(tree.Count() + 1), 0);

    // Sorted input is the worst case of an unbalanced tree.
    WAVLTree ascending(QString(), nullptr, CompareInts, CompareInts, 0);
    for (qint32 k = 1; k <= 4096; ++k)
        ascending.Insert(k, k);
    nodes = 0;
    // 12 levels hold at most 4095 nodes, so 13 is the least possible height for 4096; without
    // rotations the tree would be 4096 high.
    EXPECT_EQ(CheckedHeight(ascending, ascending.Root(), 0, 5000, nodes), 13);
}

TEST(AvlTree, DuplicateInsertLeavesTheTreeUnchanged)
{
    WAVLTree tree(QString(), nullptr, CompareInts, CompareInts, 0);
    for (qint32 k : {50, 30, 70, 20, 40})
        tree.Insert(k, k * 10);
    const qint32 root = tree.Root();
    // Holds children, balance and value of each node, so that a rotation and an overwritten value
    // would both be seen. The node of 40 must keep 400 and not take 999.
    std::vector<std::array<qint32, 4>> before;
    for (int n = 1; n <= tree.Count(); ++n)
        before.push_back({tree.LeftOf(n), tree.RightOf(n), tree.BalanceOf(n), tree.ValueOf(n)});
    tree.Insert(40, 999);
    EXPECT_EQ(tree.Count(), 5);
    EXPECT_EQ(tree.Root(), root);
    for (int n = 1; n <= tree.Count(); ++n)
        EXPECT_EQ(before[n - 1],
            (std::array<qint32, 4> {tree.LeftOf(n), tree.RightOf(n), tree.BalanceOf(n), tree.ValueOf(n)}));
}
