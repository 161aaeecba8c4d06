/*
 * Tests how people in a loaded GEDCOM collection are ordered by column, searched by prefix and
 * labelled with column titles. The fixture writes a small family file, loads it into a collection
 * and clears the options around each test. A test then lays a sorting iterator over the
 * collection, sorts it, and compares the resulting record numbers with a hand-worked order.
 * Positions and record numbers both count from 1, so the two are easily confused: sorting changes
 * which record sits at a position, not the record's own number.
 */
#include "IniFile.h"
#include "NameSearch.h"
#include "PendingMessages.h"
#include "WAttrib.h"
#include "WAttribAgeArray.h"
#include "WColSortIterator.h"
#include "WFamLinks.h"
#include "WGEDCollection.h"
#include "WOptions.h"

#include "TestEnvironment.h"

#include <QFile>

#include <set>

#include <gtest/gtest.h>

namespace {

QString WriteFile(const QByteArray& bytes)
{
    // The file name is fixed, so two files stay apart only if MakeTempDir returns a different
    // directory on each call.
    const QString path = cv::testing::MakeTempDir() + QStringLiteral("/family.ged");
    cv::testing::WriteBytes(path, bytes);
    return path;
}

// People in file order; their names decide the sorted orders below.
const char* const kNames[] = {
    "Zoe /Zola/", // 1
    "emile /Ångström/", // 2
    "Bob /angstrom/", // 3
    "Anna /Angstrom/", // 4
    "Carl /Berg/", // 5
    "Bea /Berg/", // 6
};

// Every test gets a new fixture object and therefore its own freshly loaded collection.
class Iterators : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Settings in memory and in the ini file are both dropped, so an option set by one test
        // cannot change the sort order in another.
        WOptions::Forget();
        QFile::remove(sx::IniFilePath());
        QByteArray file = "0 HEAD\n1 CHAR UTF-8\n";
        int n = 0;
        for (const char* name : kNames) {
            ++n;
            // 7 - n makes the user ids run against file order: person 1 gets ref6 and person 6
            // gets ref1. Sorting by them must therefore reverse the list.
            file += "0 @P" + QByteArray::number(n) + "@ INDI\n1 NAME " + name + "\n1 REFN ref"
                + QByteArray::number(7 - n) + "\n";
            if (n == 5)
                file += "2 NPFX Dr\n";
        }
        file += "0 TRLR\n";
        collection = std::make_unique<WGEDCollection>(WriteFile(file));
        // A fatal failure here makes GoogleTest skip the test body, so no test runs on a
        // collection that failed to load.
        ASSERT_TRUE(collection->Load());
        collection->AfterLoad();
    }
    void TearDown() override { WOptions::Forget(); }

    // Lists the record numbers in the iterator's current order. Element 0 of the result holds
    // position 1.
    std::vector<qint32> Order(WColSortIterator& it)
    {
        std::vector<qint32> order;
        for (qint32 i = 1; i <= it.Count(); ++i)
            order.push_back(it.RecordAt(i));
        return order;
    }

    // Iterators receive this as a raw pointer. Those local to a test body are gone before the
    // fixture releases the collection.
    std::unique_ptr<WGEDCollection> collection;
};

} // namespace

TEST_F(Iterators, SurnameGivenIgnoresAccentsAndCase)
{
    WColSortIterator it(QString(), collection.get(), 0);
    EXPECT_EQ(it.Count(), 6);
    EXPECT_EQ(Order(it), (std::vector<qint32> {1, 2, 3, 4, 5, 6})); // unsorted: file order
    it.SortByColumn(7);
    // Three spellings of one surname compare equal, so the given names decide: Anna (4), Bob (3),
    // emile (2).
    EXPECT_EQ(Order(it), (std::vector<qint32> {4, 3, 2, 6, 5, 1}));
    EXPECT_EQ(it.SortedId(), 7);
    it.SortByColumn(1); // already sorted: nothing
    EXPECT_EQ(it.SortedId(), 7);
}

TEST_F(Iterators, FullNameSortsWithoutPrefixAndRestoresTheOption)
{
    WOptions::SetString(WOpt::PreSuf, QStringLiteral("T"));
    WColSortIterator it(QString(), collection.get(), 0);
    it.SortByColumn(6);
    // "Dr Carl" would sort first among the C's; without the prefix it is Carl.
    EXPECT_EQ(Order(it), (std::vector<qint32> {4, 6, 3, 5, 2, 1}));
    // Sorting by full name must leave the caller's option as it was.
    EXPECT_EQ(WOptions::GetString(WOpt::PreSuf), QStringLiteral("T"));
}

