/*
 * Checks the link tables of persons and families, and the block chains of WLinkArray, in two ways.
 * Short tests make a few calls with fixed numbers and state the exact answers; longer ones give
 * the same pseudo-random calls to a table and to plain vectors and compare both after each step.
 * For WIndLinks the vectors live in PlainLinks and ExpectSame compares them; the other tests keep
 * theirs locally. Numbers and positions count from 1, so 0 and one past the end are asked for too.
 * The random runs depend on the order of the calls to next(), so an extra call changes the later
 * steps.
 */
#include "WFamLinks.h"
#include "WIndLinks.h"
#include "WLinkArray.h"

#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

TEST(LinkArray, ChainsGrowByBlocksAndRefuseDuplicates)
{
    WLinkArray links(0);
    // The block comes with its first entry in place: value 10 with the bytes 1 and 7. The number
    // returned stands for the whole chain in the calls below.
    const qint32 chain = links.NewBlock(10, 1, 7);
    for (qint32 v = 11; v <= 17; ++v)
        EXPECT_TRUE(links.Add(chain, false, 0, 0, v));
    // 14 already sits at position 5, so it is refused; with the flag set, the next call appends it
    // again as position 9.
    EXPECT_FALSE(links.Add(chain, false, 0, 0, 14));
    EXPECT_TRUE(links.Add(chain, true, 0, 0, 14));
    EXPECT_EQ(links.Count(), 3); // nine entries in three blocks
    for (qint32 i = 1; i <= 8; ++i)
        EXPECT_EQ(links.ValueAt(chain, i), 9 + i);
    EXPECT_EQ(links.ValueAt(chain, 9), 14);
    // Position 0 and positions past the last entry read as 0.
    EXPECT_EQ(links.ValueAt(chain, 10), 0);
    EXPECT_EQ(links.ValueAt(chain, 0), 0);
    quint8 b = 0;
    quint8 a = 0;
    qint32 v = 0;
    // EntryAt hands back the bytes in the reverse order of NewBlock, which took 1 and then 7.
    ASSERT_TRUE(links.EntryAt(chain, 1, b, a, v));
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 7);
    // Nine entries fill three blocks of three, so position 12 would need a fourth block.
    EXPECT_FALSE(links.EntryAt(chain, 12, b, a, v));
    EXPECT_EQ(links.FindPosition(chain, 16), 7);
    EXPECT_EQ(links.FindPosition(chain, 99), 0);
    // The entry is found by its value: 16 stands at position 7, so 99 is afterwards found there
    // and not at the end.
    links.ReplaceValue(chain, 16, 2, 3, 99);
    EXPECT_EQ(links.FindPosition(chain, 99), 7);
    EXPECT_FALSE(links.Add(links.NewBlock(0, 0, 0), false, 0, 0, 5)); // a chain never starts empty
}

TEST(FamLinks, ChildrenAreAddedOnceAndSettersIgnoreOtherFamilies)
{
    // Families 1 and 2 exist from the start; 3 lies outside until AppendRaredo hands it out
    // further down.
    WFamLinks fam(QString(), 2);
    fam.AddChild(1, 5);
    fam.AddChild(1, 6);
    fam.AddChild(1, 5);
    EXPECT_EQ(fam.ChildCount(1), 2);
    EXPECT_EQ(fam.Child(1, 2), 6);
    EXPECT_EQ(fam.Child(1, 3), 0);
    fam.SetHusband(2, 8);
    fam.SetWife(3, 9); // outside: ignored
    EXPECT_EQ(fam.Husband(2), 8);
    EXPECT_EQ(fam.Wife(3), 0);
    // The value itself is not checked, so -1 is stored and read back as given.
    fam.SetExtra(1, -1);
    EXPECT_EQ(fam.Extra(1), -1);
    EXPECT_EQ(fam.AppendRaredo(), 3);
    EXPECT_EQ(fam.ChildCount(3), 0);
    // Sorting with a null argument leaves the family unmarked, although it has two children.
    fam.SortChildren(1, nullptr);
    EXPECT_FALSE(fam.ChildrenSorted(1));
}

