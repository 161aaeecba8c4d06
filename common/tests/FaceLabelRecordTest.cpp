/*
 * Checks the text form of face label boxes in both directions: BuildFaceLabelText writes a style
 * and its labels, and ParseFaceLabels reads them back. The tests compare the writer with a stored
 * fixture, then feed that fixture to the reader and write the result again. Numbers get the
 * closest look, since they are read at single precision and written with up to 15 significant
 * digits, whatever the locale.
 */
#include "FaceLabelRecord.h"
#include "TestEnvironment.h"
#include "mdlFileFormat.h"

#include <QLocale>

#include <gtest/gtest.h>

using namespace cv::facelabels;

namespace {

QString Fixture()
{
    return QString::fromUtf8(cv::testing::ReadBytes(QStringLiteral(CV_TEST_DATA_DIR "/face-labels.knvl")));
}

QList<FaceLabel> FixtureLabels()
{
    // The values mix full doubles with widened floats, so the fixture shows how each is printed.
    // The blank middle label is why three labels here come back as two.
    return {
        {QStringLiteral("Grandma Ruth"), 0.25, 1500.0 / 7200.0, double(0.1f), 1e-5},
        {QStringLiteral("   "), 0.1, 0.1, 0.1, 0.1}, // blank: not written
        {QStringLiteral(" Uncle Bob "), 0, 0.5, double(1.0f / 3.0f), 1},
    };
}

const FaceLabelStyle kFixtureStyle {8421631, 16777215, QStringLiteral("Times New Roman")};

} // namespace

TEST(FaceLabelRecord, BuildsTheBodyByteForByteAndLeavesTheWriterDepth)
{
    // RecordDepth is shared by the whole process. A depth other than zero shows that the body
    // comes out the same and the depth is left alone; it goes back to 0 for the tests that follow.
    mdlFileFormat::RecordDepth = 2;
    EXPECT_EQ(BuildFaceLabelText(kFixtureStyle, FixtureLabels()), Fixture());
    EXPECT_EQ(mdlFileFormat::RecordDepth, 2);
    mdlFileFormat::RecordDepth = 0;
}

TEST(FaceLabelRecord, ReadsTheFixtureAtSinglePrecisionAndWritesItBackTheSame)
{
    const FaceLabelRecord r = ParseFaceLabels(Fixture());
    EXPECT_EQ(r.style, kFixtureStyle);
    ASSERT_EQ(r.labels.size(), 2);
    EXPECT_EQ(r.labels[0].text, "Grandma Ruth");
    // The comparison is exact, so the expected value takes the same trip through float as the
    // parsed one.
    EXPECT_EQ(r.labels[0].top, double(float(1500.0 / 7200.0)));
    EXPECT_EQ(r.labels[0].height, double(1e-5f));
    EXPECT_EQ(r.labels[1].text, " Uncle Bob ");
    EXPECT_EQ(r.labels[1].width, double(1.0f / 3.0f));
    // Read and written again: the single-precision digits.
    const QString again = BuildFaceLabelText(r.style, r.labels);
    // The fixture's 0.208333333333333 is read as the nearest float, which prints as
    // 0.20833332836628. That text reads back to the same float, so a second round trip changes
    // nothing.
    EXPECT_TRUE(again.contains("\tbox top &{0.20833332836628}&")) << again.toStdString();
    EXPECT_EQ(ParseFaceLabels(again).labels, r.labels);
}

TEST(FaceLabelRecord, PointOneComesBackWithItsSinglePrecisionDigits)
{
    const QString body = QStringLiteral("!~{Face Label\r\n\ttext &{A}&\r\n\tbox left &{0.1}&\r\nFace Label}~!\r\n");
    const FaceLabelRecord r = ParseFaceLabels(body);
    ASSERT_EQ(r.labels.size(), 1);
    EXPECT_EQ(FormatBoxNumber(r.labels[0].left), "0.100000001490116");
}