TEST_F(Iterators, SortingAColumnTwiceReversesIt)
{
    WColSortIterator it(QString(), collection.get(), 0);
    std::unique_ptr<WAttrib> attribute = nullptr;
    it.SortByColumn(48); // user ids ref6 .. ref1: text order
    EXPECT_EQ(Order(it), (std::vector<qint32> {6, 5, 4, 3, 2, 1}));

    WColSortIterator byIndex(QString(), collection.get(), 0);
    // The text rises with n while the integer falls from 99 to 94. Record 6 coming first shows
    // that IntegerSort compares IntValue, not ValueText.
    struct IndexAttrib final : WAttrib {
        explicit IndexAttrib(WABSCollection* c) : WAttrib(c, 1, IntegerSort) { }
        QString ValueText(qint32 n) override { return QString::number(n); }
        qint32 IntValue(qint32 n) override { return 100 - n; }
    } index(collection.get());
    byIndex.SortBy(&index, true);
    EXPECT_EQ(Order(byIndex), (std::vector<qint32> {6, 5, 4, 3, 2, 1}));
    EXPECT_TRUE(byIndex.Ascending());
    // The same attribute again flips the direction; a third call flips it back.
    byIndex.SortBy(&index, true);
    EXPECT_FALSE(byIndex.Ascending());
    EXPECT_EQ(Order(byIndex), (std::vector<qint32> {1, 2, 3, 4, 5, 6}));
    byIndex.SortBy(&index, true);
    EXPECT_EQ(Order(byIndex), (std::vector<qint32> {6, 5, 4, 3, 2, 1}));
    EXPECT_EQ(sx::PositionOfIndividual(byIndex, 4), 3);
    // Positions start at 1, which leaves 0 free to mean not found.
    EXPECT_EQ(sx::PositionOfIndividual(byIndex, 9), 0);
}

TEST_F(Iterators, GedcomIdsSortAsTexts)
{
    WColSortIterator it(QString(), collection.get(), 0);
    it.SortByColumn(2);
    // One-digit ids keep text order equal to file order; as text, "10" would come before "2".
    EXPECT_EQ(Order(it), (std::vector<qint32> {1, 2, 3, 4, 5, 6})); // "1" .. "6"
}

TEST_F(Iterators, PrefixSearchesFindTheFirstMatchOrTheNearestBefore)
{
    WColSortIterator it(QString(), collection.get(), 0);
    it.SortByColumn(7); // Angstrom Anna, angstrom Bob, Ångström emile, Berg Bea, Berg Carl, Zola Zoe
    // The searches return positions, not record numbers: 1 here is Anna, who is record 4.
    EXPECT_EQ(sx::FindBySurnameGiven(it, QStringLiteral("angstrom"), QString()), 1);
    EXPECT_EQ(sx::FindBySurnameGiven(it, QStringLiteral("Berg"), QStringLiteral("c")), 5);
    EXPECT_EQ(sx::FindBySurnameGiven(it, QStringLiteral("Berg"), QString()), 4);
    EXPECT_EQ(sx::FindBySurnameGiven(it, QStringLiteral("Bf"), QString()), 5); // before Zola
    // Nothing sorts before "Aa", so the result is the first position rather than 0.
    EXPECT_EQ(sx::FindBySurnameGiven(it, QStringLiteral("Aa"), QString()), 1);
    EXPECT_EQ(sx::FindBySurnameGiven(it, QStringLiteral("ÅNGSTRÖM"), QStringLiteral("E")), 3);
    // After every entry: the last one.
    EXPECT_EQ(sx::FindBySurnameGiven(it, QStringLiteral("Zz"), QString()), 6);

    WColSortIterator byName(QString(), collection.get(), 0);
    byName.SortByColumn(6); // Anna, Bea, Bob, Carl, emile, Zoe
    EXPECT_EQ(sx::FindByName(byName, QStringLiteral("b")), 2);
    EXPECT_EQ(sx::FindByName(byName, QStringLiteral("bo")), 3);
    EXPECT_EQ(sx::FindByName(byName, QStringLiteral("zzz")), 6);
    EXPECT_EQ(sx::FindByName(byName, QStringLiteral("Zoe /Zola/")), 6);

    WColSortIterator byRef(QString(), collection.get(), 0);
    byRef.SortByColumn(48);
    // Case is ignored; ref3 is third in text order and belongs to person 4.
    EXPECT_EQ(sx::FindByRef(byRef, QStringLiteral("REF3")), 3);
}