TEST(IndLinks, APreferredParentFamilyMovesFirstWithItsRelations)
{
    WIndLinks ind(QString(), 3);
    // The arguments are person, allow duplicates, preferred, relation to the mother, relation to
    // the father, and family.
    ind.AddParentRaredo(1, false, false, 7, 1, 10);
    ind.AddParentRaredo(1, false, false, 7, 1, 10); // duplicate of the first
    EXPECT_EQ(ind.ParentRaredoCount(1), 1);
    EXPECT_FALSE(ind.IsPreferredParentSet(1));
    // Family 20 takes position 1 and 10 goes to position 2. Each must take its own relations
    // along: 8 and 2 with 20, 7 and 1 with 10.
    ind.AddParentRaredo(1, false, true, 8, 2, 20); // adopted, preferred
    EXPECT_EQ(ind.ParentRaredoCount(1), 2);
    EXPECT_TRUE(ind.IsPreferredParentSet(1));
    int mother = 0;
    int father = 0;
    qint32 family = 0;
    ASSERT_TRUE(ind.ParentRaredoWithRelations(1, 1, mother, father, family));
    EXPECT_EQ(std::make_tuple(family, mother, father), std::make_tuple(20, 8, 2));
    ASSERT_TRUE(ind.ParentRaredoWithRelations(1, 2, mother, father, family));
    EXPECT_EQ(std::make_tuple(family, mother, father), std::make_tuple(10, 7, 1));
    EXPECT_FALSE(ind.ParentRaredoWithRelations(1, 3, mother, father, family));

    ind.AddParentRaredo(1, false, false, 9, 3, 30);
    // This is an exchange, not a rotation: from 20, 10, 30 the first and third change places,
    // giving 30, 10, 20.
    ind.MakePreferredParent(1, 30);
    ASSERT_TRUE(ind.ParentRaredoWithRelations(1, 1, mother, father, family));
    EXPECT_EQ(std::make_tuple(family, mother, father), std::make_tuple(30, 9, 3));
    EXPECT_EQ(ind.ParentRaredo(1, 2), 10);
    EXPECT_EQ(ind.ParentRaredo(1, 3), 20);
    ASSERT_TRUE(ind.ParentRaredoWithRelations(1, 3, mother, father, family));
    EXPECT_EQ(std::make_tuple(family, mother, father), std::make_tuple(20, 8, 2));
}

TEST(IndLinks, SpouseFamiliesAreNeverDuplicated)
{
    WIndLinks ind(QString(), 2);
    // The repeated 4 and 5 are dropped, which leaves 4, 5, 6, 7 in the order of first addition.
    for (qint32 f : {4, 5, 4, 6, 5, 7})
        ind.AddSpouseRaredo(2, f, false);
    EXPECT_EQ(ind.SpouseRaredoCount(2), 4);
    EXPECT_EQ(ind.SpouseRaredo(2, 4), 7);
    EXPECT_EQ(ind.SpouseRaredo(2, 5), 0);
    EXPECT_FALSE(ind.IsSpouseOrderFixed(2));
    // 6 changes places with 4, giving 6, 5, 4, 7.
    ind.MakePreferredSpouseRaredo(2, 6);
    EXPECT_TRUE(ind.IsSpouseOrderFixed(2));
    EXPECT_EQ(ind.SpouseRaredo(2, 1), 6);
    EXPECT_EQ(ind.SpouseRaredo(2, 3), 4);
    EXPECT_TRUE(ind.IsSpouseOrderFixed(9)); // outside the table
    ind.AddSpouseRaredo(9, 1, false); // ignored
    EXPECT_EQ(ind.SpouseRaredoCount(9), 0);
}

namespace {

// The link tables as plain lists, kept by the rules of the tables: the first
// parent family keeps 16-bit relations, further ones 8-bit, and a family
// moved between them is cut to 8 bits; duplicates are refused unless allowed.
struct PlainLinks {
    struct Parent {
        // The relations are wider here than in either stored form; the casts at each assignment
        // make the cut to 16 or 8 bits.
        qint32 family;
        int mother;
        int father;
    };
    struct Person {
        std::vector<Parent> parents;
        std::vector<qint32> spouses;
        bool preferredParentSet = false;
        bool spouseOrderFixed = false;
    };
    std::vector<Person> people;

