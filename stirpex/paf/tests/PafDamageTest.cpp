// Damaged and unusual databases: the refusals of Load, addresses outside the
// file, chains that loop or run long, and the lists' limits.
#include "PafFixtures.h"

#include "ModelTypes.h"
#include "PafMessage.h"
#include "WABSCitation.h"
#include "WABSIndividual.h"
#include "WABSLDSEvent.h"
#include "WABSMarriage.h"
#include "WABSName.h"
#include "WABSNote.h"
#include "WABSSource.h"
#include "WABSVitEvent.h"
#include "WPAFCollection.h"

#include "TestEnvironment.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace paftest;

namespace {

// Three people with given names only, numbered 1 to 3 in this order. The writer is returned
// unbuilt, so a test must call Build before it patches bytes.
Writer People(int version)
{
    Writer w(version);
    for (const char* name : {"Ann", "Bob", "Cy"}) {
        Person p;
        p.given = {name};
        w.people.append(p);
    }
    return w;
}

// Runs each test for PAF 3, 4 and 5 and collects the messages that the readers show, so that a
// test can compare them with LoadMessage.
class PafDamage : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        sx::SetPafMessageHook([this](const QString& m) { m_shown.append(m); });
    }
    // The hook captures this, so it has to be cleared before the fixture is destroyed.
    void TearDown() override { sx::SetPafMessageHook({}); }

    int Version() const { return GetParam(); }
    qint64 FirstMap() const { return Version() == 5 ? 12288 : 4096; }
    // Offsets of the fields the tests damage, by generation.
    int IndividualSpouseField() const { return Version() == 5 ? 4 : 218; }
    int WifeField() const { return Version() == 5 ? 8 : 9; }
    int NextChildField() const { return Version() == 5 ? 4 : 5; }

    QStringList m_shown;
};

// Overwrites the type byte of the first block of map 0. PAF 4 and 5 build their block lists from
// the map and refuse the load, showing the message exactly once.
TEST_P(PafDamage, MapBlockThatIsNotAMapBlock)
{
    Writer w = SampleFamily(Version());
    w.Build();
    w.PokeByte(FirstMap(), 7);
    auto c = Reader(Version(), WriteTemp(w));
    if (Version() == 3) {
        // PAF 3 builds no block lists; the scan just finds the records.
        EXPECT_TRUE(c->Load());
        EXPECT_TRUE(m_shown.isEmpty());
        return;
    }
    EXPECT_FALSE(c->Load());
    EXPECT_EQ(c->LoadMessage(), QStringLiteral("Problem with first Block"));
    EXPECT_EQ(m_shown, QStringList {QStringLiteral("Problem with first Block")});
}

TEST_P(PafDamage, MoreMapsThanTheFileHolds)
{
    Writer w = SampleFamily(Version());
    w.Build();
    // The map count lies at byte 18 in PAF 5 and at 190 before it. A count of 3 calls for maps 64
    // MiB and 128 MiB further on, which the small sample file does not reach. PAF 3 still loads.
    w.PokeI32(Version() == 5 ? 18 : 190, 3);
    auto c = Reader(Version(), WriteTemp(w));
    EXPECT_EQ(c->Load(), Version() == 3);
    if (Version() != 3) {
        EXPECT_EQ(c->LoadMessage(), QStringLiteral("Problem with first Block"));
    }
}

// The returned length and the stored list differ on purpose: 120 citations are counted, 99 are
// kept. Code that loops up to CitationCount must therefore expect a null from Citation(100) on.
TEST_P(PafDamage, LongCitationChainStoresNinetyNine)
{
    Writer w = SampleFamily(Version());
    w.citations.clear();
    for (int i = 1; i <= 120; ++i)
        w.citations.append(Citation {"Page " + QByteArray::number(i), 0, 1, i < 120 ? i + 1 : 0});
    w.people[0].citation = 1;
    std::unique_ptr<WPAFCollection> c = OpenLoaded(w);
    ASSERT_NE(c, nullptr);
    QList<qint32> list;
    EXPECT_EQ(c->CitationChain(1, list), 120);
    EXPECT_EQ(list.size(), 99);
    EXPECT_EQ(list.back(), 99);
    std::unique_ptr<WABSIndividual> john = c->Individual(1);
    EXPECT_EQ(john->CitationCount(), 120);
    EXPECT_EQ(john->Citation(99)->DetailText(), QStringLiteral("Page 99"));
    EXPECT_EQ(john->Citation(100), nullptr);
    // The list still holds 99 entries from the call above, so finding it empty shows that a zero
    // or negative head clears it as well as returning 0.
    EXPECT_EQ(c->CitationChain(0, list), 0);
    EXPECT_EQ(c->CitationChain(-1, list), 0);
    EXPECT_TRUE(list.isEmpty());
}