TEST_F(Iterators, LongNamesCompareOnTheirFirst47Characters)
{
    // The surnames differ only in character 48, where record 1 has b and record 2 has a. Comparing
    // whole names would put record 2 first.
    const QByteArray stem(47, 'x');
    auto c = std::make_unique<WGEDCollection>(WriteFile("0 HEAD\n0 @I1@ INDI\n1 NAME A /" + stem
        + "b/\n"
          "0 @I2@ INDI\n1 NAME A /"
        + stem + "a/\n0 TRLR\n"));
    ASSERT_TRUE(c->Load());
    WColSortIterator it(QString(), c.get(), 0);
    it.SortByColumn(7);
    EXPECT_EQ(it.RecordAt(1), 1); // equal on 47 characters: the order stays
    EXPECT_EQ(it.RecordAt(2), 2);
}

TEST_F(Iterators, AgesOrderInvalidFirstThenByYears)
{
    struct AgeAttrib final : WAttrib {
        explicit AgeAttrib(WABSCollection* c) : WAttrib(c, 19, AgeSort) { }
        QString ValueText(qint32 n) override
        {
            // Indexed by record number, so slot 0 is only a filler.
            static const char* const ages[] = {"unused", "", "~34", "", "34", "12", "~71?"};
            return QString::fromLatin1(ages[n]);
        }
    } age(collection.get());
    WColSortIterator it(QString(), collection.get(), 0);
    it.SortBy(&age, false);
    const std::vector<qint32> order = Order(it);
    EXPECT_EQ(order[2], 5); // 12
    // Record 4 precedes record 2 despite its higher number, so the "~" breaks the tie between
    // equal years.
    EXPECT_EQ(order[3], 4); // 34 before ~34
    EXPECT_EQ(order[4], 2);
    EXPECT_EQ(order[5], 6); // ~71?
    // Both empty ages are invalid and their mutual order is left open, hence a set.
    const std::set<qint32> invalid {order[0], order[1]};
    EXPECT_EQ(invalid, (std::set<qint32> {1, 3}));

    // Brackets, "~" and "?" do not stop the number from being read, and the "?" does not set
    // unknown.
    const WAttribAgeArray::Age parsed = WAttribAgeArray::FromText(QStringLiteral("[~80?]"));
    EXPECT_TRUE(parsed.valid);
    EXPECT_EQ(parsed.years, 80);
    EXPECT_TRUE(parsed.unknown == false);
}

TEST_F(Iterators, AttributeTitles)
{
    EXPECT_EQ(WAttrib::ShortTitle(12), QStringLiteral("Chr Date"));
    EXPECT_EQ(WAttrib::LongTitle(12), QStringLiteral("Christening Date"));
    EXPECT_EQ(WAttrib::LongTitle(1), QStringLiteral("Index"));
    EXPECT_EQ(WAttrib::ShortTitle(68), QStringLiteral("Death/[B] Place"));
    // A number without a title gives an empty text; Qt treats null and empty strings as equal
    // here.
    EXPECT_EQ(WAttrib::ShortTitle(69), QString());
}

TEST_F(Iterators, AFamilyWithOneChildIsNeverSorted)
{
    auto c = std::make_unique<WGEDCollection>(
        WriteFile("0 HEAD\n0 @I1@ INDI\n1 BIRT\n2 DATE 1900\n0 @F1@ FAM\n1 CHIL @I1@\n0 TRLR\n"));
    ASSERT_TRUE(c->Load());
    c->AfterLoad();
    c->FamLinks()->SortChildren(1, c.get());
    // The only child has a birth date, yet the family is not marked as sorted, and the child keeps
    // its place.
    EXPECT_FALSE(c->FamLinks()->ChildrenSorted(1));
    EXPECT_EQ(c->FamLinks()->Child(1, 1), 1);
}
