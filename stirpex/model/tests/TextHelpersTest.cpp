/*
 * These tests pin the conversions between byte encodings and QString, together with the small
 * text, date and bit routines that sit beside them. They call free functions and share no state,
 * so their order does not matter. Expected results are mostly written out as literals, but the IBM
 * 437 table is compared with the output of the iconv program, which must be installed for that
 * test to pass.
 */
#include "TextHelpers.h"

#include "TestEnvironment.h"

#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace sx;

namespace {
// Spelling bytes as numbers avoids two traps of string literals: a hex escape swallows a following
// letter such as e or a, and a zero byte would end the text early.
QByteArray Bytes(std::initializer_list<int> values)
{
    QByteArray b;
    for (int v : values)
        b.append(static_cast<char>(v));
    return b;
}
} // namespace

// ANSEL puts a mark before its letter while Unicode puts it after, so the converter has to hold
// marks back until the letter arrives. 0xE2 followed by e becomes e plus U+0301 and then the
// single letter é.
TEST(Ansel, MarksFollowTheirLetterAndCompose)
{
    struct Case {
        QByteArray in;
        QString out;
    };
    const Case cases[] = {
        {Bytes({'W', 'a', 0xB1, 0xF1, 'e', 's', 'a'}), QStringLiteral("Wałęsa")},
        {Bytes({'D', 'v', 'o', 0xE9, 'r', 0xE2, 'a', 'k'}), QStringLiteral("Dvořák")},
        {Bytes({0xF0, 'S', 't', 'e', 'f', 'a', 'n'}), QStringLiteral("Ştefan")},
        {Bytes({0xE2, 'e'}), QStringLiteral("é")},
        {Bytes({0xE8, 'u', 0xE8, 'U'}), QStringLiteral("üÜ")},
        {Bytes({0xEA, 'a', 0xF0, 'c', 0xE4, 'n'}), QStringLiteral("åçñ")},
        {Bytes({0xE9, 's', 0xE9, 'c'}), QStringLiteral("šč")},
        {Bytes({0xE8, 0xB8}), QStringLiteral("ı\u0308")}, // dotless i keeps its own letter
        // Two marks on one letter, in the order written: a dot below and a
        // circumflex give Vietnamese ậ.
        {Bytes({0xF2, 0xE3, 'a'}), QStringLiteral("ậ")},
        // A mark with no precomposed letter stays a combining mark after it.
        {Bytes({0xE2, 'x'}), QStringLiteral("x\u0301")},
        {Bytes({'a', 0xE2}), QStringLiteral("a\u00A0\u0301")}, // a lone mark at the end
        {Bytes({'a', 0, 'b'}), QStringLiteral("a")}, // NUL ends the text
        {Bytes({0xA1, 0xB1, 0xA3, 0xB3, 0xBA, 0xB8, 0xA9, 0xAA, 0xC4}), QStringLiteral("ŁłĐđðı♭®♯")},
        {Bytes({0xA2, 0xA5, 0xCF, 0xC3, 0xB9, 0xC0, 0xC5, 0xC6, 0xC8}), QStringLiteral("ØÆß©£°¿¡€")},
        {Bytes({0xAC, 0xAD, 0xBC, 0xBD, 0xA6, 0xB6}), QStringLiteral("ƠƯơưŒœ")},
    };
    // A failing row prints its input as hex, since the bytes are not readable text.
    for (const Case& c : cases)
        EXPECT_EQ(AnselToAnsi(c.in), c.out) << c.in.toHex().constData();
    // A decomposed é would look the same on screen but have size 2.
    EXPECT_EQ(AnselToAnsi(Bytes({0xE2, 'e'})).size(), 1); // composed
}

TEST(Ansel, KeepsPrintableBytesAndReadsUndefinedOnesAsWindows1252)
{
    QByteArray in;
    for (int b = 0x20; b <= 0x7E; ++b)
        in.append(static_cast<char>(b));
    EXPECT_EQ(AnselToAnsi(in), QString::fromLatin1(in));
    // 0x80-0xA0 are not in the set: read as the code page, as before.
    const QByteArray high = Bytes({0x80, 0x93, 0xA0});
    // Compared with the other converter instead of with literals, so the two must agree on these
    // bytes.
    EXPECT_EQ(AnselToAnsi(high), FromWindows1252(high));
}

