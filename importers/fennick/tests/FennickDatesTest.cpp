// The coded dates of both Fennick generations.
#include "FennickDates.h"

#include "TestEnvironment.h"

#include <QLocale>

#include <gtest/gtest.h>

using namespace cv::importers::fennick;

namespace {

// One stored text, the generation whose rules read it, and the exact words expected. The flag
// matters because both generations start a coded date with D but lay out the rest differently.
struct DateCase {
    const char* stored;
    bool newer;
    const char* shown;
};

// The expected texts hold English month names, so the default locale is set to C before each test,
// whatever the machine uses.
class FennickDates : public ::testing::Test {
protected:
    void SetUp() override { QLocale::setDefault(QLocale::c()); }
};

TEST_F(FennickDates, ReadableTexts)
{
    // In "D119000000511910000000" the era is 1, the year 1900, month and day are 00 and left out,
    // and modifier 5 joins it to 1910 as "Between 1900 and 1910". Modifiers 4 and 8 ignore the
    // second date, and 9 adds no word but leaves two spaces. Older years keep their leading zero
    // ("0900"), newer ones drop it ("900").
    const DateCase cases[] = {
        // Older: era, year, month, day, modifier, second date.
        {"D119000303310000000000", false, "About 3 Mar 1900"},
        {"D119000303110000000000", false, "Before 3 Mar 1900"},
        {"D10900000020000000000", false, "10900000020000000000"}, // 21 characters: no coded date
        {"D109000000200000000000", false, "0900"},
        {"D119000303219000000000", false, "3 Mar 1900"},
        {"D119000000511910000000", false, "Between 1900 and 1910"},
        {"D119000000611910000000", false, "1900 or 1910"},
        {"D119000000711910000000", false, "From 1900 through 1910"},
        {"D119000000811910000000", false, "After 1900"},
        {"D119000000411910000000", false, "Estimated 1900"},
        {"D119000000911910000000", false, "1900  1910"},
        {"D000500000200000000000", false, "0050 BC"},
        {"X119000303310000000000", false, "119000303310000000000"},
        {"ab", false, ""},
        {"Tabc", false, "abc"},
        // Newer: kind, direction, era, YYYYMMDD, (12), quality, second date.
        {"DA+19000303..+00000000..", true, "After Mar 3, 1900"},
        {"DA+09000000..+00000000..", true, "After 900"},
        {"DA+00000000..+00000000..", true, "After"},
        {"D.+19000303.A+00000000..", true, "About Mar 3, 1900"},
        {"DR+19000000..+19100000.C", true, "Between 1900 Circa 1910"},
        {"D.-00500000..+00000000..", true, "50 BC"},
        {"D.+19000003..+00000000..", true, "3, 1900"},
        {"D.+19000300..+00000000..", true, "Mar, 1900"},
        {"D.+00000300..+00000000..", true, "Mar"},
        {"DA+1900", true, "After"},
        {"DA", true, ""},
        {"D", true, ""},
        {"TIn the spring", true, "In the spring"},
        {"R.+19000303", true, ""},
        {"Q.+19000303", true, ""},
    };
    for (const DateCase& c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(FennickDate(c.stored, c.newer), c.shown);
    }
}

TEST_F(FennickDates, DirectionAndQualityWords)
{
    // Each word brings its own trailing space, so a caller can put the date straight after it. An
    // unknown letter, an empty text or more than one letter gives nothing.
    const std::pair<const char*, const char*> directions[]
        = {{"A", "After "}, {"Y", "By "}, {"O", "Or "}, {"R", "Between "}, {"S", "From "}, {"F", "From "}, {"T", "To "},
            {"I", "Since "}, {"U", "Until "}, {"-", "- "}, {"B", ""}, {"", ""}, {"AA", ""}};
    for (const auto& [letter, word] : directions)
        EXPECT_EQ(DateDirection(letter), word) << letter;
    // The dot is the filler that stands in a stored date where no quality is given, so it has to
    // give no word.
    const std::pair<const char*, const char*> qualities[] = {{"A", "About "}, {"C", "Circa "}, {"E", "Estimated "},
        {"L", "Calculated "}, {"S", "Say "}, {"?", "Maybe "}, {"1", "Perhaps "}, {"2", "Apparently "}, {"3", "Likely "},
        {"4", "Possibly "}, {"5", "Probably "}, {"6", "Certainly "}, {"7", ""}, {".", ""}};
    for (const auto& [letter, word] : qualities)
        EXPECT_EQ(DateQuality(letter), word) << letter;
}

TEST_F(FennickDates, EightDigitDates)
{
    EXPECT_EQ(DateFromString("19000303"), "Mar 3, 1900");
    EXPECT_EQ(DateFromString("19000300"), "Mar, 1900");
    // The leading space belongs to this function's result; FennickDate shows the same date as "3,
    // 1900" without it.
    EXPECT_EQ(DateFromString("19000003"), " 3, 1900");
    EXPECT_EQ(DateFromString("19000000"), "1900");
    EXPECT_EQ(DateFromString("00000000"), "");
    // Seven digits or letters give an empty text, not an error.
    EXPECT_EQ(DateFromString("1900030"), "");
    EXPECT_EQ(DateFromString("abcdefgh"), "");
}

TEST_F(FennickDates, AFaultInTheTextWarnsAndKeepsWhatWasBuilt)
{
    QStringList warnings;
    // Collects the warnings across both calls below, so the counts add up: 1 after the first, 2
    // after the second.
    const auto warn = [&](const QString& w) { warnings << w; };
    // Month 13 of the second date: the first date stands.
    EXPECT_EQ(FennickDate("DA+19000303..+19101303..", true, warn), "After Mar 3, 1900");
    // Guards the warnings[0] that follows against an empty list.
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings[0].startsWith("FennickDate error: "));
    // An older record with letters for a day.
    EXPECT_EQ(FennickDate("D11900030x310000000000", false, warn), "");
    EXPECT_EQ(warnings.size(), 2);
}

} // namespace