    explicit PlainLinks(qint32 n) : people(static_cast<size_t>(n)) { }
    // Gives null outside 1 to n, which the methods take as the sign to do nothing. The list of
    // people keeps its size after construction, so the pointer stays valid while one method calls
    // another.
    Person* At(qint32 i) { return i >= 1 && i <= static_cast<qint32>(people.size()) ? &people[i - 1] : nullptr; }

    // The path depends on how many families the person has: the first is stored as it comes, the
    // second is compared with the first alone, and from the third on the rest of the list is
    // searched too.
    void AddParent(qint32 i, bool allowDuplicate, bool preferred, int mother, int father, qint32 family)
    {
        Person* p = At(i);
        if (!p)
            return;
        // Set before the early returns, so a preferred family that turns out to be a duplicate
        // still marks the person.
        p->preferredParentSet = p->preferredParentSet || preferred;
        auto& list = p->parents;
        if (list.empty()) {
            list.push_back({family, static_cast<quint16>(mother), static_cast<quint16>(father)});
            return;
        }
        if (!allowDuplicate && family == list[0].family)
            return;
        // Taken before the push below, since afterwards the size is at least 2 in either case.
        const bool hadChain = list.size() >= 2;
        if (hadChain && !allowDuplicate) {
            for (size_t k = 1; k < list.size(); ++k) {
                if (list[k].family == family) {
                    // The entry keeps the relations it was first stored with; a preferred call
                    // moves it and drops the new mother and father values.
                    if (preferred)
                        MakePreferredParent(i, family);
                    return;
                }
            }
        }
        // The cut applies even if the family moves to first place next: with two or more families
        // before it, a father of 300 becomes 44 and is still 44 after the move.
        list.push_back({family, static_cast<quint8>(mother), static_cast<quint8>(father)});
        if (preferred) {
            if (hadChain) {
                // The first match is the one that moves. With duplicates allowed, that may be an
                // earlier entry of the same family, and nothing moves if the family already stands
                // first.
                MakePreferredParent(i, family);
            } else {
                // With a single family before it, the new one goes to first place straight from
                // the arguments, so a father of 300 survives, while the old first family is cut to
                // 8 bits. The old entry must be copied before list[0] is overwritten.
                list[1] = {list[0].family, static_cast<quint8>(list[0].mother), static_cast<quint8>(list[0].father)};
                list[0] = {family, static_cast<quint16>(mother), static_cast<quint16>(father)};
            }
        }
    }
    // Exchanges the family with the first one and leaves those between in place. For a family that
    // is not in the list, only the flag changes.
    void MakePreferredParent(qint32 i, qint32 family)
    {
        Person* p = At(i);
        if (!p)
            return;
        p->preferredParentSet = true;
        auto& list = p->parents;
        if (list.size() <= 1 || family == list[0].family)
            return;
        for (size_t k = 1; k < list.size(); ++k) {
            if (list[k].family == family) {
                // A copy is needed because the next line overwrites list[k]. Bits lost while the
                // entry stood further down do not come back.
                const Parent moved = list[k];
                list[k] = {list[0].family, static_cast<quint8>(list[0].mother), static_cast<quint8>(list[0].father)};
                list[0] = moved;
                return;
            }
        }
    }
    // Spouse families carry no relations, so nothing is cut, and unlike AddParent there is no way
    // to allow a duplicate.
    void AddSpouse(qint32 i, qint32 family, bool preferred)
    {
        Person* p = At(i);
        if (!p)
            return;
        p->spouseOrderFixed = p->spouseOrderFixed || preferred;
        auto& list = p->spouses;
        if (std::find(list.begin(), list.end(), family) != list.end()) {
            // A lone family already stands first, so the flag set above is all that changes.
            if (preferred && list.size() >= 2)
                MakePreferredSpouse(i, family);
            return;
        }
        const bool hadChain = list.size() >= 2;
        list.push_back(family);
        if (preferred && list.size() >= 2) {
            if (hadChain)
                MakePreferredSpouse(i, family);
            else
                std::swap(list[0], list[1]);
        }
    }
    void MakePreferredSpouse(qint32 i, qint32 family)
    {
        Person* p = At(i);
        if (!p)
            return;
        p->spouseOrderFixed = true;
        auto& list = p->spouses;
        // The search starts at the second entry, as the first needs no move. For an empty list,
        // begin() + 1 would step past the end.
        const auto it = std::find(list.begin() + (list.empty() ? 0 : 1), list.end(), family);
        // The size is tested first so that list[0] is not read from an empty list.
        if (list.size() <= 1 || family == list[0] || it == list.end())
            return;
        std::swap(*it, list[0]);
    }
};

// Every answer of the table for people 0 .. n + 1 against the plain lists.
void ExpectSame(const WIndLinks& ind, PlainLinks& plain, const std::string& step)
{
    const auto n = static_cast<qint32>(plain.people.size());
    for (qint32 i = 0; i <= n + 1; ++i) {
        SCOPED_TRACE(step + ", person " + std::to_string(i));
        // Used for numbers outside the table: both lists are empty, so the loops below ask for
        // positions 0 and 1 and expect nothing there.
        const PlainLinks::Person none;
        const PlainLinks::Person* p = plain.At(i);
        const PlainLinks::Person& want = p ? *p : none;
        // The loops below rely on these counts, so a mismatch stops here. ASSERT leaves just this
        // function, which is why the caller looks at HasFailure afterwards.
        ASSERT_EQ(ind.ParentRaredoCount(i), static_cast<qint32>(want.parents.size()));
        ASSERT_EQ(ind.SpouseRaredoCount(i), static_cast<qint32>(want.spouses.size()));
        // Outside the table both flags read true, although there is no person to carry them.
        EXPECT_EQ(ind.IsPreferredParentSet(i), p ? want.preferredParentSet : true);
        EXPECT_EQ(ind.IsSpouseOrderFixed(i), p ? want.spouseOrderFixed : true);
        for (qint32 k = 0; k <= static_cast<qint32>(want.parents.size()) + 1; ++k) {
            const bool inside = k >= 1 && k <= static_cast<qint32>(want.parents.size());
            EXPECT_EQ(ind.ParentRaredo(i, k), inside ? want.parents[k - 1].family : 0) << "parent " << k;
            // Stored relations are not negative, so an output left unwritten shows up as -1 in the
            // comparison.
            int mother = -1;
            int father = -1;
            qint32 family = -1;
            ASSERT_EQ(ind.ParentRaredoWithRelations(i, k, mother, father, family), inside) << "parent " << k;
            if (inside) {
                const PlainLinks::Parent& e = want.parents[k - 1];
                EXPECT_EQ(std::make_tuple(family, mother, father), std::make_tuple(e.family, e.mother, e.father))
                    << "parent " << k;
            }
        }
        for (qint32 k = 0; k <= static_cast<qint32>(want.spouses.size()) + 1; ++k) {
            const bool inside = k >= 1 && k <= static_cast<qint32>(want.spouses.size());
            EXPECT_EQ(ind.SpouseRaredo(i, k), inside ? want.spouses[k - 1] : 0) << "spouse " << k;
        }
    }
}

} // namespace

