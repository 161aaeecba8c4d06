/*
 * Pins down how date texts are read, shown, compared and subtracted. The tests build each WDate
 * from its text and look at its parts, its display text and its order against others; WDateDiff
 * takes two of them for an age, and SortByDate orders 700 entries in the last test. A text that
 * cannot be read is no error: the date stays unstructured and shows its text in upper case.
 */
#include "WDate.h"
#include "WDateDiff.h"
#include "DateOrder.h"

#include "TestEnvironment.h"

#include <QDate>
#include <QLocale>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {
// One text and what must come out of it. In the rows, qualifier 0 is a plain date, 1 Bef, 2 Aft, 3
// Bet, 4 From, 5 To, 6 Abt and 9 Cal. year2 serves two purposes: the end year of a range, or the
// second year of a dual year just as written, so 1750/51 gives 51.
struct Parsed {
    const char* text;
    const char* display;
    int qualifier, day, month, year, year2;
    bool structured;
};
} // namespace

TEST(Date, ExamplesParseAndDisplay)
{
    // Three bare numbers are month, day and year, so 3 4 5 is 4 March of the year 5. In 5-1900 the
    // first number is the month.
    const Parsed cases[] = {
        {"Abt 1790", "Abt 1790", 6, 0, 0, 1790, 0, true},
        {"Jan. 1850", "JAN. 1850", 0, 0, 0, 0, 0, false}, // JAN. is no month name
        {"12/25/1850", "25 Dec 1850", 0, 25, 12, 1850, 0, true},
        {"25 Dec 1850", "25 Dec 1850", 0, 25, 12, 1850, 0, true},
        {"From 1850 to 1860", "From 1850 to 1860", 4, 0, 0, 1850, 1860, true},
        {"BET 1850 AND 1860", "Bet 1850 and 1860", 3, 0, 0, 1850, 1860, true},
        {"TO 1860", "1860", 5, 0, 0, 1860, 0, true},
        {"12 JAN 1850", "12 Jan 1850", 0, 12, 1, 1850, 0, true},
        {"JAN 1850", "Jan 1850", 0, 0, 1, 1850, 0, true},
        {"12 JAN", "12 Jan ", 0, 12, 1, 0, 0, true}, // no year: a trailing blank
        {"1750/1751", "1750/1751", 0, 0, 0, 1750, 1751, true},
        {"11 FEB 1750/51", "11 Feb 1750/51", 0, 11, 2, 1750, 51, true},
        {"1750/51", "1750/51", 0, 0, 0, 1750, 51, true},
        {"JANUARY 5 1900", "5 Jan 1900", 0, 5, 1, 1900, 0, true},
        {"SEPT. 1900", "Sep 1900", 0, 0, 9, 1900, 0, true},
        {"5-1900", "May 1900", 0, 0, 5, 1900, 0, true},
        {"bef 3 mar 1901", "Bef 3 Mar 1901", 1, 3, 3, 1901, 0, true},
        {"aft. 1700", "Aft 1700", 2, 0, 0, 1700, 0, true},
        {"Estimated 1800", "ESTIMATED 1800", 0, 0, 0, 0, 0, false}, // ESTI is no qualifier
        {"cal 1800", "Cal 1800", 9, 0, 0, 1800, 0, true},
        {"<1888>", "1888", 0, 0, 0, 1888, 0, true},
        {"@#DJULIAN@ 1 JAN 1700", "1 Jan 1700", 0, 1, 1, 1700, 0, true},
        {"@#DHEBREW@ 5 NSN 5600", "", 0, 0, 0, 0, 0, false}, // years from 3000 on are no numbers
        {"@#DFRENCH R@ 1 VEND 12", "", 0, 0, 0, 0, 0, false}, // the escape's second word is no month
        {"@#DFR@ 1 VEND 12", "1 Jan 12", 0, 1, 1, 12, 0, true},
        {"UNKNOWN", "UNKNOWN", 0, 0, 0, 0, 0, false},
        {"3 4 5", "4 Mar 5", 0, 4, 3, 5, 0, true},
        // Dual years keep their second year; a year never becomes a day.
        {"13 JAN 1712/13", "13 Jan 1712/13", 0, 13, 1, 1712, 13, true},
        {"1708/9", "1708/9", 0, 0, 0, 1708, 9, true},
        {"1699/00", "1699/00", 0, 0, 0, 1699, 0, true},
        {"Abt 1712/13", "Abt 1712/13", 6, 0, 0, 1712, 13, true},
        // In a range each end keeps its dual year; it is never the range's end.
        {"BET 5 APR 1712/13 AND 28 SEP 1714/15", "Bet 5 Apr 1712/13 and 28 Sep 1714/15", 3, 5, 4, 1712, 1714, true},
        {"BET 1712/13 AND 1714", "Bet 1712/13 and 1714", 3, 0, 0, 1712, 1714, true},
        {"FROM 1712 TO 1714/15", "From 1712 to 1714/15", 4, 0, 0, 1712, 1714, true},
        {"FROM 1712/13", "From 1712/13 to ", 4, 0, 0, 1712, 0, true},
        {"FROM 1699/00 TO 1701", "From 1699/00 to 1701", 4, 0, 0, 1699, 1701, true},
        // Two days with a slash: the night of the 8th to the 9th.
        {"8/9 JUL 1457", "8/9 Jul 1457", 0, 8, 7, 1457, 0, true},
        // A month only by its name or its accepted abbreviation.
        {"DECEMBER 1900", "Dec 1900", 0, 0, 12, 1900, 0, true},
        {"Dec 1900", "Dec 1900", 0, 0, 12, 1900, 0, true},
        {"Deceased", "DECEASED", 0, 0, 0, 0, 0, false},
        {"Decorated 1918", "DECORATED 1918", 0, 0, 0, 0, 0, false},
        {"Marched 1914", "MARCHED 1914", 0, 0, 0, 0, 0, false},
        {"Augusta", "AUGUSTA", 0, 0, 0, 0, 0, false},
    };
    for (const Parsed& c : cases) {
        const WDate d(QString::fromLatin1(c.text));
        SCOPED_TRACE(c.text);
        EXPECT_FALSE(d.Empty);
        EXPECT_EQ(d.IsStructured(), c.structured);
        // For an unstructured row only the text counts. Its display and number columns are never
        // compared, which is why some rows have an empty display text.
        if (!c.structured) {
            EXPECT_EQ(d.DisplayText(), QString::fromLatin1(c.text).toUpper());
            continue;
        }
        EXPECT_EQ(d.DisplayText(), QString::fromLatin1(c.display));
        EXPECT_EQ(d.QualifierOf(), c.qualifier);
        EXPECT_EQ(d.Day(), c.day);
        EXPECT_EQ(d.Month(), c.month);
        EXPECT_EQ(d.Year(), c.year);
        EXPECT_EQ(d.Part2.Year, c.year2);
    }
}