TEST_P(PafDamage, LoopingChainsEndAtTheFirstRepeat)
{
    Writer w = SampleFamily(Version());
    w.Build();
    // Citation 3 back to 1; the last child link back to the first; the note
    // chain back to its head; the free chain of deleted individuals onto itself.
    const int citationNext = Version() == 5 ? 120 : 115;
    // The patches come after Build because AddressOf and ChildLinkOf give the places of records
    // already laid out.
    w.PokeI32(w.AddressOf(6, 3) + citationNext, 1);
    w.PokeI32(w.AddressOf(5, w.ChildLinkOf(1, 1)) + NextChildField(), w.ChildLinkOf(1, 0));
    // The four notes start at text records 1 to 4, and the second continues in 5 and 6. Linking 6
    // to 2 closes the chain 2, 5, 6.
    w.PokeI32(w.AddressOf(4, 6), 2);
    w.PokeI32(w.AddressOf(2, 3) + (Version() == 5 ? 0 : 1), 3);
    std::unique_ptr<WPAFCollection> c = OpenLoaded(w);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Individual(1)->CitationCount(), 3);
    std::unique_ptr<WABSMarriage> f = c->Raredo(1);
    EXPECT_EQ(f->ChildCount(), 2);
    // The children are records 4 and 5, but they are expected as 3 and 4: record 3 is deleted and
    // the numbers after it move down by one.
    EXPECT_EQ(f->Child(1), 3);
    EXPECT_EQ(f->Child(2), 4);
    EXPECT_EQ(c->DeletedIndividuals(), 1);
    EXPECT_EQ(c->IndividualCount(), 4);
    const QString note = c->Note(2)->JoinedText(QString());
    EXPECT_TRUE(note.startsWith(QString(243, u'a')));
    // One pass over the chain gives about 550 characters and a second pass would double that, so
    // the bound of 800 tells them apart.
    EXPECT_LT(note.size(), 800);
}

// Plants addresses and record numbers that lead outside the file, and checks which queries answer
// with null and which with an object whose fields are empty.
TEST_P(PafDamage, AddressesOutsideTheFileAreAbsentRecords)
{
    Writer w = SampleFamily(Version());
    w.Build();
    const qint64 john = w.AddressOf(2, 1);
    const qint64 mary = w.AddressOf(2, 2);
    const qint64 cit = w.AddressOf(6, 1);
    // Text fields far past the end; a citation naming a source that does
    // not exist; a spouse family beyond the records.
    if (Version() == 5) {
        w.PokeI32(john, 0x7FFFFF00);
        w.PokeI32(john + 64 + 12, 0x7FFFFFF0);
        w.PokeI32(cit + 116, 4000000);
    } else {
        w.PokeI32(john + 1, 0x7FFFFF00);
        // PAF 3 and 4 keep an address for each place level, so only "Boston" is lost and the other
        // three levels remain. PAF 5 has one address for the whole place and loses all of it.
        w.PokeI32(john + 22 + 6, 0x7FFFFFF0);
        w.PokeI32(cit + 111, 4000000);
    }
    w.PokeI32(mary + IndividualSpouseField(), 900000);
    std::unique_ptr<WPAFCollection> c = OpenLoaded(w);
    ASSERT_NE(c, nullptr);
    std::unique_ptr<WABSIndividual> ind = c->Individual(1);
    ASSERT_NE(ind, nullptr);
    EXPECT_EQ(ind->Surname(), QString());
    EXPECT_EQ(ind->EventPlaceText(sx::BirthEvent),
        Version() == 5 ? QString() : QStringLiteral("Suffolk, Massachusetts, USA"));
    // A source that does not exist still comes back as an object, with empty texts and repository
    // number 0, whereas a family that does not exist comes back as null further down.
    std::unique_ptr<WABSSource> source = ind->Citation(1)->Source();
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->Title(), QString());
    EXPECT_EQ(source->RepositoryNumber(), 0);
    std::unique_ptr<WABSIndividual> m = c->Individual(2);
    // The family number is listed although no record stands behind it, so a caller has to check
    // what Raredo returns.
    EXPECT_EQ(m->SpouseRaredoCount(), 1);
    EXPECT_EQ(c->Raredo(m->SpouseRaredo(1)), nullptr);
    EXPECT_EQ(c->Note(999999)->Lines(), QStringList());
}