// Short records for the common person, full ones once a person needs more:
// whatever the order of the calls, the table answers as plain lists do.
TEST(IndLinks, AnswerAsPlainListsWhateverTheOrderOfCalls)
{
    struct Relations {
        int mother;
        int father;
    };
    // The first relations added are the file's usual ones; one needs 16
    // bits, which the first parent family keeps and the chain cuts to 8.
    const Relations relations[] = {{7, 1}, {7, 1}, {7, 1}, {3, 2}, {0, 300}, {8, 0}};
    for (quint32 seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
        constexpr qint32 n = 12;
        WIndLinks ind(QString(), n);
        PlainLinks plain(n);
        quint32 state = seed;
        // A linear congruential generator, so a seed repeats the same calls on each run. The
        // product wraps modulo 2^32, which is defined for unsigned types, and the shift drops the
        // low bits, which repeat after short periods.
        auto next = [&state](quint32 bound) {
            state = state * 1103515245u + 12345u;
            return static_cast<qint32>((state >> 8) % bound);
        };
        // In half of the runs the file's usual relations are ones that need
        // 16 bits.
        if (seed % 2 == 0) {
            ind.AddParentRaredo(1, false, false, 0, 300, 1);
            plain.AddParent(1, false, false, 0, 300, 1);
        }
        for (int step = 0; step < 160; ++step) {
            // Gives 0 to 13, so calls also go to one number below and one above the twelve
            // persons, and these must change nothing.
            const qint32 i = next(n + 2);
            // With just five family numbers, repeated additions and moves of families already
            // listed are common.
            const qint32 family = 1 + next(5);
            const bool preferred = next(8) == 0;
            std::string what;
            // Of the ten picks, four add a parent family, three add a spouse family, two name a
            // preferred family and one sets a flag alone.
            switch (next(10)) {
            case 0:
            case 1:
            case 2:
            case 3: {
                const Relations r = relations[next(6)];
                const bool allowDuplicate = next(4) == 0;
                ind.AddParentRaredo(i, allowDuplicate, preferred, r.mother, r.father, family);
                plain.AddParent(i, allowDuplicate, preferred, r.mother, r.father, family);
                what = "parent";
                break;
            }
            case 4:
            case 5:
            case 6:
                ind.AddSpouseRaredo(i, family, preferred);
                plain.AddSpouse(i, family, preferred);
                what = "spouse";
                break;
            case 7:
                ind.MakePreferredParent(i, family);
                plain.MakePreferredParent(i, family);
                what = "preferred parent";
                break;
            case 8:
                ind.MakePreferredSpouseRaredo(i, family);
                plain.MakePreferredSpouse(i, family);
                what = "preferred spouse";
                break;
            default:
                // The flags can be set with no family moved, even for a person who has none.
                if (next(2) == 0) {
                    ind.MarkPreferredParentSet(i);
                    if (PlainLinks::Person* p = plain.At(i))
                        p->preferredParentSet = true;
                } else {
                    ind.MarkSpouseOrderFixed(i);
                    if (PlainLinks::Person* p = plain.At(i))
                        p->spouseOrderFixed = true;
                }
                what = "flag";
                break;
            }
            ExpectSame(ind, plain,
                "seed " + std::to_string(seed) + " step " + std::to_string(step) + " (" + what + " of "
                    + std::to_string(i) + ", family " + std::to_string(family) + ")");
            // After a first difference the two sides may stay apart, so later steps would add only
            // noise to the failing one.
            if (::testing::Test::HasFailure())
                return;
        }
    }
}