TEST(CharacterSets, Ibm437MatchesTheSystemConverter)
{
    // Bytes 1 to 255; a zero byte is not covered here.
    QByteArray all;
    for (int b = 1; b < 256; ++b)
        all.append(static_cast<char>(b));
    QProcess iconv;
    iconv.start(QStringLiteral("iconv"), {QStringLiteral("-f"), QStringLiteral("CP437"), QStringLiteral("-t"),
                                             QStringLiteral("UTF-8")});
    // Everything below needs the running process, so a failure to start ends the test here.
    ASSERT_TRUE(iconv.waitForStarted());
    iconv.write(all);
    // iconv reads its input until the end; without closing the channel it would keep waiting and
    // never finish.
    iconv.closeWriteChannel();
    ASSERT_TRUE(iconv.waitForFinished());
    const QString expected = QString::fromUtf8(iconv.readAllStandardOutput());
    // glibc reads the low control bytes as controls, as we do.
    EXPECT_EQ(Ibm437ToText(all), expected);
    // A readable sample beside the full table: 0x82 is é, 0x81 is ü and 0xE1 is ß.
    EXPECT_EQ(Ibm437ToText(Bytes({'J', 'o', 's', 0x82, ' ', 'M', 0x81, 'l', 'l', 'e', 'r', ' ', 'G', 'a', 'u', 0xE1})),
        QStringLiteral("José Müller Gauß"));
}

TEST(CharacterSets, UndeclaredTextIsUtf8WhenItIsValidUtf8)
{
    EXPECT_EQ(Utf8OrWindows1252("C\xC3\xA9line"), QStringLiteral("Céline"));
    // 0xE9 announces a longer UTF-8 sequence, but l cannot continue it, so the whole text is read
    // as Windows-1252.
    EXPECT_EQ(Utf8OrWindows1252("C\xE9line"), QStringLiteral("Céline"));
    // 0x93 cannot start a UTF-8 character; in Windows-1252 it is an opening quotation mark.
    EXPECT_EQ(Utf8OrWindows1252("\x93quoted\x94"), QStringLiteral("“quoted”"));
    EXPECT_EQ(Utf8OrWindows1252("plain"), QStringLiteral("plain"));
}

TEST(Utf8, DecodesLeniently)
{
    EXPECT_EQ(Utf8ToAnsi("M\xC3\xBCller \xE2\x82\xAC"), QStringLiteral("Müller €"));
    EXPECT_EQ(Utf8ToAnsi("\xF0\x9F\x98\x80"), QString::fromUcs4(U"\U0001F600"));
    EXPECT_EQ(Utf8ToAnsi("ab\xE2\x82"), QStringLiteral("ab")); // cut off by the end
    // The result equals 3 * 64 + 0x58 - 0x80 = 0x98. Masking X down to its low six bits would give
    // 0xD8 instead.
    EXPECT_EQ(Utf8ToAnsi("\xC3X"), QString(QChar(0x98))); // continuation not checked
    // The old six-byte form encodes 0x7FFFFFFF here, far above the last Unicode character, and
    // yields one replacement character for the whole sequence.
    EXPECT_EQ(Utf8ToAnsi("\xFD\xBF\xBF\xBF\xBF\xBF"), QString(QChar(QChar::ReplacementCharacter)));
    // A continuation byte without a lead byte keeps its own value.
    EXPECT_EQ(Utf8ToAnsi("\xB0"), QString(QChar(0xB0)));
}

TEST(Windows1252, RoundTripsEveryByte)
{
    QByteArray all;
    for (int b = 1; b < 256; ++b)
        all.append(static_cast<char>(b));
    // This includes the five bytes for which Windows-1252 defines no character, such as 0x81; they
    // have to survive as well.
    EXPECT_EQ(ToWindows1252(FromWindows1252(all)), all);
    EXPECT_EQ(FromWindows1252("\x80\x8A\x9F"), QStringLiteral("€ŠŸ"));
    EXPECT_EQ(ToWindows1252(QStringLiteral("łx")), QByteArray("?x"));
}

