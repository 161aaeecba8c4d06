/*
 * Checks the mdlKNVL text helpers against tables and single values: lenient number reading,
 * cutting and cleaning text, file sizes as text, and seconds counted from the start of 1998. The
 * last two depend on process-wide settings, so their tests set the default locale or the time zone
 * first and put the old one back at the end. Each table row prints its input, so a failure names
 * the text that caused it.
 */
#include "TestEnvironment.h"
#include "mdlKNVL.h"

#include <QLocale>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

using namespace mdlKNVL;
using cv::testing::MakeTempDir;
using cv::testing::WriteBytes;

namespace {

// Runs a test in a time zone with daylight-saving time, restoring the old one.
class InTimeZone {
public:
    // Both members are filled before the body overwrites TZ; afterwards the old value would be
    // lost.
    explicit InTimeZone(const char* tz) : m_old(qgetenv("TZ")), m_had(qEnvironmentVariableIsSet("TZ"))
    {
        qputenv("TZ", tz);
        // The C library takes up a changed TZ only when told to read it again.
        tzset();
    }
    ~InTimeZone()
    {
        if (m_had)
            qputenv("TZ", m_old);
        else
            qunsetenv("TZ");
        // Read again here too, or later tests would still run on this zone's clock.
        tzset();
    }

private:
    QByteArray m_old;
    // Kept apart from m_old because qgetenv gives an empty array both for an unset variable and
    // for an empty one.
    bool m_had;
};

// Builds a wall-clock time in whatever zone is current, so an InTimeZone must already be alive for
// the result to be predictable.
QDateTime Local(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::LocalTime);
}

TEST(TextHelpers, LenientNumbers)
{
    // Commas are skipped, a point ends the number and a minus sign is dropped. A value past
    // 2147483647 gives 0 instead of wrapping or stopping at the limit.
    const std::pair<const char*, qint32> ints[] = {
        {"abc", 0}, {".5", 0}, {"007", 7}, {"99999999999", 0}, {"1,024 px", 1024}, {"12.9", 12},
        {"2147483647", 2147483647}, {"2147483648", 0}, {"-30", 30}, {"", 0},
        {"0000000000000000000042", 42}, // leading zeros never overflow
    };
    for (const auto& [text, value] : ints)
        EXPECT_EQ(IntFromDigits(QString::fromUtf8(text)), value) << text;

    // Here letters between digits are skipped, so 4a5 reads as 45, and a second point ends the
    // number, so 1.2.3 reads as 1.2.
    const std::pair<const char*, float> decimals[] = {
        {"ver 2.50x", 2.5f}, {"1.2.3", 1.2f}, {"-30", 30.f}, {"4a5", 45.f}, {"abc", 0.f}, {".5", 0.5f}, {"7.", 7.f},
        {".", 0.f}, {"", 0.f}, {"9999999999999999999999999999999999999999999", 0.f}, // beyond single precision
    };
    for (const auto& [text, value] : decimals)
        EXPECT_FLOAT_EQ(NumberFromDigits(QString::fromUtf8(text)), value) << text;
}

TEST(TextHelpers, SeparatorsBreaksAndSafeNames)
{
    EXPECT_EQ(CommaToDot("1,5"), "1.5");
    // Each comma is swapped with no regard to grouping, so a text with both signs ends up with two
    // points.
    EXPECT_EQ(CommaToDot("1.234,5"), "1.234.5");
    EXPECT_EQ(TextBefore("  key = value ", "="), "key");
    EXPECT_EQ(TextAfter("  key = value ", "="), "value");
    // Without the separator both functions give the text back untouched, blanks included.
    EXPECT_EQ(TextBefore("  no separator ", "="), "  no separator ");
    EXPECT_EQ(TextAfter("  no separator ", "="), "  no separator ");
    // The cut is made at the first separator; later ones stay in the value.
    EXPECT_EQ(TextAfter("a=b=c", "="), "b=c");
    EXPECT_EQ(TextBefore("\tkey =x", "="), "\tkey"); // only blanks are trimmed
    // Each break character becomes its own space, so a CR LF pair leaves two.
    EXPECT_EQ(LineBreaksToSpaces("one\r\ntwo\nthree\rfour"), "one  two three four");
    EXPECT_EQ(TildeBreaksToCrLf("a~~!b~~!"), "a\r\nb\r\n");
    EXPECT_EQ(MakeSafeName("Mom's Photos: May/June"), "Moms Photos MayJune");
    // Nothing usable remains, so the result can be empty and a caller has to expect that.
    EXPECT_EQ(MakeSafeName("  ?*/\\:<>|  "), "");
    EXPECT_EQ(MakeSafeName(" (1998) Trip - Zoë.jpg "), "(1998) Trip - Zoë.jpg");
    // Every script's letters stay; only what is unsafe or no letter goes.
    struct Name {
        const char* in;
        const char* out;
    };
    const Name names[] = {
        {"Großmutter Éva.jpg", "Großmutter Éva.jpg"},
        {"Zoë decomposed.png", "Zoë decomposed.png"},
        {"Дедушка Иван.jpg", "Дедушка Иван.jpg"},
        {"祖母の写真.jpg", "祖母の写真.jpg"},
        {"a/b\\c:d*e?f\"g<h>i|j.txt", "abcdefghij.txt"},
        {"tab\there\x01.txt", "tabhere.txt"},
        {"smile \U0001F600.jpg", "smile .jpg"},
        {"½ ² €.txt", "½ ² .txt"},
    };
    for (const Name& n : names)
        EXPECT_EQ(MakeSafeName(QString::fromUtf8(n.in)), QString::fromUtf8(n.out)) << n.in;
    EXPECT_EQ(ItemCountText(1), "1 Item");
    EXPECT_EQ(ItemCountText(0), "0 Items");
    EXPECT_EQ(ItemCountText(1234), "1234 Items");
    // The count is above the 32-bit range, so it must be passed and printed as 64-bit.
    EXPECT_EQ(ItemCountText(5000000000LL), "5000000000 Items");
}

