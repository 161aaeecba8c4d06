/*
 * Checks which families a TMG project yields from its events, parent relationships and father and
 * mother columns. A test fills a Writer, loads the result into a WTMGCollection and compares
 * couples, children and spouse links through the helpers below. Records name people by project ID,
 * while the collection numbers individuals and families from 1, and expected values use those
 * numbers. With IDs such as 1, 2 and 3 the two happen to agree.
 */
#include "TmgTestProject.h"

#include "WABSIndividual.h"
#include "WABSMarriage.h"

namespace {

// One family in the form the tests compare. A husband or wife of 0 means that partner is absent,
// and fromEvent tells a family with a marriage event from one made out of parent data.
struct Couple {
    qint32 husband;
    qint32 wife;
    bool fromEvent;
    bool operator==(const Couple&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Couple;
// otherwise a failed comparison prints raw bytes.
void PrintTo(const Couple& c, std::ostream* os)
{
    *os << '(' << c.husband << ", " << c.wife << (c.fromEvent ? ", event)" : ")");
}

QList<Couple> Families(WTMGCollection& c)
{
    QList<Couple> list;
    for (qint32 f = 1; f <= c.RaredoCount(); ++f) {
        std::unique_ptr<WABSMarriage> m = c.Raredo(f);
        list.append({m->HusbandNumber(), m->WifeNumber(), !m->NoRaredoRecord()});
    }
    return list;
}

QList<qint32> ChildrenOf(WTMGCollection& c, qint32 family)
{
    QList<qint32> list;
    std::unique_ptr<WABSMarriage> m = c.Raredo(family);
    for (qint32 i = 1; i <= m->ChildCount(); ++i)
        list.append(m->Child(i));
    return list;
}

QList<qint32> SpouseFamiliesOf(WTMGCollection& c, qint32 individual)
{
    QList<qint32> list;
    std::unique_ptr<WABSIndividual> ind = c.Individual(individual);
    for (qint32 i = 1; i <= ind->SpouseRaredoCount(); ++i)
        list.append(ind->SpouseRaredo(i));
    return list;
}

} // namespace

// The first principal is the husband unless she is a woman, or the sex is unknown and the second
// is a man: U with M gives {2, 1}, U with F gives {1, 2}. With two women the first still becomes
// the wife, hence {2, 1}.
TEST_F(TmgTest, HusbandAndWifeOfAMarriageEventBySex)
{
    struct Case {
        char sex1;
        char sex2;
        Couple couple;
    };
    // Individuals: 1 is PER1, 2 is PER2.
    const Case cases[] = {
        {'F', 'M', {2, 1, true}}, // a woman first: the man is the husband
        {'M', 'F', {1, 2, true}},
        {'U', 'M', {2, 1, true}},
        {'U', 'F', {1, 2, true}},
        {'M', 'M', {1, 2, true}},
        {'F', 'F', {2, 1, true}},
    };
    for (const Case& k : cases) {
        Writer w = NewProject();
        AddPerson(w, 11, k.sex1, "One", "A");
        AddPerson(w, 22, k.sex2, "Two", "B");
        w.Add(Event {.type = 4, .per1 = 11, .per2 = 22, .date = sx::testing::TmgDateCode(1900)});
        auto c = Load(w);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(Families(*c), QList<Couple> {k.couple}) << k.sex1 << k.sex2;
        EXPECT_EQ(SpouseFamiliesOf(*c, 1), QList<qint32> {1});
        EXPECT_EQ(SpouseFamiliesOf(*c, 2), QList<qint32> {1});
    }
}

// The expected list follows event order, and events that make no family leave no gap. A PER1 of 0
// and an ID without a person both leave a side empty, so the event with 2 and 99 gives {2, 0,
// true}.
TEST_F(TmgTest, MarriageEventWithOnePrincipal)
{
    Writer w = NewProject();
    AddPerson(w, 1, 'F', "Ann", "A");
    AddPerson(w, 2, 'M', "Bob", "B");
    AddPerson(w, 3, 'U', "Cy", "C");
    w.Add(Event {.type = 26, .per1 = 0, .per2 = 1}); // only PER2, a woman: wife
    w.Add(Event {.type = 27, .per1 = 0, .per2 = 3}); // not a woman: husband
    w.Add(Event {.type = 28, .per1 = 2, .per2 = 99}); // PER2 not in the project
    w.Add(Event {.type = 4, .per1 = 0, .per2 = 0}); // nobody: no family
    w.Add(Event {.type = 3, .per1 = 2, .per2 = 1}); // not a marriage type
    auto c = Load(w);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(Families(*c), (QList<Couple> {{0, 1, true}, {3, 0, true}, {2, 0, true}}));
}

TEST_F(TmgTest, EngagementMakesAFamilyOnlyWithTheOption)
{
    Writer w = NewProject();
    AddPerson(w, 1, 'M', "Bob", "B");
    AddPerson(w, 2, 'F', "Ann", "A");
    w.Add(Event {.type = 23, .per1 = 1, .per2 = 2});
    const QString project = w.Write();
    {
        WTMGCollection c(project);
        ASSERT_TRUE(c.Load());
        EXPECT_EQ(c.RaredoCount(), 0);
    }
    // Set before the second collection is built and loaded, so that this load sees it; the first
    // collection has already left its scope.
    WOptions::SetBool(WOpt::TMGEngage, true);
    WTMGCollection c(project);
    ASSERT_TRUE(c.Load());
    EXPECT_EQ(Families(c), (QList<Couple> {{1, 2, true}}));
}

// A Relation holds child, parent and tag type. Both parents already form the couple of the event,
// so two relations give one parent family, which keeps a separate tag for each side: 70 for the
// father, 73 for the mother.
TEST_F(TmgTest, ChildOfAMarriedCoupleIsLinkedOnceToTheirFamily)
{
    Writer w = NewProject();
    AddPerson(w, 1, 'M', "Father", "F");
    AddPerson(w, 2, 'F', "Mother", "M");
    AddPerson(w, 3, 'M', "Child", "F");
    w.Add(Event {.type = 4, .per1 = 2, .per2 = 1});
    w.Add(Relation {3, 1, 70});
    w.Add(Relation {3, 2, 73});
    auto c = Load(w);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(Families(*c), (QList<Couple> {{1, 2, true}}));
    EXPECT_EQ(ChildrenOf(*c, 1), QList<qint32> {3});
    std::unique_ptr<WABSIndividual> child = c->Individual(3);
    ASSERT_EQ(child->ParentRaredoCount(), 1);
    qint32 family = 0;
    int mother = 0;
    int father = 0;
    ASSERT_TRUE(child->ParentRaredoWithRelations(1, family, mother, father));
    EXPECT_EQ(family, 1);
    EXPECT_EQ(father, 70);
    EXPECT_EQ(mother, 73);
    EXPECT_EQ(c->RelationName(mother), QStringLiteral("Mother-Adopted"));
    EXPECT_EQ(c->FatherOf(3), 1);
    EXPECT_EQ(c->MotherOf(3), 2);
}

// Nothing pairs these parents, so the father's relation makes family 1 and the mother's makes
// family 2. The sister's tag 72 joins family 1 instead of adding a third. Her other two relations
// are dropped, which leaves child 3 alone in family 2.
TEST_F(TmgTest, ParentsWithoutACoupleGetAFamilyEach)
{
    Writer w = NewProject();
    AddPerson(w, 1, 'M', "Father", "F");
    AddPerson(w, 2, 'F', "Mother", "M");
    AddPerson(w, 3, 'M', "Child", "F");
    AddPerson(w, 4, 'F', "Sister", "F");
    w.Add(Relation {3, 1, 70});
    w.Add(Relation {3, 2, 71});
    w.Add(Relation {4, 1, 72});
    w.Add(Relation {4, 99, 70}); // a parent not in the project
    w.Add(Relation {4, 2, 2}); // a tag type of no parent group
    auto c = Load(w);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(Families(*c), (QList<Couple> {{1, 0, false}, {0, 2, false}}));
    EXPECT_EQ(ChildrenOf(*c, 1), (QList<qint32> {3, 4}));
    EXPECT_EQ(ChildrenOf(*c, 2), QList<qint32> {3});
    EXPECT_EQ(SpouseFamiliesOf(*c, 1), QList<qint32> {1});
    EXPECT_EQ(SpouseFamiliesOf(*c, 2), QList<qint32> {2});

    std::unique_ptr<WABSIndividual> child = c->Individual(3);
    ASSERT_EQ(child->ParentRaredoCount(), 2);
    qint32 family = 0;
    int mother = 0;
    int father = 0;
    ASSERT_TRUE(child->ParentRaredoWithRelations(2, family, mother, father));
    EXPECT_EQ(family, 2);
    EXPECT_EQ(mother, 71);
    EXPECT_EQ(father, 0);
    ASSERT_TRUE(c->Individual(4)->ParentRaredoWithRelations(1, family, mother, father));
    EXPECT_EQ(father, 72);
}

// The columns decide which families exist, the relations who is listed as a child. Kids 3 and 4
// name the same pair and share family 1; kid 5 names just a mother, giving {0, 2}. Kids 4 and 5
// have no Relation, so no family lists them.
TEST_F(TmgTest, FatherAndMotherColumnsMakeAFamilyForTheCouple)
{
    Writer w = NewProject();
    AddPerson(w, 1, 'M', "Father", "F");
    AddPerson(w, 2, 'F', "Mother", "M");
    for (qint32 id : {3, 4}) {
        Person kid;
        kid.id = id;
        kid.father = 1;
        kid.mother = 2;
        w.Add(kid);
    }
    Person half;
    half.id = 5;
    half.mother = 2;
    w.Add(half);
    // The children's relationships join the column-made family.
    w.Add(Relation {3, 1, 70});
    w.Add(Relation {3, 2, 71});
    auto c = Load(w);
    ASSERT_NE(c, nullptr);
    // One family for the couple (not one per child), one for the mother alone.
    EXPECT_EQ(Families(*c), (QList<Couple> {{1, 2, false}, {0, 2, false}}));
    EXPECT_EQ(ChildrenOf(*c, 1), QList<qint32> {3});
    EXPECT_EQ(ChildrenOf(*c, 2), QList<qint32> {});
    // The columns alone link no spouse.
    EXPECT_EQ(SpouseFamiliesOf(*c, 1), QList<qint32> {1});
    // She is the wife in family 2 as well, but no relation stands behind that family, so her list
    // holds family 1 alone.
    EXPECT_EQ(SpouseFamiliesOf(*c, 2), QList<qint32> {1});
}

// The child's relations name persons 1 and 3, so it belongs to that couple's family and not to the
// father's other marriage. Family numbers follow event order, with 1920 as family 1 and 1910 as
// family 2.
TEST_F(TmgTest, SecondMarriageAndRemarriedParents)
{
    Writer w = NewProject();
    AddPerson(w, 1, 'M', "Bob", "B");
    AddPerson(w, 2, 'F', "Ann", "A");
    AddPerson(w, 3, 'F', "Cat", "C");
    AddPerson(w, 4, 'M', "Kid", "B");
    w.Add(Event {.type = 4, .per1 = 1, .per2 = 3, .date = sx::testing::TmgDateCode(1920)});
    w.Add(Event {.type = 4, .per1 = 1, .per2 = 2, .date = sx::testing::TmgDateCode(1910)});
    w.Add(Relation {4, 1, 70});
    w.Add(Relation {4, 3, 71});
    auto c = Load(w);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(Families(*c), (QList<Couple> {{1, 3, true}, {1, 2, true}}));
    EXPECT_EQ(ChildrenOf(*c, 1), QList<qint32> {4});
    // Spouse families in marriage order after AfterLoad.
    EXPECT_EQ(SpouseFamiliesOf(*c, 1), (QList<qint32> {2, 1}));
    EXPECT_EQ(c->Raredo(2)->MarriageDateText(), QStringLiteral("1910"));
}