TEST(Soundex, CodesFollowTheTable)
{
    // Several codes differ from the common American rules. In ashcraft the h separates s and c, so
    // both give a 2 (A226), and in Pfister the f counts although it shares its code with the P
    // (P123). In Tymczak the neighbours c and z give one 2, and the k after the vowel gives
    // another. Short names are filled up with zeros, while an empty name stays empty.
    const std::pair<const char*, const char*> cases[] = {
        {"Robert", "R163"},
        {"Rupert", "R163"},
        {"Tymczak", "T522"},
        {"Pfister", "P123"},
        {"Lee", "L000"},
        {"ashcraft", "A226"},
        {"Burroughs", "B622"},
        {"O'Hara", "O600"},
        {"", ""},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(SoundexCode(QString::fromLatin1(in)), QString::fromLatin1(out)) << in;
}

TEST(TextHelpers, UpperCaseAndFoldingUseTheCodePageTables)
{
    // ß and µ have no capital in the code page and stay as they are, while ł is raised although it
    // lies outside that page.
    EXPECT_EQ(UpperCaseText(QStringLiteral("müller ÿ š œ ß µ ł")), QStringLiteral("MÜLLER Ÿ Š Œ ß µ Ł"));
    EXPECT_EQ(
        FoldAccents(QStringLiteral("Ångström Ærø Çelik ñ ý ÿ ß ×")), QStringLiteral("Angstrom Aro Celik n y y B ×"));
}

TEST(TextHelpers, SmallRoutines)
{
    EXPECT_EQ(CompareBytes(QStringView(u"abc"), QStringView(u"abcd")), -1);
    EXPECT_EQ(CompareBytes(QStringView(u"abd"), QStringView(u"abc")), 1);
    // In Windows-1252 ÿ is 0xFF and € is 0x80, the reverse of their Unicode order.
    EXPECT_EQ(CompareBytes(QStringView(u"ÿ"), QStringView(u"€")), 1); // byte order of the code page
    // Bytes compare as unsigned values; as a signed char 0xE9 would be negative and sort before z.
    EXPECT_EQ(CompareBytes(QByteArrayView("a\xE9"), QByteArrayView("az")), 1);

    // Parts are trimmed and anything after a second comma is dropped. Without a comma the text
    // comes back untouched, blanks included.
    EXPECT_EQ(SplitAtComma(u" Smith , John , Jr "), std::make_pair(QStringLiteral("Smith"), QStringLiteral("John")));
    EXPECT_EQ(SplitAtComma(u" Smith "), std::make_pair(QStringLiteral(" Smith "), QString()));
    EXPECT_EQ(SplitAtComma(u"a,"), std::make_pair(QStringLiteral("a"), QString()));

    // 86399 is the last second of the first day. Zero stands for no date, not for 1 January 1970.
    EXPECT_EQ(UnixSecondsToDate(86399), QDate(1970, 1, 1));
    EXPECT_EQ(UnixSecondsToDate(86400 * 365), QDate(1971, 1, 1));
    EXPECT_FALSE(UnixSecondsToDate(0).isValid());

    // A carriage return becomes the blank and a line feed just disappears, so CR LF gives one
    // blank but a lone line feed joins b and c.
    EXPECT_EQ(LineBreaksToBlanks(u"a\r\nb\nc\rd"), QStringLiteral("a bc d"));
    EXPECT_EQ(ReplaceChar(u"a,b,c", u',', u""), QStringLiteral("abc"));
    EXPECT_EQ(StripLeadingChar(u",,, Paris", u','), QStringLiteral(" Paris"));
    EXPECT_EQ(ByteSwap32(0x11223344u), 0x44332211u);
    EXPECT_TRUE(TestBit(SetBit(0, 3), 3));
    EXPECT_FALSE(TestBit(ClearBit(0xFF, 0), 0));
    EXPECT_EQ(MaxOf(3, 8), 8);
    // The grouping character is left open: the digits are compared without it, and the length
    // shows that there is one.
    EXPECT_EQ(ThousandsText(1234567).remove(QRegularExpression(QStringLiteral("\\D"))), QStringLiteral("1234567"));
    EXPECT_GT(ThousandsText(1234567).size(), 7); // grouped
}