// The escape selects the number in Part1.Calendar, 1 Julian, 2 Hebrew, 3 French, and the month
// words go with it: NSN is month 8 of the Hebrew calendar, COMP month 13 of the French.
TEST(Date, CalendarsAndConnectors)
{
    const WDate hebrew(QStringLiteral("@#DHEBREW@ 5 NSN"));
    EXPECT_EQ(hebrew.Part1.Calendar, 2);
    EXPECT_EQ(hebrew.Month(), 8);
    EXPECT_EQ(hebrew.DisplayText(), QStringLiteral("5 Aug ")); // the display names serve every calendar

    const WDate french(QStringLiteral("@#DFR@ 1 COMP 12"));
    EXPECT_EQ(french.Part1.Calendar, 3);
    EXPECT_EQ(french.Month(), 13);
    EXPECT_EQ(french.DisplayText(), QStringLiteral("1 12")); // month 13 is not shown

    const WDate julian(QStringLiteral("@#DJULIAN@ 1 JAN 1700"));
    EXPECT_EQ(julian.Part1.Calendar, 1);

    const WDate between(QStringLiteral("BET 1850 AND 1860"));
    EXPECT_EQ(between.Connector, WDate::And);
    const WDate from(QStringLiteral("FROM 1850 TO 1860"));
    EXPECT_EQ(from.Connector, WDate::To);
}

