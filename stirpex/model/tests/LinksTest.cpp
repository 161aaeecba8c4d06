#include "WFamLinks.h"
#include "WIndLinks.h"
#include "WLinkArray.h"

#include "TestEnvironment.h"

#include <gtest/gtest.h>

TEST(LinkArray, ChainsGrowByBlocksAndRefuseDuplicates)
{
    WLinkArray links(0);
    const qint32 chain = links.NewBlock(10, 1, 7);
    for (qint32 v = 11; v <= 17; ++v)
        EXPECT_TRUE(links.Add(chain, false, 0, 0, v));
    EXPECT_FALSE(links.Add(chain, false, 0, 0, 14));
    EXPECT_TRUE(links.Add(chain, true, 0, 0, 14));
    EXPECT_EQ(links.Count(), 3); // nine entries in three blocks
    for (qint32 i = 1; i <= 8; ++i)
        EXPECT_EQ(links.ValueAt(chain, i), 9 + i);
    EXPECT_EQ(links.ValueAt(chain, 9), 14);
    EXPECT_EQ(links.ValueAt(chain, 10), 0);
    EXPECT_EQ(links.ValueAt(chain, 0), 0);
    quint8 b = 0;
    quint8 a = 0;
    qint32 v = 0;
    ASSERT_TRUE(links.EntryAt(chain, 1, b, a, v));
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 7);
    EXPECT_FALSE(links.EntryAt(chain, 12, b, a, v));
    EXPECT_EQ(links.FindPosition(chain, 16), 7);
    EXPECT_EQ(links.FindPosition(chain, 99), 0);
    links.ReplaceValue(chain, 16, 2, 3, 99);
    EXPECT_EQ(links.FindPosition(chain, 99), 7);
    EXPECT_FALSE(links.Add(links.NewBlock(0, 0, 0), false, 0, 0, 5)); // a chain never starts empty
}

TEST(FamLinks, ChildrenAreAddedOnceAndSettersIgnoreOtherFamilies)
{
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
    fam.SetExtra(1, -1);
    EXPECT_EQ(fam.Extra(1), -1);
    EXPECT_EQ(fam.AppendRaredo(), 3);
    EXPECT_EQ(fam.ChildCount(3), 0);
    fam.SortChildren(1, nullptr);
    EXPECT_FALSE(fam.ChildrenSorted(1));
}

TEST(IndLinks, APreferredParentFamilyMovesFirstWithItsRelations)
{
    WIndLinks ind(QString(), 3);
    ind.AddParentRaredo(1, false, false, 7, 1, 10);
    ind.AddParentRaredo(1, false, false, 7, 1, 10); // duplicate of the first
    EXPECT_EQ(ind.ParentRaredoCount(1), 1);
    EXPECT_FALSE(ind.IsPreferredParentSet(1));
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
    for (qint32 f : {4, 5, 4, 6, 5, 7})
        ind.AddSpouseRaredo(2, f, false);
    EXPECT_EQ(ind.SpouseRaredoCount(2), 4);
    EXPECT_EQ(ind.SpouseRaredo(2, 4), 7);
    EXPECT_EQ(ind.SpouseRaredo(2, 5), 0);
    EXPECT_FALSE(ind.IsSpouseOrderFixed(2));
    ind.MakePreferredSpouseRaredo(2, 6);
    EXPECT_TRUE(ind.IsSpouseOrderFixed(2));
    EXPECT_EQ(ind.SpouseRaredo(2, 1), 6);
    EXPECT_EQ(ind.SpouseRaredo(2, 3), 4);
    EXPECT_TRUE(ind.IsSpouseOrderFixed(9)); // outside the table
    ind.AddSpouseRaredo(9, 1, false); // ignored
    EXPECT_EQ(ind.SpouseRaredoCount(9), 0);
}