// A family number of 0 or below is kept as given, as the first family is.
TEST(IndLinks, FamiliesOfZeroOrBelowAreCountedAsGiven)
{
    WIndLinks ind(QString(), 2);
    ind.AddParentRaredo(1, false, false, 7, 1, 0);
    ind.AddSpouseRaredo(1, -4, false);
    ind.AddSpouseRaredo(2, 0, false);
    // ParentRaredo answers 0 for family 0 and for no family alike; the count tells them apart.
    EXPECT_EQ(ind.ParentRaredoCount(1), 1);
    EXPECT_EQ(ind.ParentRaredo(1, 1), 0);
    EXPECT_EQ(ind.SpouseRaredoCount(1), 1);
    EXPECT_EQ(ind.SpouseRaredo(1, 1), -4);
    EXPECT_EQ(ind.SpouseRaredoCount(2), 1);
    // Adding a parent family later must leave the spouse family 0 of the same person as it was.
    ind.AddParentRaredo(2, false, false, 7, 1, 5);
    EXPECT_EQ(ind.ParentRaredo(2, 1), 5);
    EXPECT_EQ(ind.SpouseRaredo(2, 1), 0);
}

// The children of a family, whether it has none, one (kept in the family's
// record) or many (in the chain), against plain lists; and Extra, which only
// some readers set.
TEST(FamLinks, AnswerAsPlainListsWhateverTheOrderOfCalls)
{
    for (quint32 seed : {11u, 12u, 13u, 14u}) {
        WFamLinks fam(QString(), 6);
        // Entry f - 1 holds family f. The four vectors have to grow together when a family is
        // appended.
        std::vector<std::vector<qint32>> children(6);
        std::vector<qint32> husbands(6, 0);
        std::vector<qint32> wives(6, 0);
        std::vector<qint32> extras(6, 0);
        quint32 state = seed;
        auto next = [&state](quint32 bound) {
            state = state * 1103515245u + 12345u;
            return static_cast<qint32>((state >> 8) % bound);
        };
        for (int step = 0; step < 200; ++step) {
            // Read anew in each step, since appended families widen the range of f.
            const auto count = static_cast<qint32>(children.size());
            const qint32 f = next(static_cast<quint32>(count + 2));
            const bool inside = f >= 1 && f <= count;
            // Values run from -1 to 7. The setters store them all, while AddChild ignores those of
            // 0 or below, as the plain side does.
            const qint32 value = next(9) - 1;
            switch (next(7)) {
            case 0:
                fam.SetHusband(f, value);
                if (inside)
                    husbands[f - 1] = value;
                break;
            case 1:
                fam.SetWife(f, value);
                if (inside)
                    wives[f - 1] = value;
                break;
            case 2:
                fam.SetExtra(f, value);
                if (inside)
                    extras[f - 1] = value;
                break;
            case 3:
                if (next(4) == 0) {
                    ASSERT_EQ(fam.AppendRaredo(), count + 1);
                    children.emplace_back();
                    husbands.push_back(0);
                    wives.push_back(0);
                    extras.push_back(0);
                }
                break;
            default:
                fam.AddChild(f, value);
                if (inside && value > 0) {
                    auto& list = children[static_cast<size_t>(f - 1)];
                    if (std::find(list.begin(), list.end(), value) == list.end())
                        list.push_back(value);
                }
                break;
            }
            ASSERT_EQ(fam.Count(), static_cast<qint32>(children.size()));
            for (qint32 g = 0; g <= fam.Count() + 1; ++g) {
                SCOPED_TRACE(
                    "seed " + std::to_string(seed) + " step " + std::to_string(step) + ", family " + std::to_string(g));
                const bool in = g >= 1 && g <= fam.Count();
                const std::vector<qint32> none;
                const auto& list = in ? children[static_cast<size_t>(g - 1)] : none;
                ASSERT_EQ(fam.ChildCount(g), static_cast<qint32>(list.size()));
                for (qint32 k = 0; k <= static_cast<qint32>(list.size()) + 1; ++k) {
                    const bool listed = k >= 1 && k <= static_cast<qint32>(list.size());
                    EXPECT_EQ(fam.Child(g, k), listed ? list[static_cast<size_t>(k - 1)] : 0) << "child " << k;
                }
                EXPECT_EQ(fam.Husband(g), in ? husbands[static_cast<size_t>(g - 1)] : 0);
                EXPECT_EQ(fam.Wife(g), in ? wives[static_cast<size_t>(g - 1)] : 0);
                EXPECT_EQ(fam.Extra(g), in ? extras[static_cast<size_t>(g - 1)] : 0);
                // No step sorts, so this stays false whatever was added, and outside the table
                // too.
                EXPECT_FALSE(fam.ChildrenSorted(g));
            }
            if (::testing::Test::HasFailure())
                return;
        }
    }
}