// Records 1 and 2 share a block, so the cut falls inside it. Record 1 is complete and stays
// readable; record 2 keeps only 10 bytes and counts as absent, as does everything after it.
TEST_P(PafDamage, TruncatedFileLosesOnlyTheRecordsItCutOff)
{
    Writer w = SampleFamily(Version());
    w.Build();
    QByteArray bytes = w.Bytes();
    // Cut through the middle of individual 2's record.
    bytes.truncate(w.AddressOf(2, 2) + 10);
    const QString path = cv::testing::MakeTempDir() + QStringLiteral("/cut.paf");
    // The shortened bytes are written directly, because WriteTemp would write the writer's full
    // contents.
    cv::testing::WriteBytes(path, bytes);
    auto c = Reader(Version(), path);
    ASSERT_TRUE(c->Load());
    EXPECT_NE(c->Individual(1), nullptr);
    EXPECT_EQ(c->Individual(2), nullptr);
    EXPECT_EQ(c->IndividualAddress(4), 0);
}

TEST_P(PafDamage, TotalsClaimingBlocksTheMapLacks)
{
    Writer w = People(Version());
    w.Build();
    // The totals say map 0 holds 40 blocks of individuals; it holds one.
    if (Version() == 5)
        w.PokeI16(4096 + 2 * (2 - 1), 40);
    else
        w.PokeI16(2048 + 2 * (2 - 1), 40);
    // PAF 4 takes the larger of its two counts for this type, so the totals block is set to 40
    // along with the PAF 3 table.
    if (Version() == 4)
        w.PokeI16(w.AddressOf(14, 1) + 2 * (2 - 1), 40);
    std::unique_ptr<WPAFCollection> c = OpenLoaded(w);
    ASSERT_NE(c, nullptr);
    EXPECT_NE(c->IndividualAddress(1), 0);
    // The first record of the second block: 37 + 1 in PAF 5, 27 + 1 before it. Record 500 also
    // falls within the 40 claimed blocks, in the 14th or the 19th, and neither has an address.
    EXPECT_EQ(c->IndividualAddress(Version() == 5 ? 38 : 28), 0);
    EXPECT_EQ(c->IndividualAddress(500), 0);
}

TEST_P(PafDamage, DamagedHeaderCountsAndFreeChains)
{
    Writer w = SampleFamily(Version());
    w.Build();
    const int count = Version() == 5 ? 22 : 14;
    const int firstDeleted = Version() == 5 ? 34 : 26;
    // A first deleted individual past the count marks nobody deleted.
    w.PokeI32(firstDeleted, 9);
    std::unique_ptr<WPAFCollection> c = OpenLoaded(w);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->DeletedIndividuals(), 0);
    EXPECT_EQ(c->IndividualCount(), 5);

    // A count far beyond what the file can hold is cut to what it can.
    w.PokeI32(firstDeleted, 3);
    w.PokeI32(count, 0x7FFFFFFF);
    c = OpenLoaded(w);
    ASSERT_NE(c, nullptr);
    EXPECT_LT(c->IndividualCount(), 2000000);
    EXPECT_EQ(c->Individual(1)->GivenNames(), QStringLiteral("John Adam"));
    // A negative count means no individuals, even though record 1 still lies intact in the file.
    w.PokeI32(count, -5);
    c = OpenLoaded(w);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->IndividualCount(), 0);
    EXPECT_EQ(c->Individual(1), nullptr);
}

