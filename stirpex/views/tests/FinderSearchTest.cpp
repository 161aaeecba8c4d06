/*
 * Checks the search part of the finder: stepping the number box, mapping options to search modes,
 * looking up rows and filling the search box and the grid. The Searches fixture loads six people
 * and keeps four iterators over them, sorted by different columns. A search returns a row in its
 * iterator's order, which Found turns into a record number with RecordAt. An iterator therefore
 * has to be sorted by the column that belongs to the mode before it is searched.
 */
#include "FinderSearch.h"
#include "FindGridModel.h"
#include "GedcomFixture.h"
#include "WColSortIterator.h"

#include <gtest/gtest.h>

TEST(QuickFindSteps, PageAndLineStepsStayInsideTheFile)
{
    // A page is a hundredth of the count in whole numbers, 250 / 100 = 2, and at least 1, even for
    // an empty file.
    EXPECT_EQ(sx::QuickFindPageStep(250), 2);
    EXPECT_EQ(sx::QuickFindPageStep(50), 1);
    EXPECT_EQ(sx::QuickFindPageStep(0), 1);
    const struct {
        const char* text;
        qint32 step;
        bool add;
        qint32 result;
    } cases[] = {
        {"10", 2, true, 12}, // Page Up from 10
        {"10", 2, false, 8},
        {"1", 1, false, 0}, // Down from 1 does nothing
        {"", 1, true, 1},
        {"", 1, false, 0},
        {"249", 2, true, 250},
        {"251", 1, true, 250},
        {"251", 1, false, 250},
        {"999999999", 2, true, 250},
    };
    // The limit is 250 people. Adding 2 to 249 would give 251 and is held at 250, as is 251 less
    // 1. An empty text counts as 0, so adding 1 gives 1 and subtracting 1 stays at 0.
    for (const auto& c : cases)
        EXPECT_EQ(sx::QuickFindStep(QLatin1String(c.text), c.step, 250, c.add), c.result) << c.text << ' ' << c.add;
}

TEST(FindModes, OptionValuesMapBothWays)
{
    using sx::FindMode;
    const std::pair<int, FindMode> table[] = {
        {1, FindMode::Index}, {2, FindMode::Rin}, {3, FindMode::Surname}, {4, FindMode::Given}, {5, FindMode::Custom}};
    for (const auto& [option, mode] : table) {
        EXPECT_EQ(sx::FindModeFromOption(option), mode);
        EXPECT_EQ(sx::OptionFromFindMode(mode), option);
    }
    // Values outside 1 to 5 fall back to Surname, so an odd stored option still gives a usable
    // mode.
    EXPECT_EQ(sx::FindModeFromOption(0), FindMode::Surname);
    EXPECT_EQ(sx::FindModeFromOption(9), FindMode::Surname);
}

namespace {

class Searches : public ::testing::Test {
protected:
    void SetUp() override
    {
        QByteArray text;
        const char* names[]
            = {"Zed /Young/", "John /Smithers/", "Jo /SMITH/", "anna /smith/", "Joan /Smith/", "Mary /Brown/"};
        int n = 0;
        for (const char* name : names) {
            ++n;
            // The sixth person gets the id I12 while its record number stays 6, so a test can tell
            // an id from a record number. The custom ids run down from C99 to C94.
            text += "0 @I" + QByteArray::number(n == 6 ? 12 : n) + "@ INDI\n1 NAME " + name + "\n1 REFN C"
                + QByteArray::number(100 - n) + "\n";
        }
        c = OpenGedcom(text);
        ASSERT_NE(c, nullptr);
        surname = std::make_unique<WColSortIterator>(QString(), c.get(), c->PositionCount());
        surname->SortByColumn(7);
        ids = std::make_unique<WColSortIterator>(QString(), c.get(), c->PositionCount());
        ids->SortByColumn(2);
        custom = std::make_unique<WColSortIterator>(QString(), c.get(), c->PositionCount());
        custom->SortByColumn(48);
        given = std::make_unique<WColSortIterator>(QString(), c.get(), c->PositionCount());
        given->SortByColumn(6);
    }
    qint32 Found(WColSortIterator& it, sx::FindMode mode, const char* text)
    {
        // The row is a place in the sort order, not a record number. Row 0 means nothing was found
        // and is returned as it is, without asking the iterator.
        const qint32 row = sx::SearchRow(c.get(), &it, mode, QLatin1String(text));
        return row > 0 ? it.RecordAt(row) : 0;
    }
    // Declared before the iterators, which were built with its raw pointer, so that they are
    // destroyed first.
    std::unique_ptr<WABSCollection> c;
    std::unique_ptr<WColSortIterator> surname, ids, custom, given;
};

} // namespace