// Chains of plain values: the same lists in 16-byte blocks, bytes read as 0.
TEST(LinkArray, ValuesOnlyChainsKeepTheirValuesAndDropTheBytes)
{
    WLinkArray links(0, WLinkArray::ValuesOnly);
    EXPECT_EQ(links.RecordSize(), WLinkArray::ValuesOnlyBlockSize);
    const qint32 chain = links.NewBlock(10, 1, 7);
    const qint32 other = links.NewBlock(50, 0, 0); // a second chain between the blocks of the first
    for (qint32 v = 11; v <= 17; ++v)
        EXPECT_TRUE(links.Add(chain, false, 9, 9, v));
    EXPECT_TRUE(links.Add(other, false, 0, 0, 51));
    EXPECT_FALSE(links.Add(chain, false, 0, 0, 14));
    // Eight values at three to a block take three blocks, and the two values of the other chain
    // take one.
    EXPECT_EQ(links.Count(), 4);
    for (qint32 i = 1; i <= 8; ++i)
        EXPECT_EQ(links.ValueAt(chain, i), 9 + i);
    EXPECT_EQ(links.ValueAt(chain, 9), 0);
    EXPECT_EQ(links.ValueAt(other, 2), 51);
    // Starting at 5 shows that the zeros below were written by EntryAt.
    quint8 b = 5;
    quint8 a = 5;
    qint32 v = 0;
    ASSERT_TRUE(links.EntryAt(chain, 1, b, a, v));
    EXPECT_EQ(std::make_tuple(v, a, b), std::make_tuple(10, quint8 {0}, quint8 {0}));
    EXPECT_TRUE(links.SetEntry(chain, 8, 0, 0, 70));
    EXPECT_EQ(links.FindPosition(chain, 70), 8);
    // SetEntry above goes by position, this call by value: 12 is the third entry, so 80 appears at
    // position 3.
    links.ReplaceValue(chain, 12, 0, 0, 80);
    EXPECT_EQ(links.ValueAt(chain, 3), 80);
    EXPECT_EQ(links.ValueAt(other, 1), 50);
}