TEST(Date, DualYearWrittenWithZerosStillCounts)
{
    // Part2.Year is 0 both here and for plain 1699, so that number alone cannot tell a dual year;
    // HasSecondYear has to.
    const WDate d(QStringLiteral("1699/00"));
    EXPECT_TRUE(d.HasSecondYear()); // so ages with it are inexact
    EXPECT_FALSE(WDate(QStringLiteral("1699")).HasSecondYear());
    EXPECT_TRUE(WDate(QStringLiteral("1708/9")).HasSecondYear());
}

TEST(Date, DayFirstNumericDateKeepsItsText)
{
    // Without a month in front the numbers cannot be read; the date is shown
    // as written instead of disappearing.
    const WDate d(QStringLiteral("25/12/1850"));
    EXPECT_FALSE(d.IsStructured());
    EXPECT_EQ(d.DisplayText(), QStringLiteral("25/12/1850"));
}

TEST(Date, EmptyTodayAndTheWordToday)
{
    const WDate empty {QString()};
    EXPECT_TRUE(empty.Empty);
    EXPECT_FALSE(empty.IsValid());
    EXPECT_EQ(empty.DisplayText(), QString());
    EXPECT_EQ(empty.Year(), 0);
    EXPECT_EQ(empty.DayNumber(2), 0);

    const QDate now = QDate::currentDate();
    const WDate today(QStringLiteral("TODAY"));
    EXPECT_TRUE(today.IsStructured());
    EXPECT_EQ(today.Year(), now.year());
    EXPECT_EQ(today.Month(), now.month());
    EXPECT_EQ(today.Day(), now.day());
    // The C locale gives English month names on every system, as in 5 MAR 2024, so the result does
    // not depend on the machine's language.
    EXPECT_EQ(today.StoredText(), QLocale::c().toString(now, QStringLiteral("d MMM yyyy")).toUpper());

    // Only the word in capitals means the current date, although qualifiers and months such as bef
    // 3 mar 1901 are read in lower case.
    const WDate lower(QStringLiteral("today"));
    EXPECT_FALSE(lower.IsStructured());
    EXPECT_EQ(lower.DisplayText(), QStringLiteral("TODAY"));

    const WDate blanks(QStringLiteral("  "));
    EXPECT_FALSE(blanks.IsStructured());

    const WDate many(QStringLiteral("1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16"));
    EXPECT_FALSE(many.IsStructured());
}

TEST(Date, CompareToQualifierMatrix)
{
    const char* words[] = {"", "BEF ", "AFT ", "ABT ", "EST ", "CIR ", "CAL "};
    // The row is the date asked, the column the one passed in, both in the order of words. With
    // equal years the rank is BEF, CAL, CIR, EST, plain, AFT. ABT also lies between BEF and plain,
    // but ties with CAL, CIR and EST. So ties do not carry over: CAL equals ABT and ABT equals
    // EST, yet CAL is before EST.
    const int expected[7][7] = {
        {0, 1, -1, 1, 1, 1, 1},
        {-1, 0, -1, -1, -1, -1, -1},
        {1, 1, 0, 1, 1, 1, 1},
        {-1, 1, -1, 0, 0, 0, 0},
        {-1, 1, -1, 0, 0, 1, 1},
        {-1, 1, -1, 0, -1, 0, 1},
        {-1, 1, -1, 0, -1, -1, 0},
    };
    for (int i = 0; i < 7; ++i) {
        for (int j = 0; j < 7; ++j) {
            const WDate a(QString::fromLatin1(words[i]) + QStringLiteral("1850"));
            const WDate b(QString::fromLatin1(words[j]) + QStringLiteral("1850"));
            EXPECT_EQ(a.CompareTo(&b), expected[i][j]) << words[i] << "vs" << words[j];
        }
    }
    // Ranges and the other qualifiers tie with everything, except that an
    // after-date is later.
    const WDate from(QStringLiteral("FROM 1850"));
    const WDate bef(QStringLiteral("BEF 1850"));
    const WDate aft(QStringLiteral("AFT 1850"));
    EXPECT_EQ(from.CompareTo(&bef), 0);
    EXPECT_EQ(bef.CompareTo(&from), 0);
    // This rule works from one side only. The after-date reports 1 when it is asked, while the
    // FROM date asked about it reports a tie and not -1.
    EXPECT_EQ(aft.CompareTo(&from), 1);
    EXPECT_EQ(from.CompareTo(&aft), 0);
}