TEST_F(Searches, SurnameAndGivenPrefixesWhateverTheCase)
{
    // Smith: anna (4), Jo (3), Joan (5); then Smithers.
    EXPECT_EQ(Found(*surname, sx::FindMode::Surname, "smi, jo"), 3);
    // The given name narrows the match within the surname: "jo" stops at Jo (3), while "JOA"
    // passes her and reaches Joan (5).
    EXPECT_EQ(Found(*surname, sx::FindMode::Surname, "SMITH,JOA"), 5);
    EXPECT_EQ(Found(*surname, sx::FindMode::Surname, "smith"), 4);
    EXPECT_EQ(Found(*surname, sx::FindMode::Surname, "smithe"), 2);
    EXPECT_EQ(Found(*given, sx::FindMode::Given, "mary"), 6);
}

TEST_F(Searches, IdsNumbersAndCustomIds)
{
    EXPECT_EQ(Found(*ids, sx::FindMode::Rin, "12"), 6); // looks up I12
    // No one has the id I77, so the row is 0.
    EXPECT_EQ(sx::SearchRow(c.get(), ids.get(), sx::FindMode::Rin, QStringLiteral("77")), 0);
    // Record 3 has C97, from 100 - 3, and is found with a small c.
    EXPECT_EQ(Found(*custom, sx::FindMode::Custom, "c97"), 3);
    EXPECT_EQ(sx::SearchRow(c.get(), ids.get(), sx::FindMode::Index, QStringLiteral("4")), 4);
    // Index mode takes the number as the row itself, and 400 is held at the last of the six rows.
    // Text that is no number gives 0.
    EXPECT_EQ(sx::SearchRow(c.get(), ids.get(), sx::FindMode::Index, QStringLiteral("400")), 6);
    EXPECT_EQ(sx::SearchRow(c.get(), ids.get(), sx::FindMode::Index, QStringLiteral("x")), 0);
    EXPECT_EQ(sx::SearchRow(c.get(), ids.get(), sx::FindMode::Index, QString()), 0);
}

TEST_F(Searches, SearchBoxTextsAndGridCells)
{
    // The 9 is returned in Index mode alone; the other modes describe the record given last.
    EXPECT_EQ(sx::SearchBoxText(c.get(), sx::FindMode::Surname, 9, 3), QStringLiteral("SMITH, Jo"));
    EXPECT_EQ(sx::SearchBoxText(c.get(), sx::FindMode::Given, 9, 3), QStringLiteral("Jo SMITH"));
    EXPECT_EQ(sx::SearchBoxText(c.get(), sx::FindMode::Rin, 9, 6), QStringLiteral("12"));
    EXPECT_EQ(sx::SearchBoxText(c.get(), sx::FindMode::Custom, 9, 6), QStringLiteral("C94"));
    EXPECT_EQ(sx::SearchBoxText(c.get(), sx::FindMode::Index, 9, 6), QStringLiteral("9"));

    sx::FindGridModel model(c.get(), nullptr);
    model.SetIterator(surname.get(), sx::FindMode::Surname);
    EXPECT_EQ(model.rowCount(), 6);
    // CellText counts rows from 1, and Brown comes first by surname. Row 7, past the six people,
    // gives an empty text further down.
    EXPECT_EQ(model.CellText(1, 2), QStringLiteral("Brown, Mary"));
    EXPECT_EQ(model.CellText(1, 1), QStringLiteral("12"));
    EXPECT_EQ(model.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("REF"));
    // Changing the iterator and mode also changes column 1, from the id under "REF" to the custom
    // id under "User ID".
    model.SetIterator(custom.get(), sx::FindMode::Custom);
    EXPECT_EQ(model.CellText(1, 1), QStringLiteral("C94"));
    EXPECT_EQ(model.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("User ID"));
    model.SetIterator(given.get(), sx::FindMode::Given);
    EXPECT_EQ(model.CellText(1, 2), QStringLiteral("anna smith"));
    EXPECT_EQ(model.CellText(7, 2), QString());
}