TEST(FaceLabelRecord, DefaultsCountsAndIgnoredObjects)
{
    // Three sub-objects, two of them boxes; the lower-case one is not a box,
    // nor a box's field outside a box.
    const QString body = QStringLiteral(
        "FONT COLOR &{255}&\r\n"
        "!~{Face Label\r\n\ttext &{Ann}&\r\nFace Label}~!\r\n"
        "!~{face label\r\n\ttext &{Ignored}&\r\nface label}~!\r\n"
        "!~{Face Label\r\n\tbox left &{0.5}&\r\nFace Label}~!\r\n");
    const FaceLabelRecord r = ParseFaceLabels(body);
    // The count takes in the lower-case object although it gives no label, so objectCount may be
    // larger than labels.size(). Field names are looser: FONT COLOR still sets the font colour.
    EXPECT_EQ(r.objectCount, 3);
    ASSERT_EQ(r.labels.size(), 2);
    EXPECT_EQ(r.labels[0].text, "Ann");
    // A box without a text field is still a label, with an empty text.
    EXPECT_EQ(r.labels[1].text, "");
    EXPECT_EQ(r.labels[1].left, 0.5);
    EXPECT_EQ(r.style.backColor, kDefaultBackColor);
    EXPECT_EQ(r.style.fontColor, 255);
    EXPECT_EQ(r.style.font, "Arial");

    const FaceLabelRecord empty = ParseFaceLabels(QString());
    EXPECT_EQ(empty.objectCount, 0);
    EXPECT_EQ(BuildFaceLabelText(empty.style, empty.labels),
        "background color &{12648447}&\r\nfont color &{0}&\r\nfont &{Arial}&\r\n");
}

TEST(FaceLabelRecord, AColourThatIsNotANumberIsFlagged)
{
    // A bad colour falls back to the default, so the flag is the way to tell it from a stored
    // default.
    const FaceLabelRecord r = ParseFaceLabels(QStringLiteral("background color &{pink}&\r\nfont color &{ 12.5 }&\r\n"));
    EXPECT_FALSE(r.backColorValid);
    EXPECT_EQ(r.style.backColor, kDefaultBackColor);
    EXPECT_TRUE(r.fontColorValid);
    EXPECT_EQ(r.style.fontColor, 12); // ties round to even
}

TEST(FaceLabelRecord, NumbersAreReadLeniently)
{
    // The longest leading part that is a number counts and the rest is ignored: 3e gives 3 because
    // its exponent has no digits, and 0,25 stops at the comma and gives 0.
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"0.25", 0.25}, {"  .5", 0.5}, {"-1.5abc", -1.5}, {"+2", 2}, {"1E-05", 1e-5}, {"2.5e+1x", 25},
        {"3e", 3}, {"4e-", 4}, {"0,25", 0}, {"", 0}, {"abc", 0}, {".", 0}, {"1.2.3", 1.2}, {"1e-400", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LenientNumber(QString::fromLatin1(c.text)), c.value) << c.text;
}

TEST(FaceLabelRecord, NumbersAreWrittenWithAPointUnderACommaLocale)
{
    // The default locale belongs to the process, so it is saved here and put back at the end. A
    // decimal comma in the output would be read back as 0 by LenientNumber.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0.25, "0.25"}, {1500.0 / 7200.0, "0.208333333333333"}, {1, "1"}, {0, "0"}, {-0.0, "0"},
        {1e-5, "1E-05"}, {0.0001, "0.0001"}, {123456789012345678.0, "1.23456789012346E+17"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatBoxNumber(c.value), QString::fromLatin1(c.text)) << c.text;
    QLocale::setDefault(saved);
}

TEST(FaceLabelRecord, TextsStayOnOneLineAndCannotBreakTheRecord)
{
    // Written as it stands, this text would close its own field and open a second Face Label, so
    // an object count of 1 is the real check.
    const QList<FaceLabel> labels {{QStringLiteral("Ann}&\r\n!~{Face Label"), 0.1, 0.1, 0.1, 0.1}};
    const QString body = BuildFaceLabelText(FaceLabelStyle {}, labels);
    const FaceLabelRecord r = ParseFaceLabels(body);
    ASSERT_EQ(r.labels.size(), 1);
    EXPECT_EQ(r.objectCount, 1);
    EXPECT_FALSE(r.labels[0].text.contains('\n'));
    EXPECT_TRUE(r.labels[0].text.startsWith("Ann"));
}