TEST(Date, CompareToOrdersByDateThenText)
{
    auto cmp = [](const char* a, const char* b) {
        const WDate x(QString::fromLatin1(a));
        const WDate y(QString::fromLatin1(b));
        return x.CompareTo(&y);
    };
    EXPECT_EQ(cmp("ABT 1850", "1850"), -1);
    EXPECT_EQ(cmp("1850", "AFT 1850"), -1);
    EXPECT_EQ(cmp("2 JAN 1850", "1 JAN 1850"), 1);
    EXPECT_EQ(cmp("DEC 1849", "1 JAN 1850"), -1);
    EXPECT_EQ(cmp("1850", "UNKNOWN"), 1); // structured after unstructured
    EXPECT_EQ(cmp("UNKNOWN", "1850"), -1);
    EXPECT_EQ(cmp("ALPHA", "BETA"), -1);
    // An empty date, like the null argument below, gives -2. That is negative too, so a caller
    // must test for it before reading a negative result as earlier.
    EXPECT_EQ(cmp("", "1850"), -2);
    const WDate d(QStringLiteral("1850"));
    EXPECT_EQ(d.CompareTo(nullptr), -2);
}

TEST(Date, DayNumbersCountFromYearOne)
{
    EXPECT_EQ(WDate(QStringLiteral("1 JAN 1")).DayNumber(2), 1);
    // 50 years of 365 days are 18250, and the leap years 1904 to 1948 add 12; 1900 is none.
    EXPECT_EQ(
        WDate(QStringLiteral("1 JAN 1950")).DayNumber(2) - WDate(QStringLiteral("1 JAN 1900")).DayNumber(2), 18262);
    EXPECT_EQ(WDate(QStringLiteral("1 MAR 2000")).DayNumber(1) - WDate(QStringLiteral("1 FEB 2000")).DayNumber(1),
        29); // the leap day counts from March
    EXPECT_TRUE(WDate::IsLeapYear(2000));
    EXPECT_FALSE(WDate::IsLeapYear(1900));
    EXPECT_TRUE(WDate::IsLeapYear(1904));
}