TEST_P(PafDamage, ListLimitsAndMissingSpouses)
{
    // 300 families of one man: the first 255 are listed.
    Writer w(Version());
    w.people.append(Person {});
    w.people.append(Person {});
    for (int i = 0; i < 300; ++i) {
        Family f;
        f.husband = 1;
        f.wife = 2;
        w.families.append(f);
    }
    w.Build();
    // A wife of -1 reads as 0 and is left out of SpouseCount, which then counts the husband alone.
    w.PokeI32(w.AddressOf(3, 1) + WifeField(), -1);
    std::unique_ptr<WPAFCollection> c = OpenLoaded(w);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Individual(1)->SpouseRaredoCount(), 255);
    EXPECT_EQ(c->Individual(1)->SpouseRaredo(255), 255);
    EXPECT_EQ(c->Individual(1)->SpouseRaredo(256), 0);
    std::unique_ptr<WABSMarriage> f = c->Raredo(1);
    EXPECT_EQ(f->SpouseCount(), 1);
    EXPECT_EQ(f->WifeNumber(), 0);
    EXPECT_EQ(f->HusbandNumber(), 1);

    // A spouse field of -1 is not "no spouse family", but lists none.
    w.PokeI32(w.AddressOf(2, 2) + IndividualSpouseField(), -1);
    c = OpenLoaded(w);
    ASSERT_NE(c, nullptr);
    // The two queries answer differently for -1: the field is not zero, so a spouse family is not
    // ruled out, yet the list is empty. Zero families must be tested with the count.
    EXPECT_FALSE(c->Individual(2)->HasNoSpouseRaredo());
    EXPECT_EQ(c->Individual(2)->SpouseRaredoCount(), 0);
}

// Each family has one child, so link n belongs to family n and the chain of person 3 runs from 1
// to 20. The list stops at 16, and asking for entry 17 gives 0.
TEST_P(PafDamage, ParentLinksThatLoopOrRunLong)
{
    // One child in 20 families: 16 parent links are kept.
    Writer w(Version());
    for (int i = 0; i < 3; ++i)
        w.people.append(Person {});
    for (int i = 0; i < 20; ++i) {
        Family f;
        f.husband = 1;
        f.wife = 2;
        f.children = {3};
        w.families.append(f);
    }
    w.Build();
    std::unique_ptr<WPAFCollection> c = OpenLoaded(w);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Individual(3)->ParentRaredoCount(), 16);
    EXPECT_EQ(c->Individual(3)->ParentRaredo(16), 16);
    EXPECT_EQ(c->Individual(3)->ParentRaredo(17), 0);

    // The second link back to the first.
    w.PokeI32(w.AddressOf(5, 2) + (Version() == 5 ? 8 : 9), 1);
    c = OpenLoaded(w);
    EXPECT_EQ(c->Individual(3)->ParentRaredoCount(), 2);
}

// Byte 1736 of a PAF 4 header names the block that holds the totals. A number without a totals
// block behind it gives one message, a number in an absent map another. At 8192 blocks a map,
// 900000 would fall in map 109.
TEST(PafDamage4, TotalsBlockRefusals)
{
    std::pair<qint32, const char*> cases[] = {
        {0, "Invalid PAF 4 File"}, // no totals block
        {-7, "Invalid PAF 4 File"}, {3, "Invalid PAF 4 File"}, // a block of another type
        {900000, "Error with PAF"}, // in a map the file does not have
    };
    QStringList shown;
    sx::SetPafMessageHook([&shown](const QString& m) { shown.append(m); });
    for (const auto& [block, message] : cases) {
        Writer w = SampleFamily(4);
        w.Build();
        w.PokeI32(1736, block);
        shown.clear();
        auto c = Reader(4, WriteTemp(w));
        EXPECT_FALSE(c->Load()) << block;
        EXPECT_EQ(c->LoadMessage(), QLatin1String(message)) << block;
        EXPECT_EQ(shown, QStringList {QLatin1String(message)}) << block;
    }
    // The hook refers to the local list shown, so it must be removed before this function returns.
    sx::SetPafMessageHook({});
}

INSTANTIATE_TEST_SUITE_P(Generations, PafDamage, ::testing::Values(3, 4, 5),
    [](const ::testing::TestParamInfo<int>& i) { return "Paf" + std::to_string(i.param); });

} // namespace
