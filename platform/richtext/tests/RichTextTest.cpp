/*
 * Checks that the RTF writer and reader agree with each other and that damaged input still gives
 * sensible text. Documents pass through RichText::Write to a string and back through
 * RichText::Read or PlainText; the tests then compare the text, the formats as Signature spells
 * them, or the RTF itself. The sample document, the fixture reader and the storage check come from
 * RichTextTestDocs. Tables of stored and expected strings cover the edge cases, and a failing row
 * prints its stored input.
 */
#include "RichText.h"
#include "RichTextTestDocs.h"

#include <QFile>
#include <QTextBlock>
#include <QTextDocument>

#include <gtest/gtest.h>

using namespace cv;
using namespace cv::RichTextTest;

namespace {

TEST(RichText, RoundTripKeepsTextAndFormatsAndIsStable)
{
    QTextDocument d;
    BuildRoundTripDocument(d);
    const QString rtf = RichText::Write(d);
    EXPECT_TRUE(SafeToStore(rtf)) << rtf.toStdString();
    // é and € are written as byte escapes (e9, 80) and Ω as its decimal code 937. The emoji
    // U+1F600 becomes its surrogates D83D and DE00 as signed 16-bit numbers: 55357 - 65536 =
    // -10179 and 56832 - 65536 = -8704.
    EXPECT_TRUE(rtf.contains(QLatin1String("\\'e9 \\'80 \\u937? \\u-10179?\\u-8704? \\'26 \\'7e \\{ \\} \\\\ end")))
        << rtf.toStdString();

    QTextDocument back;
    // Must match the font set by BuildRoundTripDocument: Signature falls back to the default font
    // where a run names no family or size.
    back.setDefaultFont(QFont(QStringLiteral("Arial"), 10));
    RichText::Read(rtf, back);
    EXPECT_EQ(Signature(back).toStdString(), Signature(d).toStdString());
    EXPECT_EQ(RichText::Write(back), rtf);

    // The form stays byte for byte what was checked in a word processor.
    QFile f(FixturePath(QStringLiteral("roundtrip.rtf")));
    // With CV_WRITE_FIXTURES set the fixture is rewritten and nothing is compared; if it cannot be
    // opened for writing, the comparison runs after all.
    if (qEnvironmentVariableIsSet("CV_WRITE_FIXTURES") && f.open(QIODevice::WriteOnly))
        f.write(rtf.toLatin1());
    else
        EXPECT_EQ(ReadFixture(QStringLiteral("roundtrip.rtf")), rtf);
}

TEST(RichText, PlainTextJoinsParagraphsWithCrLf)
{
    // The last paragraph mark adds no line break to the expected text. In the final row uc2
    // announces two fallback characters, so both 4f escapes are dropped and x stays; after uc0
    // nothing is dropped.
    struct Case {
        const char* stored;
        const char* plain;
    } cases[] = {
        {"(none)", "(none)"},
        {"", ""},
        {"{\\rtf1 a\\par b\\par}", "a\r\nb"},
        {"{\\rtf1 a\\par b}", "a\r\nb"},
        {"{\\rtf1 a\\par\\par b\\par}", "a\r\n\r\nb"},
        {"{\\rtf1 a\\line b\\tab c\\par}", "a\r\nb\tc"},
        {"a\r\nb", "a\r\nb"},
        {"a\nb", "a\r\nb"},
        {"{\\rtf1{\\fonttbl{\\f0 Arial;}}{\\*\\generator x;}\\f0 caf\\'e9 \\u937?\\par }", "caf\xc3\xa9 \xce\xa9"},
        {"{\\rtf1 {\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt shown}}\\par}", "shown"},
        {"{\\rtf1 {\\header top}body{\\footnote note}\\par}", "body"},
        {"{\\rtf1 \\trowd\\cellx100\\cellx200\\cellx300 \\intbl A\\cell\\cell C\\cell\\row after\\par}",
         "A\t\tC\r\nafter"},
        {"{\\rtf1 x\\v hidden\\v0 y\\par}", "xy"},
        {"{\\rtf1 \\bullet\\~\\endash\\emdash\\lquote\\rquote\\ldblquote\\rdblquote\\par}",
         "\xe2\x80\xa2\xc2\xa0\xe2\x80\x93\xe2\x80\x94\xe2\x80\x98\xe2\x80\x99\xe2\x80\x9c\xe2\x80\x9d"},
        {"{\\rtf1\\uc2 \\u937\\'4f\\'4fx\\uc0\\u937 y\\par}", "\xce\xa9x\xce\xa9y"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RichText::PlainText(QString::fromUtf8(c.stored)).toStdString(), c.plain) << c.stored;
}

TEST(RichText, PlainTextReadsAsOneParagraphPerLine)
{
    QTextDocument doc;
    RichText::Read(QStringLiteral("a\r\nb"), doc);
    ASSERT_EQ(doc.blockCount(), 2);
    EXPECT_EQ(doc.begin().text(), QStringLiteral("a"));
    EXPECT_EQ(RichText::PlainText(doc), QStringLiteral("a\r\nb"));
    RichText::Read(QStringLiteral("(none)"), doc);
    EXPECT_EQ(RichText::PlainText(doc), QStringLiteral("(none)"));
    EXPECT_FALSE(RichText::IsRichText(QStringLiteral("(none)")));
}

TEST(RichText, MalformedInputReadsWithinLimits)
{
    // A reader that recursed once for each brace could exhaust the stack at this depth.
    const QString deep = QStringLiteral("{\\rtf1 ") + QString(100000, QLatin1Char('{')) + QStringLiteral("deep") +
                         QString(100000, QLatin1Char('}')) + QStringLiteral("}");
    EXPECT_EQ(RichText::PlainText(deep), QStringLiteral("deep"));
    const QString open = QStringLiteral("{\\rtf1 ") + QString(100000, QLatin1Char('{')) + QStringLiteral("open");
    EXPECT_EQ(RichText::PlainText(open), QStringLiteral("open"));

    // Rows that promise more than they hold: bin99999 claims more bytes than are left, and the
    // long u number overflows 64 bits, yet its "?" is still skipped as the fallback, leaving only
    // z.
    struct Case {
        const char* stored;
        const char* plain;
    } cases[] = {
        {"{\\rtf1 a}}}}b\\par}", "a"}, // the document ends at its first "}"
        {"{\\rtf1 x{\\pict\\pngblip\\bin99999 abc", "x"},
        {"{\\rtf1 x\\bin-5 y\\par}", "xy"},
        {"{\\rtf1 cut\\'4", "cut"},
        {"{\\rtf1 cut\\'", "cut"},
        {"{\\rtf1 cut\\u", "cut"},
        {"{\\rtf1 cut\\u-", "cut"},
        {"{\\rtf1 cut\\", "cut"},
        {"{\\rtf1 \\u99999999999999999999?z\\par}", "z"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RichText::PlainText(QString::fromUtf8(c.stored)).toStdString(), c.plain) << c.stored;

    QTextDocument doc;
    // The fs number counts half points. The huge one is capped at 1638 points; 0 and -4 are both
    // raised to 1 point.
    RichText::Read(QStringLiteral("{\\rtf1 \\fs99999999 big\\fs0 small\\fs-4 neg\\par}"), doc);
    QTextBlock b = doc.begin();
    auto it = b.begin();
    EXPECT_EQ(it.fragment().charFormat().fontPointSize(), 1638);
    ++it;
    EXPECT_EQ(it.fragment().charFormat().fontPointSize(), 1);
    // Both runs end up with the same format, so the document holds them as one fragment.
    EXPECT_EQ(it.fragment().text(), QStringLiteral("smallneg"));
    const QString out = RichText::Write(doc);
    // Written back in half points: 1638 * 2 = 3276 and 1 * 2 = 2.
    EXPECT_TRUE(out.contains(QLatin1String("\\fs3276 big\\fs2 small")));
}

// What follows the brace that closes the document is no part of it: bytes a
// program left after it, another document pasted behind it.
TEST(RichText, NothingAfterTheDocumentsClosingBraceIsShown)
{
    struct Case {
        const char* stored;
        const char* plain;
    } cases[] = {
        {"{\\rtf1 shown\\par}after", "shown"},
        {"{\\rtf1 shown\\par}\r\n\r\n", "shown"},
        {"{\\rtf1 a{\\b bold}{\\i {nested}} b\\par}tail\\par", "aboldnested b"},
        {"{\\rtf1 first\\par}{\\rtf1 second\\par}", "first"},
        {"{\\rtf1 {\\fonttbl{\\f0 Arial;}}\\f0 kept\\par}}}more", "kept"},
        {"{\\rtf1 no closing brace\\par", "no closing brace"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RichText::PlainText(QString::fromUtf8(c.stored)).toStdString(), c.plain) << c.stored;

    QTextDocument doc;
    // Text taken from behind the brace would show up as a third block.
    RichText::Read(QStringLiteral("{\\rtf1 one\\par two\\par}\r\nleft over\\par"), doc);
    EXPECT_EQ(doc.blockCount(), 2);
    EXPECT_EQ(RichText::PlainText(doc), QStringLiteral("one\r\ntwo"));
}

TEST(RichText, WriterNeverStoresMarkersOrUnsafeCharacters)
{
    QTextDocument doc;
    // The trailing U+0001 is missing from the text expected below, while the space before it is
    // kept.
    doc.setPlainText(QString::fromUtf8("&{ }& !~{ }~! ~~!~ \xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80 \x01"));
    const QString rtf = RichText::Write(doc);
    EXPECT_TRUE(SafeToStore(rtf)) << rtf.toStdString();
    EXPECT_EQ(RichText::PlainText(rtf), QString::fromUtf8("&{ }& !~{ }~! ~~!~ \xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80 "));
}

}  // namespace
