// Record numbers to addresses: the PAF 3 scan of the map records and the
// block lists of PAF 4 and PAF 5, within one map and across maps.
#include "PafFixtures.h"

#include "WABSIndividual.h"
#include "WABSName.h"
#include "WPAF4Collection.h"
#include "WPAFCollection.h"

#include <gtest/gtest.h>

using namespace paftest;

namespace {

Writer People(int version, int count)
{
    Writer w(version);
    for (int i = 1; i <= count; ++i) {
        Person p;
        p.given = {"P" + QByteArray::number(i)};
        p.surname = "Block";
        w.people.append(p);
    }
    return w;
}

class PafAddressing : public ::testing::TestWithParam<int> {
protected:
    int Version() const { return GetParam(); }
    int PerBlock() const { return Version() == 5 ? 37 : 27; }
    qint64 FirstMap() const { return Version() == 5 ? 12288 : 4096; }
};

TEST_P(PafAddressing, RecordsFillOneBlockBeforeTheNext)
{
    const int per = PerBlock();
    Writer w = People(Version(), per + 3);
    w.Build();
    std::unique_ptr<WPAFCollection> c = OpenLoaded(w);
    ASSERT_NE(c, nullptr);
    const qint64 size = Version() == 5 ? 221 : 298;
    const qint64 firstBlock = c->IndividualAddress(1);
    // Record 1 lies at byte 0 of the first block of its type.
    EXPECT_EQ((firstBlock - FirstMap()) % 8192, 0);
    EXPECT_EQ(c->IndividualAddress(2), firstBlock + size);
    // Individual 28 (PAF 3 and 4: 27 to a block; PAF 5: 38) opens the second block.
    const qint64 second = c->IndividualAddress(per + 1);
    EXPECT_EQ((second - FirstMap()) % 8192, 0);
    EXPECT_EQ(second, w.AddressOf(2, per + 1));
    EXPECT_NE(second / 8192, firstBlock / 8192);
    EXPECT_EQ(c->Individual(per + 1)->GivenNames(), QStringLiteral("P%1").arg(per + 1));
    EXPECT_EQ(c->Individual(per)->GivenNames(), QStringLiteral("P%1").arg(per));
    EXPECT_EQ(c->IndividualAddress(0), 0);
    EXPECT_EQ(c->IndividualAddress(-3), 0);
    EXPECT_EQ(c->IndividualAddress(2 * per + 1), 0);
    EXPECT_EQ(c->DisplayedIndividualAddress(per + 1), second);
}

TEST_P(PafAddressing, BlocksInTheSecondMapRecordAndInTheNextMap)
{
    // Blocks 8190 and 8191 of map 0 (the second half of the map records),
    // then block 1 of map 1, 64 MiB further on.
    const int per = PerBlock();
    Writer w = People(Version(), 2 * per + 5);
    w.Place(2, 0, 8190);
    w.Build();
    std::unique_ptr<WPAFCollection> c = OpenLoaded(w);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->IndividualAddress(1), FirstMap() + 8190 * 8192);
    EXPECT_EQ(c->IndividualAddress(per + 1), FirstMap() + 8191 * 8192);
    EXPECT_EQ(c->IndividualAddress(2 * per + 1), 67108864 + FirstMap() + 8192);
    for (int rin : {1, per, per + 1, 2 * per, 2 * per + 1, 2 * per + 5})
        EXPECT_EQ(c->Individual(rin)->GivenNames(), QStringLiteral("P%1").arg(rin)) << rin;
    EXPECT_EQ(c->Individual(2 * per + 6), nullptr);
}

TEST_P(PafAddressing, TypeBytesInTheSecondMapRecord)
{
    Writer w = People(Version(), 3);
    w.Place(2, 0, 2050);
    w.Build();
    std::unique_ptr<WPAFCollection> c = OpenLoaded(w);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->IndividualAddress(1), FirstMap() + 2050 * 8192);
    EXPECT_EQ(c->Individual(3)->GivenNames(), QStringLiteral("P3"));
}

INSTANTIATE_TEST_SUITE_P(Generations, PafAddressing, ::testing::Values(3, 4, 5),
    [](const ::testing::TestParamInfo<int>& i) { return "Paf" + std::to_string(i.param); });

TEST(PafAddressing4, LargerPaf3CountWinsForTheFirstTenTypes)
{
    // Types 1 to 10 take the larger of the totals block and the PAF 3 table;
    // types from 11 on keep the totals block's count.
    Writer w = SampleFamily(4);
    w.Build();
    const qint64 totals = w.AddressOf(14, 1);
    w.PokeI16(totals + 2 * (2 - 1), 0);
    w.PokeI16(totals + 2 * (12 - 1), 0);
    std::unique_ptr<WPAFCollection> c = OpenLoaded(w);
    ASSERT_NE(c, nullptr);
    auto* paf4 = dynamic_cast<WPAF4Collection*>(c.get());
    ASSERT_NE(paf4, nullptr);
    EXPECT_EQ(paf4->Total(0, 2), 1);
    EXPECT_EQ(paf4->Total(0, 12), 0);
    EXPECT_EQ(c->Individual(1)->GivenNames(), QStringLiteral("John Adam"));
    EXPECT_EQ(c->OtherEventAddress(1), 0);
    EXPECT_EQ(c->Individual(1)->EventCount(6), 0);
}

} // namespace