TEST(TextHelpers, KilobyteText)
{
    // A default-made QLocale copies the current default, so it has to be taken before the first
    // setDefault.
    const QLocale old;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const QString dir = MakeTempDir();
    WriteBytes(dir + "/empty.jpg", QByteArray());
    WriteBytes(dir + "/k.jpg", QByteArray(1000, 'k'));
    WriteBytes(dir + "/big.jpg", QByteArray(1500000, 'b'));
    // The expected sizes fit whole thousands of bytes plus one: 0 gives 1, 1000 gives 2, and
    // 1500000 gives 1501.
    EXPECT_EQ(FileSizeKBText(dir + "/empty.jpg"), "1 KB");
    // The file was written as k.jpg, so it must be found whatever the letter case asked for.
    EXPECT_EQ(FileSizeKBText(dir + "/K.JPG"), "2 KB");
    EXPECT_EQ(FileSizeKBText(dir + "/big.jpg"), "1,501 KB");
    EXPECT_EQ(FileSizeKBText(dir + "/gone.jpg"), "file not found");
    // A folder exists but is no file, and is answered like a missing one.
    EXPECT_EQ(FileSizeKBText(dir), "file not found");
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(FileSizeKBText(dir + "/big.jpg"), "1.501 KB");
    // EXPECT checks carry on after a failure, so this line is still reached and later tests get
    // their locale back.
    QLocale::setDefault(old);
}

TEST(TextHelpers, SecondsSince1998OnTheWallClock)
{
    InTimeZone berlin("Europe/Berlin");
    // The zone really moves its clocks, else this test would prove nothing.
    ASSERT_EQ(Local(1998, 4, 1).offsetFromUtc() - Local(1998, 1, 1).offsetFromUtc(), 3600);
    EXPECT_EQ(DateToSeconds(Local(1998, 1, 1)), 0);
    EXPECT_EQ(DateToSeconds(Local(1998, 1, 2)), 24 * 60 * 60);
    EXPECT_EQ(SecondsToDate(24 * 60 * 60), Local(1998, 1, 2));
    // Times before 1998 count downwards: noon on the last day of 1997 is 43200 seconds before
    // zero.
    EXPECT_EQ(DateToSeconds(Local(1997, 12, 31, 12)), -12 * 60 * 60);
    EXPECT_EQ(SecondsToDate(-12 * 60 * 60), Local(1997, 12, 31, 12));

    // Across the change to summer time (29 March 1998) a day is still a day,
    // and the same wall-clock time comes back.
    const qint64 april = 90LL * 24 * 60 * 60;
    // January, February and March 1998 have 31 + 28 + 31 = 90 days. Really elapsed time would be
    // 3600 seconds less, as one hour was skipped in March.
    EXPECT_EQ(DateToSeconds(Local(1998, 4, 1)), april);
    EXPECT_EQ(SecondsToDate(april).time(), QTime(0, 0));
    EXPECT_EQ(SecondsToDate(april).date(), QDate(1998, 4, 1));
    // The hour that happens twice in autumn still round-trips to itself.
    const QDateTime twice = Local(1998, 10, 25, 2, 30);
    const QDateTime back = SecondsToDate(DateToSeconds(twice));
    // Date and time are compared separately because 02:30 names two instants that night, and
    // comparing whole QDateTime values would compare instants.
    EXPECT_EQ(back.date(), twice.date());
    EXPECT_EQ(back.time(), twice.time());
    // A time given in UTC counts on the local clock it shows here.
    EXPECT_EQ(DateToSeconds(QDateTime(QDate(1998, 7, 1), QTime(10, 0), Qt::UTC)), DateToSeconds(Local(1998, 7, 1, 12)));
    // Far dates need more than 32 bits and get them.
    EXPECT_EQ(SecondsToDate(DateToSeconds(Local(2090, 6, 15, 8, 1, 2))), Local(2090, 6, 15, 8, 1, 2));
}

} // namespace
