// The two PAF date encodings.
#include "PafTestWriter.h"

#include "WPAFMMF.h"
#include "WPafDate.h"

#include "TestEnvironment.h"

#include <QtEndian>

#include <gtest/gtest.h>

using namespace paftest;

namespace {

// Decodes a 12-byte field without a file behind it, which is enough for every date that does not
// name a text record.
WPafDate Paf5(const QByteArray& field)
{
    return WPafDate(field, nullptr);
}

// A status code stands in place of a date: the result is valid and has a text, but it is not
// structured, so its year, month and day mean nothing.
TEST(PafDate, Paf34StatusTexts)
{
    const std::pair<quint32, const char*> cases[] = {{104, "BIC"}, {120, "CHILD"}, {128, "CLEARED"}, {136, "COMPLETED"},
        {184, "INFANT"}, {200, "PRE-1970"}, {208, "STILLBORN"}, {216, "UNCLEARED"}, {232, "SUBMITTED"}};
    for (const auto& [code, text] : cases) {
        const WPafDate d(Status34(code));
        EXPECT_TRUE(d.IsValid()) << code;
        EXPECT_FALSE(d.IsStructured()) << code;
        EXPECT_EQ(d.DisplayText(), QLatin1String(text)) << code;
    }
}

TEST(PafDate, Paf34DayQualifierAndDualYear)
{
    // Year word 15616 is 1952 shifted left 3; month word 12296 is day 6 and month 1.
    QByteArray about(6, '\0');
    qToLittleEndian<quint16>(15616, about.data());
    // The day sits from bit 11 and the month from bit 3: 6 * 2048 + 1 * 8 = 12296.
    qToLittleEndian<quint16>(12296, about.data() + 2);
    about[4] = 3;
    const WPafDate d(about);
    EXPECT_EQ(d.Year(), 1952);
    EXPECT_EQ(d.Month(), 1);
    EXPECT_EQ(d.Day(), 6);
    EXPECT_EQ(d.QualifierOf(), WDate::About);
    EXPECT_FALSE(d.HasSecondYear());
    EXPECT_EQ(d.DisplayText(), QStringLiteral("Abt 6 Jan 1952"));

    // Byte 5 makes a dual year: with 1 there, 1952 gains the second year 1953.
    about[5] = 1;
    const WPafDate dual(about);
    EXPECT_EQ(dual.Part2.Year, 1953);
    EXPECT_EQ(dual.DisplayText(), QStringLiteral("Abt 6 Jan 1952/1953"));

    // Codes 5 and 9 add no prefix, so an unknown qualifier leaves the date itself readable.
    const std::pair<int, const char*> qualifiers[] = {
        {1, "Aft 1900"}, {2, "Bef 1900"}, {3, "Abt 1900"}, {4, "Cal 1900"}, {5, "1900"}, {6, "Est 1900"}, {9, "1900"}};
    for (const auto& [code, text] : qualifiers)
        EXPECT_EQ(WPafDate(Date34(1900, 0, 0, code)).DisplayText(), QLatin1String(text)) << code;
    // Three bytes are too few for the six-byte form, so the date is invalid.
    EXPECT_FALSE(WPafDate(QByteArray(3, '\1')).IsValid());
}

TEST(PafDate, Paf5JulianDays)
{
    const WPafDate y2k = Paf5(Date5(2451545));
    EXPECT_EQ(y2k.Year(), 2000);
    EXPECT_EQ(y2k.Month(), 1);
    EXPECT_EQ(y2k.Day(), 1);
    EXPECT_EQ(y2k.DisplayText(), QStringLiteral("1 Jan 2000"));
    // The flags hide parts of a full day number: 32 the day, 64 the month, 128 the year. Hidden
    // parts read as 0 and the others keep their values.
    EXPECT_EQ(Paf5(Date5(2451545, 0, 32)).DisplayText(), QStringLiteral("Jan 2000"));
    EXPECT_EQ(Paf5(Date5(2451545, 0, 64 | 32)).DisplayText(), QStringLiteral("2000"));
    const WPafDate noYear = Paf5(Date5(2451545, 0, 128));
    EXPECT_EQ(noYear.Year(), 0);
    EXPECT_EQ(noYear.Month(), 1);

    // The Gregorian correction starts after day 2299160 (4 October 1582).
    EXPECT_EQ(Paf5(Date5(2299160)).DisplayText(), QStringLiteral("4 Oct 1582"));
    // The next day number jumps from 4 to 15 October, because the change of calendar skips ten
    // dates.
    EXPECT_EQ(Paf5(Date5(2299161)).DisplayText(), QStringLiteral("15 Oct 1582"));
    EXPECT_EQ(Paf5(Date5(JulianDay(1858, 11, 17))).DisplayText(), QStringLiteral("17 Nov 1858"));
    EXPECT_EQ(Paf5(Date5(JulianDay(2024, 2, 29))).DisplayText(), QStringLiteral("29 Feb 2024"));

    // Before the era: day 0 is 1 January 4713 BC; the year before 1 AD is 1 BC.
    const WPafDate first = Paf5(Date5(0));
    EXPECT_EQ(first.Part1.BC, 1);
    EXPECT_EQ(first.DisplayText(), QStringLiteral("1 Jan 4713 BC"));
    EXPECT_EQ(Paf5(Date5(1721058)).DisplayText(), QStringLiteral("1 Jan 1 BC"));
    // 1721424 - 1721058 = 366 days, as 1 BC is a leap year in the Julian calendar and no year 0
    // lies between.
    EXPECT_EQ(Paf5(Date5(1721424)).DisplayText(), QStringLiteral("1 Jan 1"));

    // The codes are not those of PAF 3 and 4: 1 means "Abt" here but "Aft" there, so the two
    // tables cannot be shared.
    const std::pair<int, const char*> qualifiers[]
        = {{1, "Abt "}, {2, "Aft "}, {3, "Bef "}, {4, "Est "}, {5, "Cal "}, {6, ""}};
    for (const auto& [code, prefix] : qualifiers)
        EXPECT_EQ(Paf5(Date5(2451545, code)).DisplayText(), QLatin1String(prefix) + QStringLiteral("1 Jan 2000"))
            << code;
}

TEST(PafDate, Paf5StatusesAndKinds)
{
    EXPECT_EQ(Paf5(Status5(15)).DisplayText(), QStringLiteral("SUBMITTED"));
    EXPECT_EQ(Paf5(Status5(1)).DisplayText(), QStringLiteral("BIC"));
    EXPECT_EQ(Paf5(Status5(19)).DisplayText(), QStringLiteral("INPROCESS"));
    EXPECT_FALSE(Paf5(Status5(15)).IsStructured());
    // Codes 0 and 20 lie outside the status list and make the whole date invalid, not an empty
    // text.
    EXPECT_FALSE(Paf5(Status5(20)).IsValid());
    EXPECT_FALSE(Paf5(Status5(0)).IsValid());
    for (const char kind : {0, 5, 9, 15}) {
        QByteArray d = Date5(2451545);
        // The low four bits of byte 0 hold the kind. Only they are replaced, so the form bits
        // above stay as Date5 set them.
        d[0] = static_cast<char>((d[0] & 0xF0) | kind);
        EXPECT_FALSE(Paf5(d).IsValid()) << int(kind);
    }
    // Forms 0 and 3 leave the part empty.
    QByteArray form0 = Date5(2451545);
    form0[0] = 2;
    EXPECT_EQ(Paf5(form0).Year(), 0);

    // Two dates: the second part is decoded too.
    QByteArray two = Date5(2451545);
    // Kind 3 holds two dates. Bits 4 and 5 give the form of the first, bits 6 and 7 that of the
    // second.
    two[0] = static_cast<char>(3 | (1 << 4) | (1 << 6));
    const qint32 j = JulianDay(2005, 6, 7);
    // The second day number takes three bytes from 9, low byte first: 7 June 2005 is 2453529, hex
    // 257019, stored as 19 70 25.
    two[9] = static_cast<char>(j & 0xFF);
    two[10] = static_cast<char>((j >> 8) & 0xFF);
    two[11] = static_cast<char>((j >> 16) & 0xFF);
    const WPafDate range = Paf5(two);
    EXPECT_EQ(range.Part2.Year, 2005);
    EXPECT_EQ(range.Part2.Month, 6);
    EXPECT_EQ(range.Part2.Day, 7);
    EXPECT_FALSE(Paf5(QByteArray(11, '\2')).IsValid());
}

TEST(PafDate, Paf5TextDateNamesATextRecord)
{
    // A file whose text record at 4096 holds the date text from byte 13.
    QByteArray file(8192, '\0');
    file.replace(4096 + 13, 9, "Easter 90");
    const QString path = cv::testing::MakeTempDir() + QStringLiteral("/text.paf");
    cv::testing::WriteBytes(path, file);
    const WPAFMMF map(path);

    QByteArray d(12, '\0');
    // Kind 2 with form 2: bytes 2 to 5 hold the address of a text record in place of a day number.
    d[0] = static_cast<char>(2 | (2 << 4));
    qToLittleEndian<qint32>(4096, d.data() + 2);
    const WPafDate text(d, &map);
    EXPECT_FALSE(text.IsStructured());
    EXPECT_EQ(text.DisplayText(), QStringLiteral("Easter 90"));
    // Without a map the address cannot be followed, and the text is empty.
    EXPECT_EQ(WPafDate(d, nullptr).DisplayText(), QString());

    // An address past the end of the file gives an empty text, not a read.
    qToLittleEndian<qint32>(0x7FFFFF00, d.data() + 2);
    EXPECT_EQ(WPafDate(d, &map).DisplayText(), QString());
    // This address lies inside the file, but the text would start at 8190 + 13 = 8203, past the
    // end at 8192.
    qToLittleEndian<qint32>(8190, d.data() + 2);
    EXPECT_EQ(WPafDate(d, &map).DisplayText(), QString());
}

} // namespace