TEST(DateDiff, ExactAndInexactAges)
{
    // A null text marks a row that checks only that Compute succeeds and calls the age inexact;
    // its days and years are not compared.
    struct Case {
        const char* a;
        const char* b;
        bool exact;
        int days;
        int years;
        const char* text;
    };
    // The exact row expects one day less than the 18262 between the two day numbers. The years
    // agree with a length of 365.25 days: 50 of them are 18262.5, so 18261 gives 49 and 18263
    // gives 50. A missing day, a dual year or ABT makes the age inexact, shown by a leading ~.
    const Case cases[] = {
        {"1 JAN 1900", "1 JAN 1950", true, 18261, 49, "49"},
        {"1900", "1950", false, 18263, 50, "~50"},
        {"1750/1751", "1 JAN 1800", false, 0, 0, nullptr},
        {"ABT 1 JAN 1900", "1 JAN 1950", false, 0, 0, nullptr},
        {"MAR 1900", "FEB 1901", false, 338, 0, "~0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a);
        const WDate a(QString::fromLatin1(c.a));
        const WDate b(QString::fromLatin1(c.b));
        WDateDiff diff;
        ASSERT_TRUE(diff.Compute(&a, &b));
        EXPECT_EQ(diff.Exact(), c.exact);
        if (c.text) {
            EXPECT_EQ(diff.TotalDays(), c.days);
            EXPECT_EQ(diff.Years(), c.years);
            EXPECT_EQ(diff.Text(), QString::fromLatin1(c.text));
        }
    }
    const WDate a(QStringLiteral("1 JAN 1900"));
    const WDate b(QStringLiteral("15 AUG 1934"));
    WDateDiff diff;
    ASSERT_TRUE(diff.Compute(&b, &a)); // order does not matter
    EXPECT_EQ(diff.Years(), 34);
    EXPECT_EQ(diff.Months(), 7);
    // A calendar count from 1 January to 15 August would leave 14 days, so the months here are not
    // taken from the calendar.
    EXPECT_EQ(diff.Days(), 11);

    const WDate unknown(QStringLiteral("UNKNOWN"));
    const WDate empty {QString()};
    EXPECT_FALSE(diff.Compute(&a, &unknown));
    EXPECT_FALSE(diff.Compute(&empty, &a));
    EXPECT_FALSE(diff.Compute(nullptr, &a));
    // The object still held the age of 34 years; a failed Compute clears it.
    EXPECT_EQ(diff.TotalDays(), 0);
}

// A list longer than the selection sort takes, of dates whose qualifiers tie
// (no strict order among them), undated entries and empty dates: every
// entry stays, the undated ones go last in the order they came, and dates of
// plain years come out in year order.
TEST(Date, LongListsSortWithUndatedLastWhateverTheQualifiers)
{
    // The empty text makes a date object that is Empty. That is not the same as an undated entry,
    // which has a null pointer.
    const char* const texts[] = {"ABT 1900", "1900", "AFT 1900", "BEF 1900", "EST 1899", "1901", "", "CAL 1900"};
    std::vector<std::unique_ptr<WDate>> dates;
    std::vector<std::pair<qint32, const WDate*>> entries;
    for (qint32 i = 0; i < 700; ++i) {
        // Indexes 4, 13, 22 and so on up to 697 give 78 undated entries.
        if (i % 9 == 4) {
            entries.emplace_back(i, nullptr);
            continue;
        }
        dates.push_back(std::make_unique<WDate>(QString::fromLatin1(texts[i % 8])));
        // The list holds plain pointers to objects owned by dates. They stay valid when that
        // vector grows, because it moves only the unique_ptrs.
        entries.emplace_back(i, dates.back().get());
    }
    std::vector<std::pair<qint32, const WDate*>> sorted = entries;
    sx::SortByDate(sorted);
    ASSERT_EQ(sorted.size(), entries.size());
    std::vector<qint32> numbers;
    for (const auto& e : sorted)
        numbers.push_back(e.first);
    // Put back in order, the numbers must be 0 to 699 once each: a comparison full of ties may not
    // lose or double an entry.
    std::sort(numbers.begin(), numbers.end());
    for (qint32 i = 0; i < 700; ++i)
        ASSERT_EQ(numbers[static_cast<size_t>(i)], i);
    std::vector<qint32> undated;
    for (const auto& e : entries)
        if (!e.second)
            undated.push_back(e.first);
    const auto firstUndated = sorted.end() - static_cast<std::ptrdiff_t>(undated.size());
    EXPECT_TRUE(std::all_of(sorted.begin(), firstUndated, [](const auto& e) { return e.second != nullptr; }));
    std::vector<qint32> tail;
    for (auto it = firstUndated; it != sorted.end(); ++it)
        tail.push_back(it->first);
    EXPECT_EQ(tail, undated);
    // Plain years only: in year order.
    std::vector<std::pair<qint32, const WDate*>> years;
    for (const auto& e : sorted)
        if (e.second && !e.second->Empty && e.second->QualifierOf() == WDate::Exact)
            years.push_back(e);
    for (size_t k = 1; k < years.size(); ++k)
        EXPECT_LE(years[k - 1].second->Year(), years[k].second->Year());
}
