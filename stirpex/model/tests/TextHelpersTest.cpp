#include "TextHelpers.h"

#include "TestEnvironment.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace sx;

namespace {
QByteArray Bytes(std::initializer_list<int> values)
{
    QByteArray b;
    for (int v : values)
        b.append(static_cast<char>(v));
    return b;
}
} // namespace

TEST(Ansel, CombiningMarksJoinTheirBaseLetter)
{
    struct Case {
        QByteArray in;
        QByteArray out; // Windows-1252
    };
    const Case cases[] = {
        {Bytes({226, 'e'}), Bytes({233})}, // acute e: é
        {Bytes({226, 'x'}), Bytes({226})}, // a letter it cannot combine with: the mark, x used
        {Bytes({'a', 226}), Bytes({'a', 226})}, // a lone mark at the end
        {Bytes({230, 'c'}), Bytes({138})}, // caron on c gives Š
        {Bytes({230, 's'}), Bytes({154})}, // š
        {Bytes({234, 'a'}), Bytes({229})}, // å
        {Bytes({234, 'q'}), Bytes({197})}, // ring: other letters give Å
        {Bytes({240, 'c'}), Bytes({231})}, // ç
        {Bytes({232, 184}), Bytes({239})}, // umlaut on dotless i
        {Bytes({225, 'A', 'b'}), Bytes({192, 'b'})}, // À
        {Bytes({228, 'n'}), Bytes({241})}, // ñ
        {Bytes({229, 'e'}), Bytes({229, 'e'})}, // a mark this table leaves alone
        {Bytes({162, 165, 207, 195}), Bytes({216, 198, 223, 169})}, // single-byte table
        {Bytes({'a', 0, 'b'}), Bytes({'a'})}, // NUL ends the text
        {Bytes({226, 0, 'e'}), Bytes({226})},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AnselToAnsiBytes(c.in), c.out) << c.in.toHex().constData();
        EXPECT_EQ(AnselToAnsi(c.in), FromWindows1252(c.out)) << c.in.toHex().constData();
    }
    EXPECT_EQ(AnselToAnsi(Bytes({226, 'e'})), QStringLiteral("é"));
    EXPECT_EQ(AnselToAnsi(Bytes({230, 'c'})), QStringLiteral("Š"));
}

TEST(Ansel, KeepsPrintableAndLowHighBytes)
{
    QByteArray in;
    for (int b = 0x20; b <= 0x7E; ++b)
        in.append(static_cast<char>(b));
    for (int b = 0x80; b <= 0xA1; ++b)
        in.append(static_cast<char>(b));
    EXPECT_EQ(AnselToAnsiBytes(in), in);
}

TEST(Utf8, DecodesLeniently)
{
    EXPECT_EQ(Utf8ToAnsi("M\xC3\xBCller \xE2\x82\xAC"), QStringLiteral("Müller €"));
    EXPECT_EQ(Utf8ToAnsi("\xF0\x9F\x98\x80"), QString::fromUcs4(U"\U0001F600"));
    EXPECT_EQ(Utf8ToAnsi("ab\xE2\x82"), QStringLiteral("ab")); // cut off by the end
    EXPECT_EQ(Utf8ToAnsi("\xC3X"), QString(QChar(0x98))); // continuation not checked
    EXPECT_EQ(Utf8ToAnsi("\xFD\xBF\xBF\xBF\xBF\xBF"), QString(QChar(QChar::ReplacementCharacter)));
    EXPECT_EQ(Utf8ToAnsi("\xB0"), QString(QChar(0xB0)));
}

TEST(Windows1252, RoundTripsEveryByte)
{
    QByteArray all;
    for (int b = 1; b < 256; ++b)
        all.append(static_cast<char>(b));
    EXPECT_EQ(ToWindows1252(FromWindows1252(all)), all);
    EXPECT_EQ(FromWindows1252("\x80\x8A\x9F"), QStringLiteral("€ŠŸ"));
    EXPECT_EQ(ToWindows1252(QStringLiteral("łx")), QByteArray("?x"));
}

TEST(Soundex, CodesFollowTheTable)
{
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
    EXPECT_EQ(UpperCaseText(QStringLiteral("müller ÿ š œ ß µ ł")), QStringLiteral("MÜLLER Ÿ Š Œ ß µ Ł"));
    EXPECT_EQ(
        FoldAccents(QStringLiteral("Ångström Ærø Çelik ñ ý ÿ ß ×")), QStringLiteral("Angstrom Aro Celik n y y B ×"));
}

TEST(TextHelpers, SmallRoutines)
{
    EXPECT_EQ(CompareBytes(QStringView(u"abc"), QStringView(u"abcd")), -1);
    EXPECT_EQ(CompareBytes(QStringView(u"abd"), QStringView(u"abc")), 1);
    EXPECT_EQ(CompareBytes(QStringView(u"ÿ"), QStringView(u"€")), 1); // byte order of the code page
    EXPECT_EQ(CompareBytes(QByteArrayView("a\xE9"), QByteArrayView("az")), 1);

    EXPECT_EQ(SplitAtComma(u" Smith , John , Jr "), std::make_pair(QStringLiteral("Smith"), QStringLiteral("John")));
    EXPECT_EQ(SplitAtComma(u" Smith "), std::make_pair(QStringLiteral(" Smith "), QString()));
    EXPECT_EQ(SplitAtComma(u"a,"), std::make_pair(QStringLiteral("a"), QString()));

    EXPECT_EQ(UnixSecondsToDate(86399), QDate(1970, 1, 1));
    EXPECT_EQ(UnixSecondsToDate(86400 * 365), QDate(1971, 1, 1));
    EXPECT_FALSE(UnixSecondsToDate(0).isValid());

    EXPECT_EQ(LineBreaksToBlanks(u"a\r\nb\nc\rd"), QStringLiteral("a bc d"));
    EXPECT_EQ(ReplaceChar(u"a,b,c", u',', u""), QStringLiteral("abc"));
    EXPECT_EQ(StripLeadingChar(u",,, Paris", u','), QStringLiteral(" Paris"));
    EXPECT_EQ(ByteSwap32(0x11223344u), 0x44332211u);
    EXPECT_TRUE(TestBit(SetBit(0, 3), 3));
    EXPECT_FALSE(TestBit(ClearBit(0xFF, 0), 0));
    EXPECT_EQ(MaxOf(3, 8), 8);
    EXPECT_EQ(ThousandsText(1234567).remove(QRegularExpression(QStringLiteral("\\D"))), QStringLiteral("1234567"));
    EXPECT_GT(ThousandsText(1234567).size(), 7); // grouped
}