// Long chains (hundreds of spouse families of one person) against plain
// lists: additions with and without duplicates, changes in place and whole
// rewrites in any order, on chains whose blocks lie between each other's.
TEST(LinkArray, LongChainsAnswerAsPlainListsWhateverTheOrderOfCalls)
{
    for (const WLinkArray::Layout layout : {WLinkArray::WithBytes, WLinkArray::ValuesOnly}) {
        WLinkArray links(0, layout);
        std::vector<qint32> heads;
        std::vector<std::vector<qint32>> lists;
        for (qint32 c = 0; c < 3; ++c) {
            // The chains start with 1000, 2000 and 3000, values that the later picks of 1 to 150
            // cannot repeat.
            heads.push_back(links.NewBlock(1000 * (c + 1), 0, 0));
            lists.push_back({1000 * (c + 1)});
        }
        quint32 state = layout == WLinkArray::WithBytes ? 21u : 22u;
        auto next = [&state](quint32 bound) {
            state = state * 1103515245u + 12345u;
            return static_cast<qint32>((state >> 8) % bound);
        };
        for (int step = 0; step < 3000; ++step) {
            const auto c = static_cast<size_t>(next(3));
            const qint32 head = heads[c];
            std::vector<qint32>& list = lists[c];
            // Values repeat, so duplicates are met along the whole chain.
            const qint32 value = 1 + next(150);
            // Of 40 picks, 35 add, two set by position, two replace by value and one rewrites the
            // chain.
            const int what = next(40);
            std::string did;
            if (what < 35) {
                const bool allowDuplicate = next(10) == 0;
                const bool added = links.Add(head, allowDuplicate, 0, 0, value);
                const bool held = std::find(list.begin(), list.end(), value) != list.end();
                ASSERT_EQ(added, allowDuplicate || !held) << "step " << step;
                if (added)
                    list.push_back(value);
                did = "add";
            } else if (what < 37) {
                // A list starts with one value and no step removes any, so the bound passed to
                // next() is not 0, which would divide by zero.
                const auto position = static_cast<qint32>(1 + next(static_cast<quint32>(list.size())));
                ASSERT_TRUE(links.SetEntry(head, position, 0, 0, value));
                list[static_cast<size_t>(position - 1)] = value;
                did = "set";
            } else if (what < 39) {
                // Taken from the list, so it is present, perhaps more than once; the first
                // occurrence is the one replaced on both sides.
                const qint32 old = list[static_cast<size_t>(next(static_cast<quint32>(list.size())))];
                links.ReplaceValue(head, old, 0, 0, value);
                *std::find(list.begin(), list.end(), old) = value;
                did = "replace";
            } else {
                std::reverse(list.begin(), list.end());
                ASSERT_TRUE(links.SetValues(head, list));
                did = "rewrite";
            }
            SCOPED_TRACE("step " + std::to_string(step) + " (" + did + ")");
            // Asking for five more than there are checks that reading stops at the end of the
            // chain and does not pad the answer.
            ASSERT_EQ(links.Values(head, static_cast<qint32>(list.size()) + 5), list);
            EXPECT_EQ(links.ValueAt(head, static_cast<qint32>(list.size())), list.back());
            EXPECT_EQ(links.ValueAt(head, static_cast<qint32>(list.size()) + 1), 0);
            // With duplicates in the chain, the position must be that of the first occurrence, or
            // 0 if the value is absent.
            const auto first = std::find(list.begin(), list.end(), value);
            EXPECT_EQ(links.FindPosition(head, value), first == list.end() ? 0 : qint32(first - list.begin()) + 1);
        }
        // Guards the test itself: with short chains the steps above would say little about long
        // ones.
        EXPECT_GT(lists[0].size(), 100u);
        EXPECT_EQ(links.Values(heads[1], 2), (std::vector<qint32> {lists[1][0], lists[1][1]}));
    }
}
